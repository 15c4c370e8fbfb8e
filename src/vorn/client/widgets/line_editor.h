#pragma once

#include "vorn/core/base/types.h"
#include "vorn/core/config/input_code.h"

#include <string>

namespace Vorn {

/// Which typed characters a line takes. None takes anything outside ASCII.
enum LineEditorFilter
{
    FilterAny,
    FilterDigits,
    FilterDecimal,     ///< Digits, the minus sign and the decimal point.
    FilterPathSafe,    ///< Nothing that some system refuses in a file name.
    FilterPlayerName,  ///< No double quote, no per-cent sign, and no leading blank.
};

/// The text and cursor behind every text field. Its owner draws `getVisibleText` and then calls `drawCursor`, in the
/// same font context. The cursor never lies beyond the text.
class LineEditor
{
public:
    /// The initial value is kept whole, even when it is longer than `maxLength`.
    explicit LineEditor(U32 maxLength = 256, std::string value = "", U32 visibleChars = U16Max);

    const std::string& getString() const { return mText; }
    const char* c_str() const { return mText.c_str(); }
    U32 length() const { return static_cast<U32>(mText.size()); }
    bool isEmpty() const { return mText.empty(); }
    /// 0 beyond the end.
    char at(U32 index) const { return index < length() ? mText[index] : '\0'; }
    U32 getCursor() const { return mCursor; }
    U32 getMaxLength() const { return mMaxLength; }

    /// Cuts the text to the maximum length, and puts the cursor at its end.
    void setString(const std::string& text);
    /// Makes room for the longest text at once, so that no later edit allocates.
    void reserveFullLength() { mText.reserve(mMaxLength); }
    void clear();
    /// Shows asterisks in place of the text.
    void setMasked(bool masked) { mMasked = masked; }
    void setFilter(LineEditorFilter filter) { mFilter = filter; }

    /// False when the filter refuses the character. One that finds the line full is dropped, but not refused.
    bool addChar(char c);
    void deleteBeforeCursor();
    void deleteAtCursor();
    /// Returns whether it was an editing key.
    bool handleKey(InputCode code);

    /// Replaces the text from `replacePos` on by `prefix` and a candidate that starts with `partial`. Called again
    /// before anything is typed, it takes the next such candidate.
    void completeWord(const Vector<std::string>& candidates, const std::string& partial, U32 replacePos,
                      const std::string& prefix = "");

    /// The part of the text around the cursor that fits the field.
    std::string getVisibleText() const;
    /// For text drawn with its top left corner at (x, y).
    void drawCursor(S32 x, S32 y, S32 fontSize) const;
    static void drawCursorAt(S32 x, S32 y, S32 fontSize, S32 offset);

private:
    bool accepts(char c) const;
    void deleteWordBeforeCursor();
    void collectMatches(const Vector<std::string>& candidates, const std::string& partial);
    void endCompletion() { mMatchPos = -1; }
    U32 getWindowStart() const;
    U32 previousCharacterStart() const;
    U32 nextCharacterStart() const;

    std::string mText;
    Vector<std::string> mMatches;
    S32 mMatchPos = -1;  ///< The match inserted last, or -1 when no completion is under way.
    U32 mMaxLength;
    U32 mVisibleChars;
    U32 mCursor;
    LineEditorFilter mFilter = FilterAny;
    bool mMasked = false;
};

}  // namespace Vorn
