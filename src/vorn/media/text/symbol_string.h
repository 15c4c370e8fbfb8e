/// Lines of rich text, and columns and tables of such lines. All are placed by their baseline.
#pragma once

#include "qor/base/vector.h"
#include "vorn/core/config/input_code.h"
#include "vorn/media/text/symbol_shape.h"

#include <string_view>

namespace Vorn {
class InputCodeManager;
}

namespace Vorn::UI {

using SymbolList = Vector<SymbolShapePtr>;

/// A row of pieces, usually parsed from text such as "Press [[Fire]] to shoot".
///
/// A token between double brackets names a game action, a key or key combination, an editor or screenshot binding
/// (all in any case), or one of the keywords in symbol_markup.cpp. It shows the keys that are bound when the text is
/// parsed, so a screen that wants fresh keys parses again. Without an InputCodeManager only keys and the keywords that
/// need no bindings resolve. A token that means nothing shows as a red complaint.
class SymbolString : public SymbolShape
{
public:
    static constexpr S32 NoBlockWidth = -1;

    SymbolString() : SymbolShape(0, 0) {}
    explicit SymbolString(SymbolList symbols, Alignment alignment = AlignmentNone);
    explicit SymbolString(SymbolShapePtr symbol, Alignment alignment = AlignmentNone);

    /// In block mode an empty text is still as high as a line.
    SymbolString(std::string_view text, const InputCodeManager* inputCodeManager, FontContext context, S32 fontSize,
                 bool blockMode, Alignment alignment = AlignmentNone);

    void setSymbols(SymbolList symbols);
    void setSymbolsFromText(std::string_view text, const InputCodeManager* inputCodeManager, FontContext context,
                            S32 fontSize, bool blockMode);
    void clear() { setSymbols({}); }
    const SymbolList& getSymbols() const { return mSymbols; }

    S32 getHeight() const override;
    bool hasGap() const override;

    /// The forms that take a Point snap it to whole units.
    void render(const Point& center) const override;
    void render(const Point& pos, Alignment alignment) const;
    void render(S32 x, S32 y, Alignment alignment = AlignmentCenter, S32 blockWidth = NoBlockWidth) const;

    /// Returns the height. When asked to centre itself in a block, a string whose own alignment is AlignmentLeft
    /// starts at the left edge of that block.
    virtual S32 renderAligned(F32 x, F32 y, Alignment alignment, S32 blockWidth = NoBlockWidth) const;

    // Markup

    /// Appends the pieces of the text. Symbols take the text's colour unless they are given their own.
    static void symbolParse(const InputCodeManager* inputCodeManager, std::string_view text, SymbolList& symbols,
                            FontContext context, S32 fontSize, bool blockMode, const Color* textColor = nullptr,
                            const Color* symbolColor = nullptr);
    static void addSymbolsForToken(const InputCodeManager* inputCodeManager, std::string_view token, S32 fontSize,
                                   const Color* color, SymbolList& symbols);
    static InputCode getInputCodeForToken(const InputCodeManager* inputCodeManager, std::string_view token);

    // The pieces that stand for inputs

    /// A controller button is drawn as the selected joystick preset describes it, in the preset's colour.
    static SymbolShapePtr getSymbol(InputCode code, const Color* color = nullptr);
    static SymbolShapePtr getModifiedKeySymbol(InputCode baseKey, const Vector<std::string>& modifiers,
                                               const Color* color);
    /// For a text such as "Ctrl+S". These two give null when it names no key.
    static SymbolShapePtr getSymbolForKeyString(std::string_view keyString, const Color* color);
    static SymbolShapePtr getSymbolForKeyBinding(const InputCodeManager* inputCodeManager, std::string_view token,
                                                 const Color* color);
    static SymbolShapePtr getControllerButtonSymbol(ButtonShape shape, const std::string& label, const Color* color);
    static SymbolShapePtr getButtonShapeSymbol(ButtonShape shape, const Color* color);

private:
    SymbolList mSymbols;
    Alignment mAlignment = AlignmentNone;
};

/// Pieces drawn on top of each other, such as a button and its label.
class LayeredSymbolString : public SymbolString
{
public:
    explicit LayeredSymbolString(SymbolList layers);

    /// Always centres the layers on (x, y).
    S32 renderAligned(F32 x, F32 y, Alignment alignment, S32 blockWidth = NoBlockWidth) const override;
};

/// A column of lines.
class SymbolStringSet
{
public:
    explicit SymbolStringSet(S32 gap) : mGap(gap) {}

    void clear() { mLines.clear(); }
    void add(SymbolString line) { mLines.push_back(std::move(line)); }

    S32 getItemCount() const { return mLines.size(); }
    S32 getWidth() const;
    /// Counts the gap only after lines that hold text.
    S32 getHeight() const;

    /// Draws the lines as one block, with the gap after every one. Returns the height used.
    S32 render(F32 x, F32 y, Alignment alignment) const;
    /// Returns the line's share of getHeight(), or 0 when there is no such line.
    S32 renderLine(S32 line, S32 x, S32 y, Alignment alignment) const;

private:
    S32 getLineHeight(const SymbolString& line) const;

    S32 mGap;
    Vector<SymbolString> mLines;
};

/// Columns side by side, whose rows line up however tall their cells are.
class SymbolStringSetCollection
{
public:
    void clear() { mColumns.clear(); }
    void addSymbolStringSet(SymbolStringSet set, Alignment alignment, S32 x);

    /// Returns the height used.
    S32 render(S32 y) const;

private:
    struct Column
    {
        SymbolStringSet lines;
        Alignment alignment;
        S32 x;
    };

    Vector<Column> mColumns;
};

}  // namespace Vorn::UI
