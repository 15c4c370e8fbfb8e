/*
 * Walks the input codes from Button1 to ButtonStart, so the symbols stand in the order of the
 * codes, and a code that the preset lacks adds neither a symbol nor a gap.
 */
#include "vorn/client/widgets/controller_button_row.h"

#include "vorn/media/input/joystick.h"

namespace Vorn::UI {

SymbolString makeControllerButtonRow()
{
    constexpr S32 ButtonGap = 8;

    SymbolList symbols;
    for (InputCode code = InputCode::Button1; code <= InputCode::ButtonStart; code = code + 1) {
        if (!Joystick::findButton(Joystick::selectedPresetIndex, code))
            continue;

        symbols.push_back(SymbolString::getSymbol(code));
        if (code != InputCode::ButtonStart)
            symbols.push_back(getSymbolBlank(ButtonGap, -1));
    }
    return SymbolString(std::move(symbols));
}

}  // namespace Vorn::UI
