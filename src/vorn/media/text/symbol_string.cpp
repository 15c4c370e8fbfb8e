/*
 * Lays pieces out in rows, layers, columns and tables, and works out the size of each arrangement.
 * setSymbols stores the pieces and caches their total size, and the render overloads of a string
 * all end in the virtual renderAligned, which LayeredSymbolString replaces to stack pieces instead
 * of lining them up. As a string is itself a piece, strings can be nested. Sets stack strings
 * downwards, and a collection draws its sets row by row.
 */
#include "vorn/media/text/symbol_string.h"

#include "vorn/media/gfx/opengl.h"

#include <algorithm>

namespace Vorn::UI {

SymbolString::SymbolString(SymbolList symbols, Alignment alignment) : SymbolShape(0, 0), mAlignment(alignment)
{
    setSymbols(std::move(symbols));
}

SymbolString::SymbolString(SymbolShapePtr symbol, Alignment alignment)
    : SymbolString(SymbolList{std::move(symbol)}, alignment)
{}

SymbolString::SymbolString(std::string_view text, const InputCodeManager* inputCodeManager, FontContext context,
                           S32 fontSize, bool blockMode, Alignment alignment)
    : SymbolShape(0, 0), mAlignment(alignment)
{
    setSymbolsFromText(text, inputCodeManager, context, fontSize, blockMode);
}

void SymbolString::setSymbols(SymbolList symbols)
{
    mSymbols = std::move(symbols);
    // Must follow the assignment, as it measures the new pieces. The qualified call avoids virtual
    // dispatch, and no entry may be null because the pieces are dereferenced here and when drawn.
    mHeight = SymbolString::getHeight();
    mWidth = 0;
    for (const SymbolShapePtr& symbol : mSymbols)
        mWidth += symbol->getWidth();
}

void SymbolString::setSymbolsFromText(std::string_view text, const InputCodeManager* inputCodeManager,
                                      FontContext context, S32 fontSize, bool blockMode)
{
    // symbolParse appends to its list, so a fresh one is used to replace the old pieces rather
    // than extend them.
    SymbolList symbols;
    symbolParse(inputCodeManager, text, symbols, context, fontSize, blockMode);
    setSymbols(std::move(symbols));
}

S32 SymbolString::getHeight() const
{
    S32 height = 0;
    for (const SymbolShapePtr& symbol : mSymbols)
        height = std::max(height, symbol->getHeight());
    return height;
}

bool SymbolString::hasGap() const
{
    return std::ranges::any_of(mSymbols, &SymbolShape::hasGap);
}

void SymbolString::render(const Point& center) const
{
    render(center, AlignmentCenter);
}

void SymbolString::render(const Point& pos, Alignment alignment) const
{
    // The casts drop the fraction and select the overload that leads to renderAligned.
    render(static_cast<S32>(pos.x), static_cast<S32>(pos.y), alignment);
}

void SymbolString::render(S32 x, S32 y, Alignment alignment, S32 blockWidth) const
{
    renderAligned(x, y, alignment, blockWidth);
}

S32 SymbolString::renderAligned(F32 x, F32 y, Alignment alignment, S32 blockWidth) const
{
    if (alignment == AlignmentCenter) {
        x -= mWidth / 2;
        // Moves the start from the string's own left edge to that of the block. With x 100, width
        // 30 and block width 80, x becomes 85 and then 85 - 25 = 60, which is 100 - 80 / 2.
        if (blockWidth >= 0 && mAlignment == AlignmentLeft)
            x -= (blockWidth - mWidth) / 2;
    }

    for (const SymbolShapePtr& symbol : mSymbols) {
        // x is the running left edge here, whatever alignment the string was given.
        symbol->render(x, y, AlignmentLeft);
        x += symbol->getWidth();
    }
    return mHeight;
}

LayeredSymbolString::LayeredSymbolString(SymbolList layers) : SymbolString(std::move(layers))
{
    // The base constructor has added the widths up, but stacked layers need just the widest: 22
    // and 8 give 22, not 30. setSymbols would bring the sum back, so this has to come after it.
    mWidth = 0;
    for (const SymbolShapePtr& layer : getSymbols())
        mWidth = std::max(mWidth, layer->getWidth());
}

S32 LayeredSymbolString::renderAligned(F32 x, F32 y, Alignment, S32) const
{
    // A button's own colours must not run into the text that follows it.
    glPushAttrib(GL_CURRENT_BIT);
    // The first layer ends up at the bottom. A colour set by one layer carries over to later ones
    // that have none.
    for (const SymbolShapePtr& layer : getSymbols())
        layer->render(x, y);
    glPopAttrib();
    return mHeight;
}

S32 SymbolStringSet::getWidth() const
{
    S32 width = 0;
    for (const SymbolString& line : mLines)
        width = std::max(width, line.getWidth());
    return width;
}

S32 SymbolStringSet::getHeight() const
{
    S32 height = 0;
    for (const SymbolString& line : mLines)
        height += getLineHeight(line);
    return height;
}

S32 SymbolStringSet::getLineHeight(const SymbolString& line) const
{
    return line.getHeight() + (line.hasGap() ? mGap : 0);
}

S32 SymbolStringSet::render(F32 x, F32 y, Alignment alignment) const
{
    const S32 blockWidth = getWidth();
    S32 height = 0;
    // The gap is added even after lines without text, so the result can exceed getHeight(). With
    // gap 5, a text line of 20 and a blank of 10 return 40 here but 35 there.
    for (const SymbolString& line : mLines)
        height += line.renderAligned(x, y + height, alignment, blockWidth) + mGap;
    return height;
}

S32 SymbolStringSet::renderLine(S32 line, S32 x, S32 y, Alignment alignment) const
{
    // Lets a table ask a short column for a row it lacks, which then adds no height.
    if (!mLines.isValidIndex(line))
        return 0;

    mLines[line].render(x, y, alignment);
    return getLineHeight(mLines[line]);
}

void SymbolStringSetCollection::addSymbolStringSet(SymbolStringSet set, Alignment alignment, S32 x)
{
    mColumns.push_back({std::move(set), alignment, x});
}

S32 SymbolStringSetCollection::render(S32 y) const
{
    S32 rowCount = 0;
    for (const Column& column : mColumns)
        rowCount = std::max(rowCount, column.lines.getItemCount());

    S32 height = 0;
    for (S32 row = 0; row < rowCount; row++) {
        S32 rowHeight = 0;
        // renderLine draws the cell and returns its height, so cells of a row share one y and the
        // tallest sets the next row: heights 20 and 35 move it down by 35.
        for (const Column& column : mColumns)
            rowHeight = std::max(rowHeight, column.lines.renderLine(row, column.x, y + height, column.alignment));
        height += rowHeight;
    }
    return height;
}

}  // namespace Vorn::UI
