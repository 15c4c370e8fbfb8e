#include "vorn/core/lua/lua_globals.h"

#include "qor/base/log.h"
#include "qor/base/platform.h"
#include "qor/crypto/random.h"
#include "vorn/core/base/file_utils.h"
#include "vorn/core/base/math_utils.h"
#include "vorn/core/base/string_utils.h"
#include "vorn/core/catalog/version.h"
#include "vorn/core/config/folder_manager.h"
#include "vorn/core/lua/lua_base.h"
#include "vorn/core/lua/lua_name.h"
#include "vorn/core/script_limits/lua_limits.h"
#include "vorn/core/script_limits/script_files_room.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <optional>

namespace Vorn::LuaGlobals {
namespace {

using namespace LuaBase;
using enum LuaArgType;

std::optional<FolderManager> gFolders;

/// Where the room of the scripts' files keeps which level wrote which file, beside the settings.
constexpr const char* RecordName = "levels_of_script_files.txt";

const LuaName ToStringName("tostring");

std::optional<ScriptFilesRoom> gRoom;

/// Uses the interpreter's own `tostring`, whatever the script has made of its copy. The line must fit in the memory
/// that the script has left: one string given many times would make it far larger than anything the script holds.
std::string stringifyArgs(lua_State* L)
{
    std::string text;
    const S32 count = lua_gettop(L);
    for (S32 i = 1; i <= count; ++i) {
        ToStringName.getFrom(L, LUA_GLOBALSINDEX);
        lua_pushvalue(L, i);
        lua_call(L, 1, 1);
        if (!lua_isstring(L, -1))
            luaL_error(L, "'tostring' must return a string to 'print'");

        std::size_t length = 0;
        const char* piece = lua_tolstring(L, -1, &length);
        LuaLimits::reserve(L, text.size() + 1 + length);
        if (i > 1)
            text += '\t';
        text.append(piece, length);
        lua_pop(L, 1);
    }
    return text;
}

/// A script's lines take the server's disk, so each is written only within what the script's allowance for the log
/// leaves. Where its lines begin to be left out, a line says so at the line that the script wrote then; where they are
/// written again, or the script stops printing or ends, a line says what was left out.
bool mayLog(lua_State* L, Qor::LogType type, std::size_t length)
{
    LuaLimits* limits = LuaLimits::of(L);
    if (!limits)
        return true;
    const auto now = LuaLimits::Clock::now();
    const ScriptBudget::LogAdmission admission =
        limits->getLedger().admitLogLine(limits->getCurrentAccount(), length, now);
    if (admission.isWritten && !admission.endedGap)
        return true;

    if (const std::optional<ScriptBudget::LogGap>& gap = admission.endedGap)
        ScriptBudget::sayLogGap(limits->getCurrentAccount(), *gap, now);
    if (admission.beginsGap) {
        luaL_where(L, 1);
        std::string where = lua_tostring(L, -1);
        lua_pop(L, 1);
        Qor::logMessage(type,
                        "%sThis script writes to the log faster than it may, %d KiB at once and then %d KiB a second, "
                        "and its lines past that are left out [%s]",
                        where.c_str(), static_cast<S32>(ScriptBudget::LogBurst >> 10),
                        static_cast<S32>(ScriptBudget::LogBytesPerSecond >> 10), Qor::getLogTimestamp().c_str());
        limits->getLedger().placeLogGap(limits->getCurrentAccount(), std::move(where), type);
    }
    return admission.isWritten;
}

/// A loop of long lines ends at the first that would begin past the deadline.
template <Qor::LogType Type>
S32 logArguments(lua_State* L)
{
    LuaLimits::deadlineOf(L).check();
    std::string line = stringifyArgs(L);
    if (mayLog(L, Type, line.size()))
        Qor::logTextBoundedElsewhere(Type, std::move(line));
    return 0;
}

/// The interpreter's own integer check, which truncates toward zero, held to the range of the random source.
S32 checkInteger(lua_State* L, S32 index)
{
    return saturatingCast<S32>(luaL_checknumber(L, index));
}

S32 getRandomNumber(lua_State* L)
{
    const S32 argCount = lua_gettop(L);
    if (argCount == 0)
        return returnFloat(L, Qor::Random::readF());
    if (argCount > 2)
        return luaL_error(L, "wrong number of arguments");

    const S32 min = argCount == 2 ? checkInteger(L, 1) : 1;
    const S32 max = checkInteger(L, argCount);
    luaL_argcheck(L, min <= max, argCount, "interval is empty");
    return returnInt(L, Qor::Random::readI(min, max));
}

S32 getMachineTime(lua_State* L)
{
    return returnInt(L, static_cast<S32>(Qor::getRealMilliseconds()));
}

S32 getVersion(lua_State* L)
{
    return returnString(L, ReleaseName);
}

S32 findFile(lua_State* L)
{
    const std::string name = getString(L, 1);
    const std::string path = gFolders ? gFolders->findScriptFile(name) : "";
    if (!path.empty())
        return returnString(L, path);

    Qor::logMessage(Qor::LogError, "Could not find script file \"%s\"...", name.c_str());
    return returnNil(L);
}

/// Scripts keep their files directly in the screenshots folder. A name that is no file there has no path.
std::optional<std::string> scriptFilePath(const std::string& fileName)
{
    if (!gFolders || fileName.empty() || fileName == "." || fileName == "..")
        return std::nullopt;
    return joinDir(gFolders->screenshotDir, fileName);
}

/// A file that a script wrote may be larger than its memory limit allows it to hold, and is then not read at all. No
/// more is read than the file's size says and the script was charged for, so what is no file of its own (a pipe, a
/// device or a file of the system that the host linked there) reads as empty.
S32 readFromFile(lua_State* L)
{
    LuaLimits::deadlineOf(L).check();
    const std::string fileName = extractFilename(getString(L, 1));
    if (fileName.empty())
        return returnNil(L);

    const std::optional<std::string> path = scriptFilePath(fileName);
    if (!path)
        return returnString(L, "");
    std::error_code error;
    const std::size_t size = saturatingCast<std::size_t>(std::filesystem::file_size(*path, error));
    if (error)
        return returnString(L, "");
    LuaLimits::reserve(L, size);
    return returnString(L, withoutByteOrderMark(readFileStart(*path, size).value_or("")));
}

/// A write that fails on the disk's side changes nothing, and is not reported.
S32 writeToFile(lua_State* L)
{
    LuaLimits::deadlineOf(L).check();
    const std::string fileName = extractFilename(getString(L, 1));
    const std::optional<std::string> path = scriptFilePath(fileName);
    std::size_t length = 0;
    const char* text = lua_tolstring(L, 2, &length);
    const bool append = getBool(L, 3);
    if (!path || length == 0)
        return 0;

    if (ScriptFilesRoom::isGamesFile(fileName))
        return luaL_error(L, "writeToFile: %s is a picture, and the pictures of the screenshots folder are the game's",
                          fileName.c_str());
    switch (gRoom->check(fileName, length, append)) {
    case ScriptFilesRoom::Verdict::PastLevelPart:
        return luaL_error(L, "writeToFile: no room for %s, since the files of one level's scripts may take %d MiB",
                          fileName.c_str(), static_cast<S32>(gRoom->getLevelPart() >> 20));
    case ScriptFilesRoom::Verdict::PastRoom:
        return luaL_error(L, "writeToFile: no room for %s, since the files of scripts may take %d MiB together",
                          fileName.c_str(), static_cast<S32>(gRoom->getRoom() >> 20));
    case ScriptFilesRoom::Verdict::Fits:
        break;
    }
    if (ensureFolderExists(gFolders->screenshotDir) && writeFile(*path, {text, length}, append))
        gRoom->noteWritten(fileName, length, append);
    return 0;
}

const LuaStaticLibrary globalFunctions{
    "global",
    {
        {"logprint", logArguments<Qor::LuaBotMessage>, {{ANY}}},
        {"print", logArguments<Qor::LogConsoleMessage>, {{ANY}}},
        {"getRandomNumber", getRandomNumber, {{ANY}}},
        {"getMachineTime", getMachineTime, {{ANY}}},
        {"findFile", findFile, {{STR}}},
        {"writeToFile", writeToFile, {{STR, STR}, {STR, STR, BOOL}}},
        {"readFromFile", readFromFile, {{STR}}},
        {"getVersion", getVersion, {{ANY}}},
    },
};

}  // namespace

void setFolders(const FolderManager& folders)
{
    gFolders = folders;
    gRoom.emplace(folders.screenshotDir, folders.iniDir.empty() ? "" : joinDir(folders.iniDir, RecordName));
}

void setLevelOfScripts(const std::string& levelFileName)
{
    if (gRoom)
        gRoom->setLevel(levelFileName);
}

ScriptFilesRoom* getFilesRoom()
{
    return gRoom ? &*gRoom : nullptr;
}

}  // namespace Vorn::LuaGlobals
