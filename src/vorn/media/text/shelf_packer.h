#pragma once

#include "vorn/core/base/types.h"

#include <optional>
#include <vector>

namespace Vorn {

/// Finds room for rectangles on one page, in rows of similar height. Neighbours are kept a pixel
/// apart, so that texture filtering does not bleed one into another. Nothing is ever moved or freed.
class ShelfPacker
{
public:
    struct Position
    {
        S32 x;
        S32 y;

        bool operator==(const Position&) const = default;
    };

    ShelfPacker(S32 pageWidth, S32 pageHeight) : mPageWidth(pageWidth), mPageHeight(pageHeight) {}

    /// The top-left corner given to the rectangle, or nothing when the page has no room for it.
    std::optional<Position> place(S32 width, S32 height);

private:
    struct AtlasRow
    {
        S32 x;  ///< The next free column.
        S32 y;
        S32 height;
    };

    AtlasRow* findRow(S32 width, S32 rowHeight);
    AtlasRow* addRow(S32 rowHeight);

    S32 mPageWidth;
    S32 mPageHeight;
    std::vector<AtlasRow> mRows;
};

}  // namespace Vorn
