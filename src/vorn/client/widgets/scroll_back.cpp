/*
 * Breaks a stream of characters into rows and keeps them in a fixed ring, where a new row
 * overwrites the oldest. The output row and the top of the view advance together, so an unscrolled
 * view stays at the end of the text.
 */
#include "vorn/client/widgets/scroll_back.h"

#include <algorithm>

namespace Vorn::UI {
namespace {

constexpr S32 TabWidth = 8;

}  // namespace

// Puts the output row, 0, at the bottom of the view: 25 rows give a top row of 232, and 232 + 24
// wraps to 0.
ScrollBack::ScrollBack(S32 columns, S32 rows) : mTextColumns(columns), mTextRows(rows), mTopRow(wrap(1 - rows))
{
    // A row holds one character less than the grid has columns.
    for (std::string& line : mLines)
        line.reserve(std::max(columns, 0));
}

void ScrollBack::resize(S32 columns, S32 rows)
{
    // Copied out first, because the assignment below replaces the whole ring.
    const Vector<std::string> oldRows = getAllRows();
    *this = ScrollBack(columns, rows);
    for (const std::string& row : oldRows)
        write(row + '\n');
}

void ScrollBack::write(std::string_view text)
{
    for (const char character : text) {
        // A line break waits for the next character, so text that ends in a newline leaves no
        // blank row at the bottom.
        if (mLineBreakPending || getColumn() >= mTextColumns - 1)
            startRow();
        put(character);
    }
}

void ScrollBack::put(char character)
{
    const bool isTab = character == '\t';
    // With 80 columns, a tab at column 10 adds 6 spaces and one at column 72 breaks the line.
    if (isTab && mTextColumns - getColumn() > TabWidth)
        mLines[mOutputRow].append(TabWidth - getColumn() % TabWidth, ' ');
    else if (isTab || character == '\n')
        mLineBreakPending = true;
    else if (character != '\r')
        mLines[mOutputRow] += character;
}

void ScrollBack::startRow()
{
    mLineBreakPending = false;
    mOutputRow = wrap(mOutputRow + 1);
    mLines[mOutputRow].clear();
    scroll(1);
}

Vector<std::string> ScrollBack::getAllRows() const
{
    Vector<std::string> rows;
    // The row after the output row is the oldest, and the last step comes back to the output row
    // itself.
    for (S32 i = 1; i <= MaxLines; ++i)
        if (const std::string& row = mLines[wrap(mOutputRow + i)]; !row.empty())
            rows.push_back(row);
    return rows;
}

}  // namespace Vorn::UI
