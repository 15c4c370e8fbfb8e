#pragma once

#include "vorn/client/screens/level_menu_screen.h"

namespace Vorn {

/// The recordings on this machine. Choosing one plays it.
class PlaybackSelectUserInterface : public LevelMenuSelectUserInterface
{
public:
    using LevelMenuSelectUserInterface::LevelMenuSelectUserInterface;

    void onActivate() override;

private:
    void startPlayback(const std::string& path);
};

/// The recordings that the server offers. Choosing one downloads it.
class PlaybackServerDownloadUserInterface : public LevelMenuSelectUserInterface
{
public:
    using LevelMenuSelectUserInterface::LevelMenuSelectUserInterface;

    /// Asks the server for its list.
    void onActivate() override;
    void setFileList(const Vector<std::string>& names);

private:
    void requestFile(const std::string& name);
    void buildRows();

    Vector<std::string> mFileNames;
    Vector<std::string> mRequestedNames;
};

}  // namespace Vorn
