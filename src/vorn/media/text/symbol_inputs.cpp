// The pieces that stand for keys, key combinations and controller buttons.

#include "vorn/media/text/symbol_string.h"

#include "vorn/core/config/input_code_manager.h"
#include "vorn/media/input/joystick.h"

namespace Vorn::UI {

namespace {

constexpr Point PlusOffset(0, -3);
constexpr Point ButtonLabelOffset(0, -1);

SymbolShapePtr getKeyCap(std::string name, const Color* color)
{
    return std::make_shared<SymbolKey>(std::move(name), color);
}

SymbolShapePtr getUnknownCap()
{
    return std::make_shared<SymbolUnknown>();
}

// The shape, label and colour come from the selected controller preset, so a colour passed to
// getSymbol has no effect on a controller button.
SymbolShapePtr getPresetButton(InputCode code)
{
    const Joystick::ButtonInfo* button = Joystick::findButton(Joystick::selectedPresetIndex, code);
    if (!button)
        return getUnknownCap();
    return SymbolString::getControllerButtonSymbol(button->buttonShape, button->label, &button->color);
}

// A label that names a button symbol becomes that symbol. Other labels become text, whose size and
// offset the outline adjusts for its own shape.
SymbolShapePtr getButtonLabel(const std::string& label, const SymbolShape& outline)
{
    if (const ButtonSymbol glyph = Joystick::buttonSymbolStringToEnum(label); glyph != ButtonSymbol::None)
        return std::make_shared<SymbolButtonSymbol>(glyph);

    const S32 size = SymbolKey::FontSize + outline.getLabelSizeAdjustor(label, SymbolKey::FontSize);
    const Point offset = outline.getLabelOffset(label, SymbolKey::FontSize) + ButtonLabelOffset;
    return std::make_shared<SymbolText>(label, size, KeyContext, offset);
}

/// Removes a leading modifier, such as "Ctrl+", from the key string and returns its name.
std::optional<std::string> takeModifier(std::string_view& keyString)
{
    for (const std::string& name : InputCodeManager::getModifierNames()) {
        // The plus sign is part of the match, so a key whose name merely begins like a modifier
        // stays whole. From "Ctrl+Shift+F" one call takes 5 characters and leaves "Shift+F".
        if (keyString.starts_with(name + '+')) {
            keyString.remove_prefix(name.size() + 1);
            return name;
        }
    }
    return std::nullopt;
}

}  // namespace

SymbolShapePtr SymbolString::getSymbol(InputCode code, const Color* color)
{
    // Combinations are tested first and split into modifier and base key, so that each gets its
    // own cap.
    if (InputCodeManager::isModifiedKeyCombo(code))
        return getModifiedKeySymbol(InputCodeManager::getBaseKeyOfCombo(code),
                                    {InputCodeManager::getModifierNameOfCombo(code)}, color);

    if (InputCodeManager::isControllerButton(code))
        return getPresetButton(code);

    const std::string name = InputCodeManager::inputCodeToString(code);
    return name.empty() ? getUnknownCap() : getKeyCap(name, color);
}

SymbolShapePtr SymbolString::getModifiedKeySymbol(InputCode baseKey, const Vector<std::string>& modifiers,
                                                  const Color* color)
{
    // Without modifiers the code goes back to getSymbol, which can also draw a controller button.
    // With an unknown base key the modifiers are dropped.
    if (baseKey == InputCode::Unknown || modifiers.empty())
        return getSymbol(baseKey, color);

    SymbolList symbols;
    // Each modifier adds a cap and a plus sign, and the base key comes last: Ctrl and Shift with F
    // give five pieces.
    for (const std::string& modifier : modifiers) {
        symbols.push_back(getKeyCap(modifier, color));
        symbols.push_back(std::make_shared<SymbolText>("+", SymbolKey::FontSize, KeyContext, PlusOffset, color));
    }
    symbols.push_back(getKeyCap(InputCodeManager::inputCodeToString(baseKey), color));
    return std::make_shared<SymbolString>(std::move(symbols));
}

// Gives null when what remains after the modifiers is no known key. symbol_markup.cpp relies on
// this to go on and try the token as a keyword.
SymbolShapePtr SymbolString::getSymbolForKeyString(std::string_view keyString, const Color* color)
{
    Vector<std::string> modifiers;
    while (const auto modifier = takeModifier(keyString))
        modifiers.push_back(*modifier);

    const InputCode baseKey = InputCodeManager::stringToInputCode(keyString);
    return baseKey == InputCode::Unknown ? nullptr : getModifiedKeySymbol(baseKey, modifiers, color);
}

// The outline is made first because the label is fitted to it. It can be dereferenced without a
// test, since getButtonShapeSymbol returns a piece for every shape, if need be the unknown cap.
SymbolShapePtr SymbolString::getControllerButtonSymbol(ButtonShape shape, const std::string& label, const Color* color)
{
    const SymbolShapePtr outline = getButtonShapeSymbol(shape, color);
    return std::make_shared<LayeredSymbolString>(SymbolList{outline, getButtonLabel(label, *outline)});
}

// The rectangular shapes share classes and differ in the size and corner radius from
// getButtonSize. A circle takes half the width as its radius and ignores the height, as the
// triangle does.
SymbolShapePtr SymbolString::getButtonShapeSymbol(ButtonShape shape, const Color* color)
{
    const auto [width, height, cornerRadius] = getButtonSize(shape);
    switch (shape) {
    case ButtonShape::Round:
        return std::make_shared<SymbolCircle>(width / 2, color);
    case ButtonShape::Rect:
    case ButtonShape::RoundedRect:
        return std::make_shared<SymbolRoundedRect>(width, height, cornerRadius, color);
    case ButtonShape::SmallRect:
    case ButtonShape::SmallRoundedRect:
        return std::make_shared<SymbolSmallRoundedRect>(width, height, cornerRadius, color);
    case ButtonShape::HorizEllipse:
        return std::make_shared<SymbolHorizEllipse>(width, height, color);
    case ButtonShape::RightTriangle:
        return std::make_shared<SymbolRightTriangle>(width, color);
    }
    // Reached by a shape that has no case above.
    return getUnknownCap();
}

}  // namespace Vorn::UI
