/*
 * Runs the chat line, from the keys typed into it to its drawing. Opening it sets a chat type and
 * marks the player as busy chatting; characters then collect in the line editor, and Enter sends
 * them as chat or runs them as a command before the line closes and is emptied. Whether the line
 * counts as a command is worked out afresh from the chat type and the first character, and that
 * answer steers Enter, Tab, the prompt and the colour alike. Completion and the argument hint both
 * split the current text into words and look the command up in the table of chat commands.
 */
#include "vorn/client/helpers/chat_helper.h"

#include "vorn/client/commands/chat_commands.h"
#include "vorn/client/screens/instructions_screen.h"
#include "vorn/client/session/client_game.h"
#include "vorn/client/session/console.h"
#include "vorn/core/base/string_utils.h"
#include "vorn/game/protocol/game_connection.h"
#include "vorn/game/rules/client_info.h"
#include "vorn/media/gfx/draw_text.h"
#include "vorn/media/gfx/scissor_helper.h"
#include "vorn/media/gfx/screen_info.h"
#include "vorn/media/gfx/shapes.h"
#include "vorn/media/text/font_manager.h"

namespace Vorn {
namespace {

constexpr S32 FontSize = 12;
constexpr S32 TextTop = 523;
constexpr S32 BoxMargin = 15;
constexpr S32 BoxHeight = 22;
constexpr S32 Padding = 3;
/// Kept free at the right, for the clock and the scores.
constexpr S32 ClockWidth = 230;

Vector<std::string> getCommandNames()
{
    Vector<std::string> names;
    for (const ChatCommandInfo& command : getChatCommands())
        names.push_back(command.cmdName);
    std::ranges::sort(names);
    return names;
}

// Kinds that have no list of names give an empty result, so Tab finds nothing to offer for them.
// Level names come from the server connection and are left out when there is none.
Vector<std::string> getNames(const ClientGame& game, ArgTypes kind)
{
    Vector<std::string> names;
    if (kind == ArgName) {
        for (const auto& player : game.getClientInfos())
            names.push_back(player->getName().getString());
    } else if (kind == ArgTeam) {
        for (S32 team = 0; team < game.getTeamCount(); ++team)
            names.push_back(game.getTeamName(team).getString());
    } else if (kind == ArgLevel && game.getConnectionToServer()) {
        for (const LevelInfo& level : game.getConnectionToServer()->getLevelInfos())
            names.push_back(level.levelName.getString());
    }
    return names;
}

/// What the line's command expects as that word, or null.
const ChatCommandInfo::Argument* findArgument(const CommandLine& words, S32 index)
{
    // Word 0 is the command itself, so word 1 belongs to arguments[0]. An unknown command, or a
    // word past its last argument, gives null.
    const ChatCommandInfo* command = findChatCommand(words[0]);
    return command && command->arguments.isValidIndex(index - 1) ? &command->arguments[index - 1] : nullptr;
}

}  // namespace

void ChatHelper::activate(ChatType mode)
{
    // A game can end in the middle of a line, which is not for the next server to see.
    mLineEditor.clear();
    mCurrentChatType = mode;
    getGame()->setBusyChatting(true);
}

void ChatHelper::exitHelper()
{
    HelperMenu::exitHelper();
    mLineEditor.clear();
    getGame()->setBusyChatting(false);
}

// A slash typed first turns a team or global line into a command, and deleting it turns the line
// back. In CmdChat mode no slash is needed, because the prompt already shows one.
bool ChatHelper::isCmdChat() const
{
    return mCurrentChatType == ChatType::CmdChat || mLineEditor.at(0) == '/';
}

S32 ChatHelper::getHelpPage() const
{
    return InstructionsUserInterface::AdvancedCommandsPage;
}

bool ChatHelper::processInputCode(InputCode code)
{
    // The base class sees each key first, and a key it uses never reaches the text.
    if (HelperMenu::processInputCode(code))
        return true;

    if (code == InputCode::Enter)
        issueChat();
    else if (code == InputCode::Tab && isCmdChat())
        completeCommand();
    else if (code == InputCode::Tab)
        return completePlayerName();
    else
        return mLineEditor.handleKey(code);
    return true;
}

void ChatHelper::onTextInput(char character)
{
    // The console comes before the line, so a character it takes is not typed twice.
    if (Console::get().onKeyDown(character))
        return;
    if (character != '\0' && mCurrentChatType != ChatType::NoChat && getGame()->getConnectionToServer())
        mLineEditor.addChar(character);
}

void ChatHelper::issueChat()
{
    QOR_ASSERT(mCurrentChatType != ChatType::NoChat, "Not in chat mode!");

    // An empty command line is still handed to runCommand, whereas an empty chat line is just
    // closed.
    if (isCmdChat()) {
        getGame()->runCommand(mLineEditor.getString());
    } else if (!mLineEditor.isEmpty()) {
        getGame()->sendChat(mCurrentChatType == ChatType::GlobalChat, mLineEditor.getString());
        getGame()->removeInlineHelpItem(HelpItem::HowToChat, true);
    }
    // Must stay last, since it empties the editor whose text is being sent above.
    exitHelper();
}

void ChatHelper::completeCommand()
{
    const CommandLine words(mLineEditor.getString());
    // Finds the word that Tab works on. "/mute Al" has two words and gives 1, the word being
    // typed. "/mute " has one word but ends after a space, so it also gives 1, a new word still to
    // be begun. "/mu" gives 0, the command.
    const S32 index = words.getWords().size() - (words.isBetweenWords() ? 0 : 1);
    const auto start = static_cast<U32>(words.findWordStart(index));

    // A slash the player typed is part of word 0 and has to be kept when the name is filled in. In
    // CmdChat mode the line usually has none, and adding one would double that of the prompt.
    if (index == 0)
        mLineEditor.completeWord(getCommandNames(), words[0], start, mLineEditor.at(start) == '/' ? "/" : "");
    else if (const ChatCommandInfo::Argument* argument = findArgument(words, index))
        mLineEditor.completeWord(getNames(*getGame(), argument->type), words[index], start);
}

bool ChatHelper::completePlayerName()
{
    const CommandLine words(mLineEditor.getString());
    // In ordinary chat there must be a begun word to complete. Otherwise the key is reported as
    // unused.
    if (words.isBetweenWords())
        return false;

    const S32 last = words.getWords().size() - 1;
    mLineEditor.completeWord(getNames(*getGame(), ArgName), words[last], static_cast<U32>(words.findWordStart(last)));
    return true;
}

std::string ChatHelper::getArgumentHint() const
{
    const CommandLine words(mLineEditor.getString());
    // The word count is also the index of the word that comes next: "/pm " holds one word, so the
    // hint is that of arguments[0]. It is shown only after the space, and goes once the argument
    // is begun.
    const ChatCommandInfo::Argument* next = findArgument(words, words.getWords().size());
    return isCmdChat() && next && words.isBetweenWords() ? next->hint : "";
}

const char* ChatHelper::getPrompt() const
{
    // Asked before isCmdChat, which is true here as well but would lead to the prompt without the
    // slash.
    if (mCurrentChatType == ChatType::CmdChat)
        return "(Command): /";
    if (isCmdChat())
        return "(Command): ";
    return mCurrentChatType == ChatType::TeamChat ? "(Team): " : "(Global): ";
}

const Color& ChatHelper::getColor() const
{
    if (isCmdChat())
        return Colors::Red;
    return mCurrentChatType == ChatType::TeamChat ? Colors::Green : Colors::Gray90;
}

void ChatHelper::render()
{
    if (!getGame()->getConnectionToServer())
        return;

    // The line rises into its place, and drops out of it.
    const bool sliding = isOpening() || isClosing();
    // Halfway through the slide the line stands 11 lower, at 534 instead of 523.
    const S32 top = TextTop + (sliding ? static_cast<S32>(getFraction() * BoxHeight) : 0);

    ScissorHelper clip;
    // The clip stays at the resting place while the line moves, so the part still below it is cut
    // off instead of being drawn over the screen underneath.
    clip.enable(sliding, getDisplayMode(), 0, TextTop - Padding, getCanvasWidth(), BoxHeight);
    renderLine(top);
    clip.disable();
}

CanvasBand ChatHelper::getBand()
{
    // The same offset as in renderLine, and the two must change together. The band runs from 519
    // to 541.
    const S32 boxTop = TextTop - Padding - 1;
    return {boxTop, boxTop + BoxHeight};
}

void ChatHelper::renderLine(S32 top) const
{
    // Must be set before the widths are measured, or they would be those of another font.
    const FontContextScope font(InputContext);
    const Color& color = getColor();
    const S32 promptWidth = getStringWidth(FontSize, getPrompt());
    // With a prompt 60 wide and a name 90 wide, the box ends 30 further left. A name shorter than
    // the prompt changes nothing.
    const S32 nameWidth = getStringWidthf(FontSize, "%s: ", getGame()->getLocalClientInfo()->getName().getString());

    // In the chat the sender's name takes the place of the prompt, so a long name leaves less room.
    const S32 right = getCanvasWidth() - BoxMargin - ClockWidth - std::max(nameWidth - promptWidth, 0);
    const S32 boxTop = top - Padding - 1;
    drawFilledRect(BoxMargin, boxTop, right, boxTop + BoxHeight, color, 0.25f);
    setGLColor(color, 0.4f);
    drawHollowRect(BoxMargin, boxTop, right, boxTop + BoxHeight);

    const S32 textLeft = BoxMargin + Padding + promptWidth;
    setGLColor(color);
    drawString(BoxMargin + Padding, top, FontSize, getPrompt());
    // The width of the drawn text is kept so that the hint can follow right behind it, in a darker
    // shade of the same colour.
    const S32 textWidth = drawStringAndGetWidth(textLeft, top, FontSize, mLineEditor.getVisibleText());
    mLineEditor.drawCursor(textLeft, top, FontSize);

    setGLColor(color * 0.5f);
    drawString(textLeft + textWidth, top, FontSize, getArgumentHint());
}

}  // namespace Vorn
