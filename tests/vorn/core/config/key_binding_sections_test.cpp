/*
 * Checks how key bindings travel from INI text into an InputCodeManager and back. Game bindings
 * are held as codes for each input mode, editor and special ones as normalised strings, and the
 * two kinds treat bad text differently. Each test calls loadAndSave once and then looks at the
 * manager, the rewritten INI and the log.
 */
#include "vorn/core/config/key_binding_sections.h"

#include "support/qor/log_capture.h"
#include "vorn/core/config/ini_file.h"
#include "vorn/core/config/input_code_manager.h"

#include <gtest/gtest.h>

namespace Vorn {
namespace {

class KeyBindingSectionsTest : public testing::Test
{
protected:
    // Loads all three kinds before writing, so what is written is the manager's state, with
    // defaults wherever the text was silent.
    void loadAndSave(std::string_view text)
    {
        ini.parse(text);
        loadKeyBindings(&ini, &manager);
        loadEditorKeyBindings(&ini, &manager);
        loadSpecialKeyBindings(&ini, &manager);
        writeKeyBindings(&ini, &manager);
    }

    IniFile ini;
    InputCodeManager manager;
    Vorn::Test::LogCapture log{Qor::LogConfigurationError};
};

TEST_F(KeyBindingSectionsTest, AnEmptyFileGetsTheDefaultsOfBothModes)
{
    loadAndSave("");

    EXPECT_EQ(manager.getBindingByName("shipup"), InputCode::W);
    // Changes which set of game bindings the manager answers from; the keyboard set was the active
    // one until here.
    manager.setInputMode(InputMode::Joystick);
    EXPECT_EQ(manager.getBindingByName("shipup"), InputCode::Up);
    // "Shoot" is no binding name, which gives Unknown instead of an error.
    EXPECT_EQ(manager.getBindingByName("Shoot"), InputCode::Unknown);

    EXPECT_EQ(ini.getValue("JoystickKeyBindings", "SaveLoadoutPreset3"), "Ctrl+3");
    EXPECT_EQ(ini.getKeyCount("KeyboardKeyBindings"), 34);
    EXPECT_EQ(ini.getKeyCount("EditorKeyBindings"), 37);
    EXPECT_TRUE(ini.toText().ends_with("[SpecialKeyBindings]\nScreenshot_1=PrntScrn\nScreenshot_2=Ctrl+Q\n\n"));
    EXPECT_EQ(log.text(), "");
}

TEST_F(KeyBindingSectionsTest, GameBindingsAreRespelledOrSilentlyUnbound)
{
    loadAndSave("[KeyboardKeyBindings]\nShipUp=right-MOUSE\nFire=Mouse 4\n");

    EXPECT_EQ(manager.getBinding(BindingName::ShipUp), InputCode::MouseRight);
    EXPECT_EQ(manager.getBinding(BindingName::Fire), InputCode::Unknown);
    EXPECT_EQ(ini.getValue("KeyboardKeyBindings", "ShipUp"), "Right-mouse");
    // The key exists with an empty value, as the unused default "absent" shows. The action thus
    // stays unbound at the next start and does not return to its default.
    EXPECT_EQ(ini.getValue("KeyboardKeyBindings", "Fire", "absent"), "");
    EXPECT_EQ(log.text(), "");
}

TEST_F(KeyBindingSectionsTest, AnInvalidKeyStringIsReportedAndLeftForTheUserToCorrect)
{
    loadAndSave("[EditorKeyBindings]\nUndoAction=shift+ctrl+u\nSaveLevel=Ctrl+\n"
                "[SpecialKeyBindings]\nScreenshot_2=Ctrl\n");

    EXPECT_EQ(manager.getEditorBinding(EditorBindingName::UndoAction), "Ctrl+Shift+U");
    // The default works for this run, while the file keeps the faulty text so that the user can
    // find and correct it.
    EXPECT_EQ(manager.getEditorBinding(EditorBindingName::SaveLevel), "Ctrl+S");
    EXPECT_EQ(manager.getSpecialBinding(SpecialBindingName::Screenshot_2), "Ctrl+Q");
    EXPECT_EQ(ini.getValue("EditorKeyBindings", "UndoAction"), "Ctrl+Shift+U");
    EXPECT_EQ(ini.getValue("EditorKeyBindings", "SaveLevel"), "Ctrl+");
    EXPECT_EQ(log.text(), "Invalid key binding in INI section [EditorKeyBindings]: SaveLevel=Ctrl+\n"
                          "Invalid key binding in INI section [SpecialKeyBindings]: Screenshot_2=Ctrl\n");
}

}  // namespace
}  // namespace Vorn
