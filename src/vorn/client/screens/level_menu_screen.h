#pragma once

#include "vorn/client/screens/menu_screen.h"

namespace Vorn {

/// The first step in choosing the next level: the game types that the server has levels for.
class LevelMenuUserInterface : public MenuUserInterface
{
public:
    explicit LevelMenuUserInterface(ClientGame* game);

    void onActivate() override;

private:
    void onEscape() override;
    void addCategory(const std::string& category);
};

/// The second step: the levels of one category. Typing the start of a name jumps to it.
///
/// The lists of recordings derive from it for that; they call `beginList` in place of `onActivate`, and add their own
/// rows.
class LevelMenuSelectUserInterface : public MenuUserInterface
{
public:
    static constexpr const char* AllLevelsCategory = "All Levels";
    /// The level files on this machine, to be sent to the server.
    static constexpr const char* UploadLevelsCategory = "UPLOAD LEVELS";

    using MenuUserInterface::MenuUserInterface;

    /// Enters the screen, for a game type's name or one of the categories above.
    void show(std::string category);

    void idle(U32 timeDelta) override;
    void onActivate() override;

protected:
    /// Starts an empty list, and forgets what has been typed.
    void beginList(std::string title);

    void onEscape() override;
    bool processMenuSpecificKeys(InputCode code) override;

private:
    void addLocalFiles();
    void addServerLevels();
    void uploadLevel(const std::string& fileName) const;
    void requestLevel(S32 index) const;

    void extendPrefix(const std::string& typed);
    bool rowStartsWith(S32 index, const std::string& prefix) const;
    S32 getIndexOfNext(const std::string& prefix) const;
    void movePointerToChosenRow();

    Timer mTypeAheadTimer;
    std::string mTypedPrefix;  ///< In lower case.
    std::string mCategory;
};

}  // namespace Vorn
