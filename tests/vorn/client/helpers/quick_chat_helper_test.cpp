/*
 * Walks through the quick chat menu, a tree of groups and messages that is loaded from an ini file
 * into the global gQuickChatTree. Opening the helper lists the top level, a group's key goes one
 * level down, and a message's key sends the text or runs it as a command and closes the helper. As
 * the tree outlives a test, each test fills or clears it before opening the menu.
 */
#include "vorn/client/helpers/quick_chat_helper.h"

#include "support/client/helper_test.h"
#include "vorn/core/config/ini_file.h"
#include "vorn/core/config/input_code_manager.h"
#include "vorn/core/config/quick_chat.h"

namespace Vorn::Test {
namespace {

using Captions = Vector<std::string>;

class QuickChatHelperTest : public HelperTest
{
protected:
    void SetUp() override { hostAndPlay(TwoTeams); }

    void defineMessages()
    {
        // A section with a group number and no message part is a group, a message part after the
        // group number puts an entry inside it, and QuickChat_Message entries stand at the top
        // level beside the groups. Both messages of group 1 share the key H, and group 2 has none.
        define("QuickChatMessagesGroup1", "G", "Greetings", "Global", "Button 1");
        define("QuickChatMessagesGroup1_Message1", "H", "Hello", "Global");
        define("QuickChatMessagesGroup1_Message2", "H", "Howdy", "Global");
        define("QuickChatMessagesGroup2", "E", "Empty", "Team");
        define("QuickChat_Message1", "C", "Cover me", "Team");
        define("QuickChat_Message2", "X", "shuffle", "Command", "Button 2");
        loadQuickChatMessages(&mFile);
    }

    Captions captions() const
    {
        Captions captions;
        for (const OverlayMenuItem& item : topHelper<QuickChatHelper>().getMenuItems())
            captions.push_back(item.name);
        return captions;
    }

private:
    void define(const char* section, const char* key, const char* text, const char* type, const char* button = "")
    {
        mFile.setValue(section, "Key", key);
        mFile.setValue(section, "Button", button);
        mFile.setValue(section, "MessageType", type);
        // Caption and message get the same text, so a test can compare what is listed with what is
        // received.
        mFile.setValue(section, "Caption", text);
        mFile.setValue(section, "Message", text);
    }

    IniFile mFile{""};
};

TEST_F(QuickChatHelperTest, SendsThePickedMessageToItsAudience)
{
    defineMessages();
    HeadlessClient& mate = join("Mate", 0);
    HeadlessClient& foe = join("Foe", 1);

    type("v");
    EXPECT_EQ(captions(), (Captions{"Greetings", "Empty", "Cover me", "shuffle"}));
    type("g");
    EXPECT_EQ(captions(), (Captions{"Hello", "Howdy"}));
    // C belongs to an entry of the top level and has no meaning inside the group.
    EXPECT_FALSE(helpers().processInputCode(InputCode::C));
    type("h");
    EXPECT_FALSE(helpers().isHelperActive());
    type("vc");
    settle();

    // The mate, on the sender's team, gets the global and the team message; the foe gets just the
    // global one.
    ASSERT_EQ(mate.chat.size(), 2);
    EXPECT_EQ(mate.chat[1].text, "Cover me");
    ASSERT_EQ(foe.chat.size(), 1);
    EXPECT_EQ(foe.chat[0].text, "Howdy") << "of two with the same key, the lower one wins";
}

TEST_F(QuickChatHelperTest, ACommandIsRunAndAnEmptyGroupStaysOpen)
{
    defineMessages();
    HeadlessClient& bob = join("Bob");
    waitForClearView();

    type("ve");
    settle();
    EXPECT_TRUE(captions().empty());
    screenshot("quick_chat_empty_group");
    press(InputCode::Escape);

    // The text "shuffle" is run as a command, which opens the shuffle menu, and nobody receives it
    // as chat.
    type("vx");
    settle();
    EXPECT_TRUE(helpers().isHelperActive(ShuffleTeamsHelperType));
    EXPECT_TRUE(bob.chat.empty());
}

TEST_F(QuickChatHelperTest, AJoystickListsOnlyEntriesWithAButtonButKeysStillWork)
{
    defineMessages();
    settings().getInputCodeManager()->setInputMode(InputMode::Joystick);

    helpers().openHelper(QuickChatHelperType);
    EXPECT_EQ(captions(), (Captions{"Greetings", "shuffle"}));
    // Entries without a button must not answer to an unknown key.
    EXPECT_FALSE(helpers().processInputCode(InputCode::Unknown));
    // "Cover me" has no button and is not listed, yet its key still picks it.
    EXPECT_TRUE(helpers().processInputCode(InputCode::C));
    EXPECT_FALSE(helpers().isHelperActive());
}

TEST_F(QuickChatHelperTest, ATreeWithoutEntriesShowsAComplaint)
{
    waitForClearView();
    // Zero nodes and two nodes stand for a tree that is wholly empty and one that holds no entry
    // to show. Both must be drawn and take keys without harm.
    for (const S32 frameNodes : {0, 2}) {
        gQuickChatTree.clear();
        gQuickChatTree.resize(frameNodes);

        type("v");
        EXPECT_FALSE(helpers().processInputCode(InputCode::G));
        EXPECT_GT(screenshot("quick_chat_misconfigured").count(Colors::PaleRed), 100);
        press(InputCode::Escape);
    }
}

TEST_F(QuickChatHelperTest, TheFrameFollowsTheLengthOfTheList)
{
    const IniFile defaults("");
    loadQuickChatMessages(&defaults);
    waitForClearView();
    const auto hasFrameBottomAt = [&](const Picture& picture, S32 lines) {
        // The lower edge moves down 22 pixels per line: a list of four ends at 271 + 88 = 359.
        return picture.brightestNear(Point(3, 271 + 22 * lines)).r > 0.15f;
    };

    type("v");
    settle();
    EXPECT_TRUE(hasFrameBottomAt(screenshot("quick_chat_groups"), captions().size()));

    type("g");
    // Partway through the scroll the frame is still on its way from the old height to the new one.
    // This needs the group to differ in length from the list of groups.
    step(70);
    EXPECT_FALSE(hasFrameBottomAt(screenshot("quick_chat_scrolling"), captions().size()));
    settle();
    EXPECT_TRUE(hasFrameBottomAt(screenshot("quick_chat_messages"), captions().size()));
}

}  // namespace
}  // namespace Vorn::Test
