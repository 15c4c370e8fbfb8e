/// The pieces that rich text is made of: runs of text, key caps, controller buttons, icons, blanks and rules.
///
/// A piece never changes once made. It draws itself centred on a point whose y is the baseline of its line, and a
/// piece made without a colour draws in the current one. Sizes are canvas units.
#pragma once

#include "vorn/core/base/color.h"
#include "vorn/core/base/point.h"
#include "vorn/core/base/types.h"
#include "vorn/media/input/button_style.h"
#include "vorn/media/text/font_context.h"

#include <memory>
#include <optional>
#include <string>

namespace Vorn::UI {

enum class Alignment
{
    AlignmentLeft = 0,
    AlignmentCenter = 1,
    AlignmentNone = 3,  ///< No preference: the caller's alignment applies.
};
using enum Alignment;

class SymbolShape
{
public:
    virtual ~SymbolShape() = default;

    virtual void render(const Point& center) const = 0;

    /// With AlignmentLeft x is the left edge, otherwise the centre.
    void render(F32 x, F32 y, Alignment alignment = AlignmentCenter) const;

    virtual S32 getWidth() const { return mWidth; }
    virtual S32 getHeight() const { return mHeight; }

    /// Whether a line that holds this piece is followed by the gap between lines.
    virtual bool hasGap() const { return false; }

    /// How a label must be moved and resized to sit well inside this piece.
    virtual Point getLabelOffset(const std::string& label, S32 labelSize) const;
    virtual S32 getLabelSizeAdjustor(const std::string& label, S32 labelSize) const;

protected:
    SymbolShape(S32 width, S32 height, const Color* color = nullptr);

    /// Makes the piece's colour current, if it has one.
    void applyColor() const;

    S32 mWidth;
    S32 mHeight;
    Point mLabelOffset;
    S32 mLabelSizeAdjustor = 0;

private:
    std::optional<Color> mColor;
};

using SymbolShapePtr = std::shared_ptr<SymbolShape>;

// Spacing

class SymbolBlank : public SymbolShape
{
public:
    SymbolBlank(S32 width, S32 height) : SymbolShape(width, height) {}
    void render(const Point&) const override {}
};

class SymbolHorizLine : public SymbolShape
{
public:
    SymbolHorizLine(S32 length, S32 height, const Color* color);
    SymbolHorizLine(S32 length, S32 vertOffset, S32 height, const Color* color);
    void render(const Point& center) const override;

private:
    S32 mVertOffset;
};

class SymbolBullet : public SymbolShape
{
public:
    SymbolBullet();
    void render(const Point& center) const override;
};

// The outlines of controller buttons, and the pictures that stand in them in place of a label

class SymbolRoundedRect : public SymbolShape
{
public:
    SymbolRoundedRect(S32 width, S32 height, S32 radius, const Color* color);
    void render(const Point& center) const override;

protected:
    void renderOutline(const Point& outlineCenter) const;

private:
    S32 mRadius;
};

class SymbolSmallRoundedRect : public SymbolRoundedRect
{
public:
    SymbolSmallRoundedRect(S32 width, S32 height, S32 radius, const Color* color);
    void render(const Point& center) const override;
};

/// Filled in its colour and outlined in white.
class SymbolHorizEllipse : public SymbolShape
{
public:
    SymbolHorizEllipse(S32 width, S32 height, const Color* color);
    void render(const Point& center) const override;
};

class SymbolRightTriangle : public SymbolShape
{
public:
    SymbolRightTriangle(S32 width, const Color* color);
    void render(const Point& center) const override;
};

class SymbolCircle : public SymbolShape
{
public:
    SymbolCircle(S32 radius, const Color* color);
    void render(const Point& center) const override;

    /// A wide label is raised and shrunk to fit.
    Point getLabelOffset(const std::string& label, S32 labelSize) const override;
    S32 getLabelSizeAdjustor(const std::string& label, S32 labelSize) const override;
};

class SymbolButtonSymbol : public SymbolShape
{
public:
    explicit SymbolButtonSymbol(ButtonSymbol glyph) : SymbolShape(0, 0), mGlyph(glyph) {}
    void render(const Point& center) const override;

private:
    ButtonSymbol mGlyph;
};

// Icons

/// The emblem of a loadout zone.
class SymbolGear : public SymbolCircle
{
public:
    explicit SymbolGear(S32 fontSize);
    void render(const Point& center) const override;

protected:
    Point getIconCenter(const Point& center) const;
};

class SymbolGoal : public SymbolGear
{
public:
    using SymbolGear::SymbolGear;
    void render(const Point& center) const override;
};

class SymbolNexus : public SymbolGear
{
public:
    using SymbolGear::SymbolGear;
    void render(const Point& center) const override;
};

/// A turning stroke that shows that something is under way. It draws in the current font and colour.
class SymbolSpinner : public SymbolCircle
{
public:
    SymbolSpinner(S32 fontSize, const Color* color) : SymbolCircle(fontSize / 2, color) {}
    void render(const Point& center) const override;

    static const char* getFrame(U32 timeMs);
};

// Text

/// Measured once, when it is made.
class SymbolText : public SymbolShape
{
public:
    SymbolText(std::string text, S32 fontSize, FontContext context, const Color* color = nullptr);
    SymbolText(std::string text, S32 fontSize, FontContext context, const Point& labelOffset,
               const Color* color = nullptr);

    void render(const Point& center) const override;

    /// Text that its offset raises counts as shorter.
    S32 getHeight() const override;
    bool hasGap() const override { return true; }

    const std::string& getText() const { return mText; }

private:
    std::string mText;
    FontContext mFontContext;
    S32 mFontSize;
};

/// A key cap with the key's name in it, or an arrow for an arrow key.
class SymbolKey : public SymbolText
{
public:
    static constexpr S32 FontSize = 13;

    explicit SymbolKey(std::string name, const Color* color = nullptr);
    void render(const Point& center) const override;
};

/// The cap of an input that has no symbol; always red.
class SymbolUnknown : public SymbolKey
{
public:
    SymbolUnknown();
};

SymbolShapePtr getSymbolGear(S32 fontSize);
SymbolShapePtr getSymbolGoal(S32 fontSize);
SymbolShapePtr getSymbolNexus(S32 fontSize);
SymbolShapePtr getSymbolSpinner(S32 fontSize, const Color* color);
SymbolShapePtr getSymbolBullet();
SymbolShapePtr getSymbolText(std::string text, S32 fontSize, FontContext context, const Color* color = nullptr);
SymbolShapePtr getSymbolBlank(S32 width, S32 height);
SymbolShapePtr getSymbolHorizLine(S32 length, S32 height, const Color* color);
SymbolShapePtr getSymbolHorizLine(S32 length, S32 vertOffset, S32 height, const Color* color);

}  // namespace Vorn::UI
