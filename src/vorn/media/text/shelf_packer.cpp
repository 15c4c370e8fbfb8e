/*
 * Packs rectangles left to right into rows whose heights are rounded up to a common step, opening
 * a new row below the last when no row of that height has room.
 */
#include "vorn/media/text/shelf_packer.h"

namespace Vorn {

namespace {
constexpr S32 RowHeightStep = 8;
constexpr S32 Padding = 1;
constexpr size_t MaxRows = 128;
}  // namespace

std::optional<ShelfPacker::Position> ShelfPacker::place(S32 width, S32 height)
{
    // Without this test, a rectangle too wide for even an empty row would still open one.
    if (width + Padding > mPageWidth)
        return std::nullopt;

    // Heights 9 to 16 all become 16, so they can share rows.
    const S32 rowHeight = (height + RowHeightStep - 1) / RowHeightStep * RowHeightStep;
    AtlasRow* row = findRow(width, rowHeight);
    if (!row)
        row = addRow(rowHeight);
    if (!row)
        return std::nullopt;

    const Position position{row->x, row->y};
    row->x += width + Padding;
    return position;
}

ShelfPacker::AtlasRow* ShelfPacker::findRow(S32 width, S32 rowHeight)
{
    for (auto row = mRows.rbegin(); row != mRows.rend(); ++row)
        if (row->height == rowHeight && row->x + width + Padding <= mPageWidth)
            return &*row;
    return nullptr;
}

ShelfPacker::AtlasRow* ShelfPacker::addRow(S32 rowHeight)
{
    const S32 y = mRows.empty() ? 0 : mRows.back().y + mRows.back().height + Padding;
    if (y + rowHeight > mPageHeight || mRows.size() == MaxRows)
        return nullptr;

    mRows.push_back({0, y, rowHeight});
    return &mRows.back();
}

}  // namespace Vorn
