// Pictures of every font and symbol, for a person to look at.

#include "support/core/installation.h"
#include "support/media/canvas_test.h"
#include "support/media/shipped_fonts.h"
#include "vorn/core/config/game_settings.h"
#include "vorn/media/gfx/draw_text.h"
#include "vorn/media/gfx/gl_utils.h"
#include "vorn/media/input/joystick.h"
#include "vorn/media/input/joystick_render.h"
#include "vorn/media/text/font_manager.h"
#include "vorn/media/text/symbol_string.h"

namespace Vorn::Test {
namespace {

using namespace UI;

// Size of the picture in pixels, and the limit against which saveSheet checks for clipping.
constexpr S32 SheetWidth = 1600;
constexpr S32 SheetHeight = 1200;

class TextContactSheet : public CanvasTest
{
protected:
    // The base class comes first and provides the window, so fonts are loaded and smoothing is set
    // only after it exists.
    TextContactSheet() : CanvasTest(SheetWidth, SheetHeight)
    {
        loadShippedFonts();
        window.smoothLines();
    }

    void saveSheet(const std::string& name, const std::function<void()>& drawing)
    {
        // The drawings change the current font freely, and this scope puts the font state back
        // afterwards.
        FontContextScope restore(MenuContext);
        const Picture picture = draw(drawing);
        // Saved before the check, so that a sheet that fails can still be looked at.
        picture.save(name);

        const Rect lit = picture.litBounds();
        // A margin of one pixel must stay dark on each side. Drawing that runs off the sheet
        // lights its edge and fails, and so does an empty picture.
        EXPECT_TRUE(lit.min.x > 0 && lit.min.y > 0 && lit.max.x < SheetWidth - 1 && lit.max.y < SheetHeight - 1)
            << "The sheet is empty or clipped";
    }
};

// Parses each line of markup into symbols and renders them, 28 units apart. The second sample has
// the awkward cases: a bracket as a key name, a tab stop and a name that means nothing.
void drawMarkupSamples(F32 y)
{
    const InputCodeManager bindings;
    for (const char* markup : {
             "Move with [[MOVEMENT]] or [[Up Arrow]][[Down Arrow]][[Left Arrow]][[Right Arrow]], fire with [[Fire]]",
             "[[BULLET]] Undo [[UndoAction]][[TAB_STOP:250]]Redo [[RedoAction]] [[]]] [[Button 12]] [[oops]]",
             "Zones: [[LOADOUT_ICON]] loadout [[GOAL_ICON]] goal [[NEXUS_ICON]] Nexus, waiting [[SPINNER]]",
         }) {
        SymbolList symbols;
        SymbolString::symbolParse(&bindings, markup, symbols, HelpContext, 18, false, &Colors::Green, &Colors::White);
        SymbolString(symbols).renderAligned(10, y, AlignmentLeft);
        y += 28;
    }
}

/// Each button twice: as the helper menus draw it, and as rich text does.
void drawPreset(U32 preset, F32 y)
{
    // SymbolString::getSymbol takes no preset number and so depends on the selected one, whereas
    // the helper drawing is given the number directly. Both rows must show the same preset.
    Joystick::setSelectedPresetIndex(preset);
    setGLColor(Colors::Gray70);
    drawString(10, y, 12, Joystick::getSelectedPreset().name);

    F32 x = 200;
    // This counts through the codes from Button1 to ButtonStart, so they must stay consecutive.
    // The step in x is part of the loop header and also happens for a button the preset lacks,
    // which keeps the columns aligned between presets.
    for (InputCode code = InputCode::Button1; code <= InputCode::ButtonStart; code = code + 1, x += 38)
        if (JoystickRender::renderControllerButton(x, y, preset, code))
            SymbolString::getSymbol(code)->render(x, y + 38);
}

TEST_F(TextContactSheet, StrokeFonts)
{
    saveSheet("stroke_fonts", [] {
        constexpr S32 Columns = 16;
        F32 top = 0;
        for (const FontId font : {FontRoman, FontDisplayLight, FontDisplayMedium}) {
            FontManager::setFont(font);
            const F32 size = font == FontRoman ? 44 : 72;
            // The 96 characters from the blank onward fill 6 rows of 16. For i = 33, the letter A,
            // the column is 1 and the row 33 / 16 = 2, so it lands at x = 158 and y = top + 184.
            // Six rows take 372 units, which fits the step of 390 between fonts.
            for (S32 i = 0; i < 96; i++)
                drawStringc(60 + i % Columns * 98, top + 60 + i / Columns * 62, size, std::string(1, char(' ' + i)));
            top += 390;
        }
    });
}

TEST_F(TextContactSheet, RunningText)
{
    saveSheet("running_text", [] {
        F32 y = 10;
        for (S32 id = 0; id < FontCount; id++) {
            FontManager::setFont(static_cast<FontId>(id));
            const bool icons = static_cast<FontId>(id) == FontIcons;
            // Each font takes 106 units for its four sizes and 32 for the gaps, 138 in all, so
            // eight fonts fit on the sheet and a ninth would be clipped.
            for (const F32 size : {12, 18, 30, 46}) {
                drawString(20, y, size, icons ? "\xEF\x80\x8B" : "Quick ships fill the Nexus: \"Win\" by 10-0 (100%)!");
                y += size + 8;
            }
        }
    });
}

TEST_F(TextContactSheet, Symbols)
{
    GameSettings settings;
    settings.getFolderManager()->iniDir = installedPath("");
    // The presets must be loaded before the drawing runs, because it loops over them.
    Joystick::loadPresets(&settings);

    saveSheet("symbols", [] {
        // Everything below is drawn at twice its size, so the coordinates cover only 800 by 600
        // units.
        MatrixScope zoom({0, 0}, 2);
        // A preset takes 52 units. The eighth starts at 464 with its second row at 502, and a
        // ninth would run into the shapes at 550.
        for (S32 preset = 0; preset < Joystick::presets.size(); preset++)
            drawPreset(preset, 100 + preset * 52);
        drawMarkupSamples(25);

        // RightTriangle has to remain the last shape, as one added after it wouldn't appear on the
        // sheet.
        for (S32 shape = 0; shape <= static_cast<S32>(ButtonShape::RightTriangle); shape++)
            SymbolString::getControllerButtonSymbol(static_cast<ButtonShape>(shape), "10", &Colors::PaleBlue)
                ->render(200 + shape * 38, 550);
        JoystickRender::renderControllerButton(520, 534, 0, InputCode::DPadUp, &Colors::Cyan);
        JoystickRender::renderDPad({90, 538}, 25, true, false, false, true, "D-pad", "(hat)");
    });
}

}  // namespace
}  // namespace Vorn::Test
