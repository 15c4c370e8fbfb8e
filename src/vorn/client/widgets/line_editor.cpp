#include "vorn/client/widgets/line_editor.h"

#include "qor/base/platform.h"
#include "qor/base/text_cut.h"
#include "vorn/core/base/string_utils.h"
#include "vorn/core/config/input_code_manager.h"
#include "vorn/media/gfx/draw_text.h"
#include "vorn/media/gfx/shapes.h"

namespace Vorn {
namespace {

constexpr U32 ScrollStep = 10;
constexpr U32 BlinkMs = 500;
constexpr S32 CursorWidth = 2;
constexpr S32 CursorDescent = 3;
constexpr F32 CursorAlpha = 0.3f;

constexpr std::string_view UnsafeInPaths = "\\/:*?\"<>|";

}  // namespace

LineEditor::LineEditor(U32 maxLength, std::string value, U32 visibleChars)
    : mText(std::move(value)), mMaxLength(maxLength), mVisibleChars(visibleChars), mCursor(length())
{}

void LineEditor::setString(const std::string& text)
{
    // The text may be a level's or a script's, such as a level's script line or an initial text of a script's menu.
    mText = Qor::cutAtCharacter(text, mMaxLength);
    mCursor = length();
}

void LineEditor::clear()
{
    setString("");
    endCompletion();
}

bool LineEditor::accepts(char c) const
{
    // Only the first byte of a longer character would arrive, and that garbles the rest of the line.
    if (static_cast<S8>(c) <= 0)
        return false;

    switch (mFilter) {
    case FilterDigits:
        return isDigit(c);
    case FilterDecimal:
        return isDigit(c) || c == '-' || c == '.';
    case FilterPathSafe:
        return UnsafeInPaths.find(c) == std::string_view::npos;
    case FilterPlayerName:
        return c != '"' && c != '%' && !(c == ' ' && isEmpty());
    case FilterAny:
        break;
    }
    return true;
}

bool LineEditor::addChar(char c)
{
    if (!accepts(c))
        return false;

    if (length() < mMaxLength)
        mText.insert(mCursor++, 1, c);
    endCompletion();
    return true;
}

// A text that was given or completed, such as a robot's name, may hold characters of several bytes: the cursor
// steps over each whole, so that an edit never leaves part of one.
U32 LineEditor::previousCharacterStart() const
{
    return static_cast<U32>(Qor::dropLastCharacter(std::string_view(mText).substr(0, mCursor)).size());
}

U32 LineEditor::nextCharacterStart() const
{
    return static_cast<U32>(Qor::nextCharacterEnd(mText, mCursor));
}

void LineEditor::deleteBeforeCursor()
{
    if (mCursor == 0)
        return;
    mCursor = previousCharacterStart();
    deleteAtCursor();
}

void LineEditor::deleteAtCursor()
{
    if (mCursor == length())
        return;
    mText.erase(mCursor, nextCharacterStart() - mCursor);
    endCompletion();
}

void LineEditor::deleteWordBeforeCursor()
{
    // A blank right before the cursor goes with the word in front of it.
    const size_t blank = mCursor > 1 ? mText.rfind(' ', mCursor - 2) : std::string::npos;
    const U32 wordStart = blank == std::string::npos ? 0 : static_cast<U32>(blank) + 1;
    setString(mText.substr(0, wordStart) + mText.substr(mCursor));
    mCursor = std::min(wordStart, length());
}

bool LineEditor::handleKey(InputCode code)
{
    // Only these two keys depend on Ctrl, and the question is left out for the others, so that they allocate nothing.
    const bool ctrl =
        (code == InputCode::U || code == InputCode::W) && InputCodeManager::checkModifier(InputCode::Ctrl);

    if (code == InputCode::U && ctrl) {
        setString(mText.substr(mCursor));
        mCursor = 0;
    } else if (code == InputCode::W && ctrl) {
        deleteWordBeforeCursor();
    } else if (code == InputCode::Home) {
        mCursor = 0;
    } else if (code == InputCode::End) {
        mCursor = length();
    } else if (code == InputCode::Left) {
        mCursor = previousCharacterStart();
    } else if (code == InputCode::Right) {
        mCursor = nextCharacterStart();
    } else if (code == InputCode::Delete) {
        deleteAtCursor();
    } else if (code == InputCode::Backspace) {
        deleteBeforeCursor();
    } else {
        return false;
    }
    return true;
}

void LineEditor::collectMatches(const Vector<std::string>& candidates, const std::string& partial)
{
    mMatches = candidates;
    mMatches.eraseIf([&partial](const std::string& candidate) { return !startsWithNoCase(candidate, partial); });
}

void LineEditor::completeWord(const Vector<std::string>& candidates, const std::string& partial, U32 replacePos,
                              const std::string& prefix)
{
    if (mMatchPos < 0)
        collectMatches(candidates, partial);
    if (candidates.empty() || mMatches.empty())
        return;

    mMatchPos = (mMatchPos + 1) % mMatches.size();
    const std::string& match = mMatches[mMatchPos];
    const bool needsQuotes = match.find(' ') != std::string::npos && accepts('"');
    setString(mText.substr(0, replacePos) + prefix + (needsQuotes ? '"' + match + '"' : match));
}

U32 LineEditor::getWindowStart() const
{
    if (mCursor < mVisibleChars)
        return 0;
    // The field shows whole characters, from the first that starts in its step on.
    const size_t step = ((mCursor - mVisibleChars) / ScrollStep + 1) * ScrollStep;
    return std::min(mCursor, static_cast<U32>(Qor::nextCharacterEnd(mText, step - 1)));
}

std::string LineEditor::getVisibleText() const
{
    const U32 start = getWindowStart();
    return mMasked ? std::string(length() - start, '*') : mText.substr(start, mVisibleChars);
}

void LineEditor::drawCursor(S32 x, S32 y, S32 fontSize) const
{
    drawCursorAt(x, y, fontSize, getStringWidth(fontSize, getVisibleText().substr(0, mCursor - getWindowStart())));
}

void LineEditor::drawCursorAt(S32 x, S32 y, S32 fontSize, S32 offset)
{
    if (Qor::getRealMilliseconds() / BlinkMs % 2 == 0)
        drawFilledRect(x + offset, y, x + offset + CursorWidth, y + fontSize + CursorDescent, Colors::White,
                       CursorAlpha);
}

}  // namespace Vorn
