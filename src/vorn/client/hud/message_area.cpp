/*
 * Holds server messages, chat and one announcement, and draws them around the band that the
 * scoreboard covers. Texts have their variables replaced once on arrival, and then wait in
 * displayers that idle ages and render draws. A chat line goes into three displayers at once, and
 * the message mode is an index that steps through them.
 */
#include "vorn/client/hud/message_area.h"

#include "vorn/core/base/string_utils.h"
#include "vorn/core/config/game_settings.h"
#include "vorn/core/config/input_code_manager.h"
#include "vorn/media/gfx/draw_text.h"
#include "vorn/media/gfx/gl_utils.h"

namespace Vorn {
namespace {

constexpr ChatMessageDisplayer::Style ServerMessageStyle{
    .lineCount = 6, .expires = true, .growsDown = true, .wrapWidth = 750, .fontSize = 14, .lineGap = 4};

constexpr S32 ShortChatLines = 5;
constexpr S32 LongChatLines = 24;

constexpr S32 ServerMessagesY = 41;
constexpr S32 ChatY = 500;

constexpr U32 AnnouncementMs = 15000;
constexpr F32 AnnouncementLeft = 15;
constexpr F32 AnnouncementSize = 16;

ChatMessageDisplayer makeChatDisplayer(S32 lineCount, bool expires)
{
    return ChatMessageDisplayer({.lineCount = lineCount,
                                 .expires = expires,
                                 .growsDown = false,
                                 .wrapWidth = 700,
                                 .fontSize = 12,
                                 .lineGap = 3});
}

}  // namespace

// The order is that of the modes: five lines that expire, five that stay, then 24 that stay.
MessageArea::MessageArea(GameSettings* settings)
    : mSettings(settings),
      mServerMessages(ServerMessageStyle), mChatDisplayers{makeChatDisplayer(ShortChatLines, true),
                                                           makeChatDisplayer(ShortChatLines, false),
                                                           makeChatDisplayer(LongChatLines, false)}
{}

void MessageArea::displayMessage(const Color& color, const std::string& text)
{
    if (!text.empty())
        mServerMessages.onChatMessageReceived(color, substituteVariables(text));
}

void MessageArea::displayChatMessage(const Color& color, const std::string& text)
{
    if (text.empty())
        return;

    const std::string finished = substituteVariables(text);
    // Feeding all of them, shown or not, keeps the history complete when the player changes the
    // mode.
    for (ChatMessageDisplayer& displayer : mChatDisplayers)
        displayer.onChatMessageReceived(color, finished);
}

// Replaces names between percent signs: with the name `playerName` and a player called Ann, "Hi
// %playerName%!" becomes "Hi Ann!". An unknown name stays as written, signs included. Inserted
// values are not searched again, since only the rest of the input is scanned.
std::string MessageArea::substituteVariables(std::string_view text) const
{
    std::string result;
    while (true) {
        const size_t open = text.find('%');
        // With no sign, or only one left, `close` is npos and the rest is copied unchanged. This
        // also ends the loop.
        const size_t close = open == text.npos ? open : text.find('%', open + 1);
        if (close == text.npos)
            return result.append(text);

        if (const auto value = lookUpVariable(text.substr(open + 1, close - open - 1)))
            result.append(text.substr(0, open)).append(*value);
        else
            result.append(text.substr(0, close + 1));
        text.remove_prefix(close + 1);
    }
}

std::optional<std::string> MessageArea::lookUpVariable(std::string_view name) const
{
    // Key bindings come first, so a binding called playerName would hide the player's name. A name
    // whose key is Unknown falls through to the next test.
    if (const InputCode key = mSettings->getInputCodeManager()->getBindingByName(name); key != InputCode::Unknown)
        return formatString("[%s]", InputCodeManager::inputCodeToString(key));
    if (stringsEqualNoCase(name, "playerName"))
        return mSettings->getPlayerName();
    return std::nullopt;
}

void MessageArea::setAnnouncement(const std::string& text)
{
    // A new announcement replaces the current one and gets the full 15 seconds.
    mAnnouncement = text;
    mAnnouncementTimer.resetTo(AnnouncementMs);
}

void MessageArea::clear()
{
    // An announcement is shown only while its timer runs, so its text can stay.
    mAnnouncementTimer.clear();
    mServerMessages.clear();
    for (ChatMessageDisplayer& displayer : mChatDisplayers)
        displayer.clear();
}

void MessageArea::cycleMessageMode()
{
    // Goes from 0 to 1 to 2 and back to 0.
    mMessageMode = (mMessageMode + 1) % mChatDisplayers.size();
}

void MessageArea::idle(U32 timeDelta, S32 drop, const CanvasBand& covered)
{
    mAnnouncementTimer.update(timeDelta);
    mServerMessages.idle(timeDelta, ServerMessagesY + drop, covered);
    for (ChatMessageDisplayer& displayer : mChatDisplayers)
        displayer.idle(timeDelta);
}

void MessageArea::render(S32 drop, const CanvasBand& covered) const
{
    const auto mode = mSettings->getIniSettings()->settings.getValue<DisplayMode>("WindowMode");
    const bool announcing = mAnnouncementTimer.getCurrent() > 0;

    // The announcement is drawn at the chat's own height, so the chat is told when there is one.
    getChat().render(ChatY, announcing, mode, covered);
    mServerMessages.render(ServerMessagesY + drop, false, mode, covered);
    if (announcing)
        renderAnnouncement(covered);
}

void MessageArea::renderAnnouncement(const CanvasBand& covered) const
{
    // The text takes rows 500 to 515. A scoreboard that ends at 500 leaves it visible, one that
    // ends at 501 hides it, and the empty band of a hidden scoreboard never overlaps.
    if (covered.overlaps({ChatY, ChatY + S32(AnnouncementSize)}))
        return;

    const LineWidthScope bold(LineWidth::widest());
    setGLColor(Colors::Red);
    drawString(AnnouncementLeft, ChatY, AnnouncementSize, "*** " + mAnnouncement + " ***");
}

}  // namespace Vorn
