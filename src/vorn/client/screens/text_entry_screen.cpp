/*
 * Runs a prompt for one line of text: keys edit the line or end the prompt, and drawing shows it
 * between a title and two instructions. What accepting and escaping do is left to the derived
 * screen. A key that is not handled here is reported as unused, which lets its character follow
 * through onTextInput into the line editor.
 */
#include "vorn/client/screens/text_entry_screen.h"

#include "vorn/media/gfx/draw_text.h"
#include "vorn/media/gfx/gl_utils.h"
#include "vorn/media/gfx/screen_info.h"
#include "vorn/media/text/font_manager.h"

namespace Vorn {
namespace {

constexpr U32 MaxLength = 32;

constexpr S32 TitleY = 280;
constexpr S32 LabelSize = 20;
constexpr S32 LineSize = 30;
constexpr S32 MaxLineWidth = 750;

// Heights above the bottom of the canvas
constexpr S32 UpperInstructionTop = 60;
constexpr S32 LowerInstructionTop = 35;

}  // namespace

TextEntryUserInterface::TextEntryUserInterface(ClientGame* game) : UserInterface(game), mLineEditor(MaxLength) {}

void TextEntryUserInterface::onActivate()
{
    // The screen object outlives a visit, so a derived screen that turns this flag off finds its
    // last text again.
    if (mResetOnActivate)
        mLineEditor.clear();
}

bool TextEntryUserInterface::onKeyDown(InputCode code)
{
    if (UserInterface::onKeyDown(code))
        return true;

    if (code == InputCode::Delete)
        mLineEditor.deleteAtCursor();
    else if (code == InputCode::Backspace)
        mLineEditor.deleteBeforeCursor();
    else if (code == InputCode::Enter)
        onAccept(std::string(getText()));  // a copy, because accepting may enter this screen anew
    else if (code == InputCode::Escape)
        onEscape();
    else
        return false;
    return true;
}

S32 TextEntryUserInterface::getLineSize() const
{
    const S32 width = getStringWidthInContext(InputContext, LineSize, mLineEditor.getVisibleText());
    // Multiplying before dividing keeps the integer result useful: a width of 1000 gives 30 * 750
    // / 1000 = 22, whereas 750 / 1000 alone would be 0. An empty line never reaches the division.
    return width > MaxLineWidth ? LineSize * MaxLineWidth / width : LineSize;
}

void TextEntryUserInterface::render()
{
    setGLColor(Colors::White);
    drawCenteredString(TitleY, LabelSize, mTitle);

    setGLColor(Colors::Green);
    drawCenteredString(getCanvasHeight() - UpperInstructionTop, LabelSize, mInstr1);
    drawCenteredString(getCanvasHeight() - LowerInstructionTop, LabelSize, mInstr2);

    // Begins after the title and instructions, which keep the surrounding font, and lasts through
    // the cursor, which must match the line.
    const FontContextScope font(InputContext);
    const S32 size = getLineSize();
    setGLColor(Colors::White);
    const F32 left = drawCenteredString(LineY, size, mLineEditor.getVisibleText());
    mLineEditor.drawCursor(static_cast<S32>(left), LineY, size);
}

}  // namespace Vorn
