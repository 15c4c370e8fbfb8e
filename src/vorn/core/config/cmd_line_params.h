#pragma once

#include "vorn/core/base/types.h"

#include <array>
#include <string>

namespace Vorn {

/// The options and commands of the command line; cmd_line_options.cpp gives their spelling.
enum class ParamId
{
    Name,
    Password,
    Window,
    Fullscreen,
    FullscreenStretch,
    WindowPos,
    WindowWidth,
    UseStick,
    NoMusic,
    Master,

    Dedicated,
    ServerPassword,
    OwnerPassword,
    AdminPassword,
    NoAdminPassword,
    LevelChangePassword,
    NoLevelChangePassword,
    HostName,
    HostDescr,
    MaxPlayers,
    HostAddress,

    Levels,
    Playlist,

    RootDataDir,
    PluginDir,
    LevelDir,
    LogDir,
    ScriptsDir,
    RobotDir,
    ScreenshotDir,
    SfxDir,
    MusicDir,
    FontsDir,
    RecordDir,

    Loss,
    Lag,
    Stutter,
    ForceUpdate,

    GetResource,
    SendResource,
    Rules,
    Help,

    Count
};

/// What the command line gave for each option, as text. An option given twice has the values of both.
class CmdLineValues
{
public:
    Vector<std::string>& operator[](ParamId id) { return mValues[static_cast<std::size_t>(id)]; }
    const Vector<std::string>& operator[](ParamId id) const { return mValues[static_cast<std::size_t>(id)]; }

private:
    std::array<Vector<std::string>, static_cast<std::size_t>(ParamId::Count)> mValues;
};

}  // namespace Vorn
