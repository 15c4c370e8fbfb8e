// The slash commands that the client knows. One table serves to run them, to complete them, and to explain them on
// the instructions screen.
#pragma once

#include "vorn/client/commands/command_line.h"

#include <span>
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
