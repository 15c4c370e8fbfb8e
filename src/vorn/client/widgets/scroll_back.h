#pragma once

#include "vorn/core/base/types.h"

#include <array>
#include <string>
#include <string_view>

namespace Vorn::UI {

/// The last rows of a stream of text, wrapped to a grid, and the stretch of them that is in view. The rows form a
/// ring, so scrolling past the oldest comes round to the newest.
class ScrollBack
{
public:
    static constexpr S32 MaxLines = 256;

    ScrollBack(S32 columns, S32 rows);

    S32 getColumns() const { return mTextColumns; }
    S32 getRows() const { return mTextRows; }
    /// Wraps the text again, and scrolls to its end.
    void resize(S32 columns, S32 rows);

    /// The view moves along with every new row.
    void write(std::string_view text);
    /// Returns whether scrolling down came round past the ring's last row.
    bool scroll(S32 rows)
    {
        const S32 unwrapped = mTopRow + rows;
        mTopRow = wrap(unwrapped);
        return unwrapped >= MaxLines;
    }

    /// Counted from the top. Unless the view has been scrolled, its last row is the newest.
    const std::string& getVisibleRow(S32 index) const { return mLines[wrap(mTopRow + index)]; }
    /// Oldest first, without the empty ones.
    Vector<std::string> getAllRows() const;

private:
    static S32 wrap(S32 row) { return (row % MaxLines + MaxLines) % MaxLines; }

    S32 getColumn() const { return static_cast<S32>(mLines[mOutputRow].size()); }
    void put(char character);
    void startRow();

    std::array<std::string, MaxLines> mLines;
    S32 mTextColumns;
    S32 mTextRows;
    S32 mOutputRow = 0;
    S32 mTopRow;
    bool mLineBreakPending = false;
};

}  // namespace Vorn::UI
