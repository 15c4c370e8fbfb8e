/*
 * Frames the diagnostic pages with a header and a footer, and handles the keys that turn or leave
 * them. mPage picks a row of one fixed table for both the title and the body, so it has to stay a
 * valid index of that table.
 */
#include "vorn/client/screens/diagnostic_screen.h"

#include "vorn/client/screens/diagnostic_pages.h"
#include "vorn/client/screens/ui_manager.h"
#include "vorn/media/gfx/draw_text.h"
#include "vorn/media/gfx/screen_info.h"
#include "vorn/media/gfx/shapes.h"

namespace Vorn {
namespace {

struct Page
{
    const char* name;
    void (*render)(const ClientGame& game);
};

// Pages are turned in the order of this table, and PageCount is taken from it, so a new page needs
// only a new row.
constexpr Page Pages[] = {
    {"PLAYING", Diagnostics::renderPlayingPage},
    {"FOLDERS", Diagnostics::renderFoldersPage},
    {"HOSTING", Diagnostics::renderHostingPage},
};
constexpr S32 PageCount = std::size(Pages);

constexpr S32 HeaderInset = 3;
constexpr S32 HeaderSize = 25;
constexpr S32 PageNumberX = 625;
constexpr S32 TopRuleY = 31;
constexpr S32 BottomRuleY = 569;
constexpr S32 FooterY = 571;
constexpr S32 FooterSize = 20;

}  // namespace

void DiagnosticUserInterface::render()
{
    setGLColor(Colors::Red);
    drawStringf(HeaderInset, HeaderInset, HeaderSize, "DIAGNOSTICS - %s", Pages[mPage].name);
    drawStringf(PageNumberX, HeaderInset, HeaderSize, "PAGE %d/%d", mPage + 1, PageCount);
    drawCenteredStringf(FooterY, FooterSize, "%s - next page  ESC exits", getInputCodeString(BindingName::Diagnostics));

    setGLColor(Colors::Gray70);
    drawHorizLine(0, getCanvasWidth(), TopRuleY);
    drawHorizLine(0, getCanvasWidth(), BottomRuleY);

    Pages[mPage].render(*getGame());
}

bool DiagnosticUserInterface::onKeyDown(InputCode code)
{
    // Tested before the base class sees the key, so that here it turns the page.
    if (checkInputCode(BindingName::Diagnostics, code)) {
        turnPage();
        return true;
    }

    // The lobby chat does not open from here.
    if (checkInputCode(BindingName::OutOfGameChat, code) || UserInterface::onKeyDown(code))
        return true;

    if (code != InputCode::Escape)
        return false;
    quit();
    return true;
}

void DiagnosticUserInterface::turnPage()
{
    mPage = (mPage + 1) % PageCount;
    // From the last page, (2 + 1) % 3 gives 0, which closes the screen and does not show the first
    // page again.
    if (mPage == 0)
        quit();
}

void DiagnosticUserInterface::quit() const
{
    getUIManager()->reactivatePrevUI();
}

}  // namespace Vorn
