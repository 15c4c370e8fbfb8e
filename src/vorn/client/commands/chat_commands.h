// The slash commands that the client knows. One table serves to run them, to complete them, and to explain them on
// the instructions screen.
#pragma once

#include "vorn/core/base/types.h"

#include <span>
#include <string>
#include <string_view>

namespace Vorn {

class ClientGame;

/// What Tab offers for an argument.
enum ArgTypes
{
    ArgName,
    ArgTeam,
    ArgLevel,
    ArgInt,
    ArgStr,
};

/// The pages of the command help, in their order.
enum class CommandCategory
{
    Advanced,
    Sound,
    Level,
    Bot,
    Admin,
    Owner,
    Debug,
    Test,
};

/// A typed command, taken apart. Word 0 is the command itself, without its slash.
class CommandLine
{
public:
    explicit CommandLine(std::string_view line);

    const Vector<std::string>& getWords() const { return mWords; }
    bool has(S32 index) const { return index < mWords.size(); }
    /// Empty for a word that the line does not have.
    const std::string& operator[](S32 index) const;
    /// The words from that one on, joined by single blanks.
    std::string joinFrom(S32 index) const;
    /// The line from that word on, with the spacing and the quotes as they were typed.
    std::string getTextFrom(S32 index) const;

private:
    std::string mText;
    Vector<std::string> mWords;
};

struct ChatCommandInfo
{
    struct Argument
    {
        ArgTypes type;
        const char* hint;
    };

    const char* cmdName;  ///< In lower case.
    /// Only runs while there is a connection to a server.
    void (*cmdCallback)(ClientGame& game, const CommandLine& words);
    Vector<Argument> arguments;
    CommandCategory helpCategory;
    S32 helpGroup;  ///< The help draws a separator where this rises within a page.
    S32 lines;      ///< 2 when the help text needs a line of its own.
    const char* helpTextString;
};

/// In the order of the help: the rows of a category stand together, in rising groups.
std::span<const ChatCommandInfo> getChatCommands();
/// In any letter case. Null for a word that is not in the table.
const ChatCommandInfo* findChatCommand(std::string_view name);

const char* getCommandPageTitle(CommandCategory category);
/// The line under the title, which may be empty.
const char* getCommandPageSubtitle(CommandCategory category);

/// The line may begin with its slash. A command that is not in the table goes to the server.
void runChatCommand(ClientGame& game, std::string_view line);

}  // namespace Vorn
