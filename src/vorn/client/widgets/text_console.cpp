/*
 * Runs a drop-down console: keys and characters edit an input line or browse earlier ones, and
 * drawing shows the scroll-back above that line. Input and drawing share the browse position,
 * which decides whether the typed line or a history entry is shown. An entry is copied into the
 * input line only when it is edited or entered. The slide is advanced by draw() itself, so it
 * moves by one step per drawn frame.
 */
#include "vorn/client/widgets/text_console.h"

#include "vorn/client/widgets/console_font.h"
#include "vorn/core/base/string_utils.h"
#include "vorn/media/gfx/opengl.h"
#include "vorn/media/gfx/shapes.h"

namespace Vorn::UI {
namespace {

constexpr S32 SlideSteps = 10;
constexpr Color PanelColor(0.1, 0, 0);
constexpr F32 PanelAlpha = 0.75f;

S32 countColumns(S32 width)
{
    return width / ConsoleFont::GlyphWidth;
}

S32 countRows(S32 height)
{
    return height / ConsoleFont::GlyphHeight;
}

/// What a key of the keypad does while Num Lock is off.
InputCode toNavigationKey(InputCode code)
{
    using enum InputCode;
    // In the order of Keypad1 to Keypad9, whose codes must be consecutive: Keypad7 has index 6 and
    // becomes Home. Keypad5 stays as it is.
    constexpr InputCode FromKeypad1[] = {End, Down, PageDown, Left, Keypad5, Right, Home, Up, PageUp};
    return isBetween(code, Keypad1, Keypad9) ? FromKeypad1[code - Keypad1] : code;
}

/// Draws in character cells from the lower left corner of the window, and leaves OpenGL as it found it.
class CellGridScope
{
public:
    CellGridScope(S32 width, S32 height)
    {
        // Saves the matrix mode among other state, but not the matrices themselves, which is why
        // the projection is pushed separately below.
        glPushAttrib(GL_ALL_ATTRIB_BITS);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_POLYGON_SMOOTH);

        glLoadIdentity();
        glMatrixMode(GL_PROJECTION);
        glPushMatrix();
        glLoadIdentity();
        // The division keeps fractions, so a window that is not a whole number of cells shows part
        // of a cell instead of stretching the glyphs.
        glOrtho(0, F64(width) / ConsoleFont::GlyphWidth, 0, F64(height) / ConsoleFont::GlyphHeight, -1, 1);
        glMatrixMode(GL_MODELVIEW);
    }

    ~CellGridScope()
    {
        glMatrixMode(GL_PROJECTION);
        glPopMatrix();
        // Brings back the caller's matrix mode. The member mModelView is destroyed only after this
        // body, just as it was constructed before the other one.
        glPopAttrib();
    }

private:
    MatrixScope mModelView;
};

}  // namespace

TextConsole::TextConsole(S32 width, S32 height)
    : mWidth(width), mHeight(height), mScrollBack(countColumns(width), countRows(height))
{
    mInputLine.reserveFullLength();
    mEnteredLine.reserve(MaxInputLength);
    for (std::string& line : mHistory)
        line.reserve(MaxInputLength);

    output("Console initialized\n");
    output(formatString("Console display lines: %i\n", mScrollBack.getRows()));
    output(formatString("Console display columns: %i\n", mScrollBack.getColumns()));
    output(formatString("Console input length: %i\n", MaxInputLength + 1));
}

void TextConsole::fitToViewport(S32 width, S32 height)
{
    mWidth = width;
    mHeight = height;
    mScrollBack.resize(countColumns(width), countRows(height));
}

void TextConsole::show()
{
    mVisibility = std::min(mVisibility + SlideSteps, SlideSteps);
}

void TextConsole::hide()
{
    mVisibility = std::max(mVisibility - SlideSteps, -SlideSteps);
}

// Input

bool TextConsole::onKey(InputCode code, bool shiftHeld, bool numLockOn)
{
    using enum InputCode;
    // Until the console takes input, None is the one code it uses up, and that code opens it.
    if (!takesInput()) {
        if (code == None)
            show();
        return code == None;
    }

    switch (const InputCode key = numLockOn ? code : toNavigationKey(code)) {
    case Escape:
        hide();
        return true;
    case Enter:
        enterLine();
        return true;
    case PageUp:
    case PageDown:
        // Moves by half a view, so half of the rows stay in sight.
        mScrollBack.scroll((key == PageUp ? -1 : 1) * (mScrollBack.getRows() / 2));
        return true;
    case Up:
    case Down:
        if (shiftHeld) {
            // Coming round to the first row of the ring also takes the cursor to the end of the line.
            if (mScrollBack.scroll(key == Up ? -1 : 1) && key == Down)
                mInputLine.handleKey(InputCode::End);
        } else
            browseHistory(key == Up ? -1 : 1);
        return true;
    case Backspace:
    case Delete:
    case Home:
    case End:
    case Left:
    case Right:
        // Editing applies to the line on show, so a browsed entry is copied into the input line
        // first. Browsing alone makes no copy, and the typed text is still there on the way back.
        adoptBrowsedLine();
        return mInputLine.handleKey(key);
    default:
        return false;
    }
}

bool TextConsole::onChar(char character)
{
    if (!takesInput() || character == '\0')
        return false;

    adoptBrowsedLine();
    mInputLine.addChar(character);
    return true;
}

const std::string& TextConsole::getShownLine() const
{
    return mHistoryBrowse ? getHistoryLine(*mHistoryBrowse) : mInputLine.getString();
}

void TextConsole::enterLine()
{
    // Makes Enter on a browsed entry submit that entry. It also ends browsing before the history
    // changes, so a browse index never outlives the entries it was counted from.
    adoptBrowsedLine();
    mEnteredLine = mInputLine.getString();
    mLineEntered = true;
    mInputLine.clear();
    output(mEnteredLine);
    output("\n");

    // A blank line is still echoed and reported as entered, but it is not kept in the history.
    if (mEnteredLine.find_first_not_of(" \t") != std::string::npos)
        addToHistory(mEnteredLine);
}

void TextConsole::addToHistory(const std::string& line)
{
    // The head is the slot to write next. Once the ring is full, that slot holds the oldest entry,
    // which is overwritten.
    mHistory[mHistoryHead] = line;
    mHistoryHead = (mHistoryHead + 1) % MaxHistory;
    mHistoryCount = std::min(mHistoryCount + 1, MaxHistory);
}

const std::string& TextConsole::getHistoryLine(S32 index) const
{
    // Index 0 is the oldest entry. MaxHistory is added because the head can be smaller than the
    // count: in a ring of 16 that is full with its head at 2, index 0 gives (2 - 16 + 0 + 16) % 16
    // = 2.
    return mHistory[(mHistoryHead - mHistoryCount + index + MaxHistory) % MaxHistory];
}

void TextConsole::browseHistory(S32 direction)
{
    // The input line comes after the newest entry.
    const S32 next = std::max(0, mHistoryBrowse.value_or(mHistoryCount) + direction);
    // With three entries, the first Up gives 2, the newest, and further ones stop at 0. Down from
    // 2 gives 3, which is the input line again. An empty history stays on the input line.
    mHistoryBrowse = next < mHistoryCount ? std::optional(next) : std::nullopt;
    if (next <= mHistoryCount)
        mInputLine.handleKey(InputCode::End);
}

void TextConsole::adoptBrowsedLine()
{
    // The text must be copied before the reset, since getShownLine() picks the entry by the browse
    // position.
    if (mHistoryBrowse)
        mInputLine.setString(getShownLine());
    mHistoryBrowse.reset();
}

// Drawing

F32 TextConsole::advanceSlide()
{
    // At 1 the console is fully down and stays there until hide() is called.
    if (mVisibility == 1)
        return 0;

    // Positive values count down to 1 while opening, and negative ones count up to 0 while
    // closing. After show() from 0 the steps are 0, 1, 2 and so on, giving offsets of 1, 0.9 and
    // 0.8 of the height. After hide() from 1 the value is -9 and the first offset is 0.2. Since
    // show() and hide() shift the value by SlideSteps, a reversal goes on from about the same
    // place.
    const S32 stepsDown = mVisibility < 0 ? -mVisibility - 1 : SlideSteps - mVisibility;
    mVisibility += mVisibility < 0 ? 1 : -1;
    return 1 - F32(stepsDown) / SlideSteps;
}

void TextConsole::draw(const ConsoleFont& font, bool cursorShown)
{
    if (!isVisible())
        return;

    const CellGridScope grid(mWidth, mHeight);
    const F32 columns = F32(mScrollBack.getColumns());
    const F32 rows = F32(mScrollBack.getRows());
    // advanceSlide() changes the state, so it must be called just once per drawing. The shift
    // comes after the grid is set up, because that resets the matrix.
    setGLTranslate(0, rows * advanceSlide());

    // The window is seldom a whole number of cells, so the panel is larger than the grid.
    glDisable(GL_TEXTURE_2D);
    setGLBlending(true);
    setGLDefaultBlend();
    drawFilledRect(0, 0, columns + 1, rows + 1, PanelColor, PanelAlpha);

    glEnable(GL_TEXTURE_2D);
    // Adds the glyphs to the picture, so black parts of the font texture leave the panel behind
    // them unchanged.
    glBlendFunc(GL_ONE, GL_ONE);
    font.bind();
    drawText(cursorShown);
}

void TextConsole::drawText(bool cursorShown) const
{
    setGLColor(Colors::Green);
    // Cell row 0 belongs to the input line, so the output takes rows 1 and up, with the newest
    // visible row at 1.
    for (S32 i = 0; i < mScrollBack.getRows(); ++i)
        ConsoleFont::draw(0, mScrollBack.getRows() - i, mScrollBack.getVisibleRow(i));

    setGLColor(mHistoryBrowse ? Colors::Red : Colors::Cyan);
    ConsoleFont::draw(0, 0, getShownLine());
    // A browsed entry has no cursor of its own, so the mark is put after its last character.
    if (cursorShown)
        ConsoleFont::draw(static_cast<S32>(mHistoryBrowse ? getShownLine().size() : mInputLine.getCursor()), 0, "_");
}

}  // namespace Vorn::UI
