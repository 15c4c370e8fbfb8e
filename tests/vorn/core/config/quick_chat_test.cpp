/*
 * Checks how quick chat sections become the global gQuickChatTree and how the tree is written
 * back. The tree is a flat list in which a node's depth tells its place: groups and single
 * messages at 1, the messages of a group at 2, and a node of depth 0 at each end. Each load
 * replaces the tree, so a test has to look at it before loading again.
 */
#include "vorn/core/config/quick_chat.h"

#include "vorn/core/config/ini_file.h"

#include <gtest/gtest.h>

namespace Vorn {
namespace {

// Returns the INI so that a test can see that loading added nothing to it, and then write to it.
IniFile load(std::string_view text)
{
    IniFile ini;
    ini.parse(text);
    loadQuickChatMessages(&ini);
    return ini;
}

/// Each node as its depth and its caption.
std::string outline()
{
    std::string text;
    for (const QuickChatNode& node : gQuickChatTree)
        text += std::to_string(node.depth) + node.caption + " ";
    return text;
}

TEST(QuickChat, TheFirstRunAlreadyHasTheGroupsThatItsSaveAdds)
{
    IniFile ini = load("[QuickChat_Message1]\nCaption=Mine\n");
    const std::string firstRun = outline();

    // Two end nodes, the user's one message, and then the default groups with their messages.
    EXPECT_EQ(gQuickChatTree.size(), 2 + 1 + 7 + 48);
    EXPECT_TRUE(firstRun.starts_with("0 1Mine 1Taunts 2Yoohoo! ")) << firstRun;
    // The defaults exist in the tree only; the write below is what adds their sections.
    EXPECT_EQ(ini.getSectionCount(), 1);

    writeQuickChatMessages(&ini);
    EXPECT_EQ(ini.getSectionCommentCount("QuickChatMessages"), 33);
    // Earlier builds wrote the explanation with these words, and files that have it keep it.
    const std::pair<S32, const char*> explanation[] = {
        {8, " [QuickChatMessagesGroupXXX] sections, where XXX is a unique suffix, usually a number."},
        {10, " Each group can have one or more messages, as specified by the [QuickChatMessagesGroupXXX_MessageYYY]"},
        {11, " sections, where XXX is the unique group suffix, and YYY is a unique message suffix.  Again, messages"},
        {19, " [QuickChat_MessageZZZ]."},
    };
    for (const auto& [index, line] : explanation)
        EXPECT_EQ(ini.getSectionComment("QuickChatMessages", index), line);
    EXPECT_NE(
        ini.toText().find("[QuickChatMessagesGroup1]\nKey=G\nButton=Button 6\nCaption=Global\nMessageType=Global\n"),
        std::string::npos);
    // A message without a button is written with an empty value, since a missing key would be read
    // as the default button.
    EXPECT_EQ(ini.getValue("QuickChatMessagesGroup4_Message2", "Button", "absent"), "");

    load(ini.toText());
    EXPECT_EQ(outline(), firstRun);
}

TEST(QuickChat, TheUsersGroupsAreSortedBackwardsAndGetNoDefaults)
{
    IniFile ini = load("[QuickChatMessagesGroup10]\nCaption=ten\n"
                       "[QuickChatMessagesGroup1_b]\nCaption=b\n"
                       "[QuickChatMessagesGroup1]\nCaption=one\n"
                       "[QuickChatMessagesGroup1_C]\nCaption=c\n"
                       "[QuickChatMessagesGroup2]\nCaption=two\n"
                       "[QuickChatMessagesGroup10_a]\nCaption=a\n"
                       "[QuickChatMessagesGroupX_1]\nCaption=orphan\n"
                       "[quickchatmessagesgroup3]\nCaption=misspelt\n");

    // Names sort as text and backwards: 2 comes before 10, and 10 before 1. Letter case is
    // ignored, so C counts as later than b and comes first. A message whose group has no section
    // is left out, and so is a section whose prefix is in lower case.
    EXPECT_EQ(outline(), "0 1two 1ten 2a 1one 2c 2b 0 ");

    const S32 sectionCount = ini.getSectionCount();
    writeQuickChatMessages(&ini);
    EXPECT_EQ(ini.getSectionCount(), sectionCount + 1);
}

TEST(QuickChat, ValuesIgnoreCaseAndAbsentOnesHaveDefaults)
{
    load("[QuickChatMessagesGroupA]\nMessage=unread\n"
         "[QuickChatMessagesGroupA_1]\nKey=b\nButton=\nMessageType=COMMAND\nMessage=addbots 2\n");

    // Node 0 is the root. A group takes no message text, and without a MessageType it is for the
    // team.
    const QuickChatNode& group = gQuickChatTree[1];
    EXPECT_TRUE(group.teamOnly && !group.isMsgItem && group.msg.empty());
    EXPECT_EQ(group.buttonCode, InputCode::Button1);

    const QuickChatNode& message = gQuickChatTree[2];
    EXPECT_TRUE(message.commandOnly && !message.teamOnly && message.isMsgItem);
    EXPECT_EQ(message.inputCode, InputCode::B);
    // An empty Button means no button, while the group above, without that key, got Button1.
    EXPECT_EQ(message.buttonCode, InputCode::Unknown);
    EXPECT_EQ(message.msg, "addbots 2");
}

}  // namespace
}  // namespace Vorn
