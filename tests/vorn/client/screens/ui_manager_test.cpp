// The stack of screens, and the boxes that are shown on top of it.

#include "qor/base/platform.h"
#include "support/client/client_fixture.h"
#include "vorn/client/screens/error_message_screen.h"
#include "vorn/client/screens/level_name_entry_screen.h"
#include "vorn/client/screens/main_menu_screen.h"
#include "vorn/client/screens/message_screen.h"
#include "vorn/client/screens/name_entry_screen.h"
#include "vorn/client/screens/options_menu_screen.h"
#include "vorn/media/gfx/screen_info.h"
#include "vorn/media/gfx/video_system.h"

namespace Vorn::Test {
namespace {

using enum InputCode;

/// The master's address is looked up on a thread of its own, which a busy machine may keep waiting.
constexpr U32 LookupPatienceMs = 60000;

/// Shows what lies below it, and counts what it is told.
class Pane : public UserInterface
{
public:
    using UserInterface::UserInterface;

    void render() override
    {
        ++frames;
        getUIManager()->renderPrevUI(this);
    }

    void idle(U32 timeDelta) override { idledMs += timeDelta; }
    void onActivate() override { history += "activate "; }
    void onDeactivate(bool) override { history += "deactivate "; }
    void onReactivate() override { history += "reactivate "; }

    S32 frames = 0;
    U32 idledMs = 0;
    std::string history;
};

class RunningPane : public Pane
{
public:
    using Pane::Pane;
    bool idlesInBackground() const override { return true; }
};

class EditorPane : public Pane
{
public:
    using Pane::Pane;
    bool usesEditorScreenMode() const override { return true; }
};

class UIManagerTest : public ClientTest
{
protected:
    void showBox(const std::string& message = "Text") { ui().displayMessageBox("Title", PressEscToContinue, message); }
};

TEST_F(UIManagerTest, ReturningDropsWhatLiesAboveWithoutTellingIt)
{
    const Pane& lower = open<RunningPane>();
    const Pane& upper = open<Pane>();
    showBox();
    step(100);

    ui().reactivate(&lower);

    EXPECT_EQ(lower.history, "activate deactivate reactivate ");
    EXPECT_EQ(upper.history, "activate deactivate ");
    EXPECT_EQ(lower.idledMs, 100u);
    EXPECT_EQ(upper.idledMs, 0u);
    EXPECT_EQ(ui().getPrevUIs().size(), 1);
}

TEST_F(UIManagerTest, ReturnWithNowhereToGoEndsOnTheMainMenu)
{
    ui().activate<Pane>(false);
    ui().reactivatePrevUI();

    EXPECT_TRUE(isCurrent<MainMenuUserInterface>());
    EXPECT_TRUE(log().contains("There has been a failure in previous UI queuing!"));
}

TEST_F(UIManagerTest, ScreenThatIsInTheStackTwiceIsDrawnOnce)
{
    showBox();
    const Pane& between = open<Pane>();
    showBox();

    render();

    EXPECT_EQ(between.frames, 1);
}

TEST_F(UIManagerTest, CanvasFollowsTheScreenOnTheWayBackAndBoxesLeaveItAlone)
{
    ini().settings.setValue("WindowMode", DISPLAY_MODE_FULL_SCREEN_UNSTRETCHED);
    VideoSystem::actualizeScreenMode(&settings(), false, false);

    open<EditorPane>();
    const S32 editorWidth = getCanvasWidth();
    EXPECT_GT(editorWidth, 800);

    showBox();
    open<ErrorMessageUserInterface>();
    EXPECT_EQ(getCanvasWidth(), editorWidth);

    open<Pane>();
    EXPECT_EQ(getCanvasWidth(), 800);
    ui().reactivatePrevUI();
    EXPECT_EQ(getCanvasWidth(), editorWidth);
    ui().reactivate(&screen<MainMenuUserInterface>());
    EXPECT_EQ(getCanvasWidth(), 800);
}

TEST_F(UIManagerTest, BoxOfAnyLengthStaysOnTheCanvasAndOneEscClosesIt)
{
    ui().activate<UserInterface>();
    showBox("");
    EXPECT_GT(render().countLit(), 0);

    std::string endless;
    for (S32 i = 0; i < 500; ++i)
        endless += "%n word ";
    showBox(endless);
    const Rect bounds = screenshot("long_message_box").litBounds();
    EXPECT_TRUE(Rect({5, 50}, {795, 550}).contains(bounds.min) && Rect({5, 50}, {795, 550}).contains(bounds.max));

    press(Escape);
    EXPECT_TRUE(isCurrent<UserInterface>());
}

TEST_F(UIManagerTest, MessageWaitsForAKeyButANoticeForItsTime)
{
    auto& message = screen<MessageUserInterface>();
    message.setMessage(1, "First line");
    message.setMessage(9, "Last line");
    message.setMessage(10, "One too many");
    EXPECT_TRUE(log().contains("Invalid line number in setMessage: 10"));

    open<MessageUserInterface>();
    step(5000);
    EXPECT_TRUE(looksLike(screenshot("message").at(110, 110), {0.285, 0, 0}));
    press(X);
    EXPECT_TRUE(isCurrent<MainMenuUserInterface>());

    message.setNoticeStyle();
    open<MessageUserInterface>();
    press(X);
    step(3490);
    EXPECT_TRUE(isCurrent<MessageUserInterface>());
    step(10);
    EXPECT_TRUE(isCurrent<MainMenuUserInterface>());
}

TEST_F(UIManagerTest, MasterStatusKeepsClearOfEachScreensOwnText)
{
    // Without a master, for the menu's own pixels.
    open<SoundOptionsMenuUserInterface>();
    settle();
    const Picture alone = render();

    // Nothing answers there, so the client goes on trying.
    settings().getMasterServerList()->push_back("IP:127.0.0.1:9");
    restartClient();
    ASSERT_TRUE(stepUntil(
        [&] {
            if (!client().getConnectionToMaster())
                Qor::sleepMilliseconds(1);
            return client().getConnectionToMaster() != nullptr;
        },
        LookupPatienceMs));

    const Rect bottomGap(Point(10, 553), Point(60, 562)), topEdge(Point(10, 6), Point(60, 16));
    const Rect hint(Point(0, 535), Point(800, 549)), footer(Point(0, 566), Point(800, 600));
    open<SoundOptionsMenuUserInterface>();
    const Picture menu = screenshot("master_status_menu");
    EXPECT_GT(menu.countLit(bottomGap), 20);
    EXPECT_EQ(menu.countLit(hint), alone.countLit(hint));
    EXPECT_EQ(menu.countLit(footer), alone.countLit(footer));

    open<NameEntryUserInterface>();
    EXPECT_GT(screenshot("master_status_name").countLit(topEdge), 20);
    open<LevelNameEntryUserInterface>();
    EXPECT_GT(render().countLit(topEdge), 20);
}

}  // namespace
}  // namespace Vorn::Test
