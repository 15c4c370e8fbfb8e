/*
 * Carries key bindings between the settings file and an InputCodeManager. Game bindings are single
 * input codes stored by name, with one section for each input mode. Editor and special bindings
 * are key strings, which are normalized and checked while loading. Loading uses the built-in
 * default where the file has no entry. Writing replaces the game bindings, but only adds editor
 * and special bindings that are absent.
 */
#include "vorn/core/config/key_binding_sections.h"

#include "qor/base/log.h"
#include "vorn/core/config/ini_file.h"
#include "vorn/core/config/input_code_manager.h"

namespace Vorn {

namespace {

struct GameSection
{
    const char* name;
    InputMode mode;
};

// Loading and writing both walk this table, which keeps the section names and modes in step.
constexpr GameSection GameSections[] = {
    {"KeyboardKeyBindings", InputMode::Keyboard},
    {"JoystickKeyBindings", InputMode::Joystick},
};
constexpr const char* EditorSection = "EditorKeyBindings";
constexpr const char* SpecialSection = "SpecialKeyBindings";

// The default travels as a name, because the file stores names. A name that belongs to no code
// gives InputCode::Unknown and not the default, which leaves the action unbound.
InputCode getInputCodeFromIni(const IniFile* ini, const char* section, const char* key, InputCode defaultCode)
{
    const char* defaultName = InputCodeManager::inputCodeToString(defaultCode);
    return InputCodeManager::stringToInputCode(ini->getValue(section, key, defaultName));
}

std::string loadBindingString(IniFile* ini, const char* section, const char* key, const char* defaultKeys)
{
    // Kept beside the normalized text, which is empty after a failure and so could not show the
    // user what was wrong.
    const std::string written = ini->getValue(section, key, defaultKeys);
    const std::string normalized = InputCodeManager::normalizeInputString(written);
    if (!InputCodeManager::isValidInputString(normalized)) {
        Qor::logMessage(Qor::LogConfigurationError, "Invalid key binding in INI section [%s]: %s=%s", section, key,
                        written.c_str());
        // The file is left alone here, so the faulty entry stays in place for the user to correct
        // while the default is in force.
        return defaultKeys;
    }

    // Brings the file to the canonical spelling: "shift+ctrl+z" is replaced by "Ctrl+Shift+Z". An
    // entry that is already canonical is not touched.
    if (normalized != written)
        ini->setValue(section, key, normalized);
    return normalized;
}

// Sets every binding of the mode, including those that still have their default, and overwrites
// what the section held.
void writeBindingSet(IniFile* ini, const InputCodeManager* manager, const char* section, InputMode mode)
{
    for (U32 i = 0; i < BindingSet::Count; i++) {
        const auto binding = static_cast<BindingName>(i);
        const char* codeName = InputCodeManager::inputCodeToString(manager->getBinding(binding, mode));
        ini->setValue(section, BindingSet::getName(binding), codeName);
    }
}

/// No screen changes these bindings, so what the user wrote stays, even when it is invalid and needs correcting.
void addIfMissing(IniFile* ini, const char* section, const char* key, const std::string& keyString)
{
    if (!ini->hasKey(section, key))
        ini->setValue(section, key, keyString);
}

// After an invalid entry the manager holds the default while the file holds the user's text, so
// writing without the check for an existing key would lose that text.
void writeEditorKeyBindings(IniFile* ini, const InputCodeManager* manager, const char* section)
{
    for (U32 i = 0; i < EditorBindingSet::Count; i++) {
        const auto binding = static_cast<EditorBindingName>(i);
        addIfMissing(ini, section, EditorBindingSet::getName(binding), manager->getEditorBinding(binding));
    }
}

void writeSpecialKeyBindings(IniFile* ini, const InputCodeManager* manager, const char* section)
{
    for (U32 i = 0; i < SpecialBindingSet::Count; i++) {
        const auto binding = static_cast<SpecialBindingName>(i);
        addIfMissing(ini, section, SpecialBindingSet::getName(binding), manager->getSpecialBinding(binding));
    }
}

}  // namespace

// The file is only read here: unlike key strings, code names are not written back in canonical
// spelling.
void loadKeyBindings(const IniFile* ini, InputCodeManager* inputCodeManager)
{
    for (const auto& [section, mode] : GameSections) {
        for (U32 i = 0; i < BindingSet::Count; i++) {
            const auto binding = static_cast<BindingName>(i);
            const InputCode code =
                getInputCodeFromIni(ini, section, BindingSet::getName(binding), BindingSet::getDefault(binding, mode));
            // Naming the mode lets both sets be filled without switching the player's current
            // input mode. Each call also refreshes the manager's decision on keeping keypad codes.
            inputCodeManager->setBinding(binding, mode, code);
        }
    }
}

// The file can't be const, since loadBindingString() may rewrite an entry.
void loadEditorKeyBindings(IniFile* ini, InputCodeManager* inputCodeManager)
{
    for (U32 i = 0; i < EditorBindingSet::Count; i++) {
        const auto binding = static_cast<EditorBindingName>(i);
        const std::string keyString = loadBindingString(ini, EditorSection, EditorBindingSet::getName(binding),
                                                        EditorBindingSet::getDefault(binding));
        inputCodeManager->setEditorBinding(binding, keyString);
    }
}

void loadSpecialKeyBindings(IniFile* ini, InputCodeManager* inputCodeManager)
{
    for (U32 i = 0; i < SpecialBindingSet::Count; i++) {
        const auto binding = static_cast<SpecialBindingName>(i);
        const std::string keyString = loadBindingString(ini, SpecialSection, SpecialBindingSet::getName(binding),
                                                        SpecialBindingSet::getDefault(binding));
        inputCodeManager->setSpecialBinding(binding, keyString);
    }
}

// Load the bindings before calling this: the game sections take over whatever the manager holds,
// and the player's own choices would otherwise be replaced.
void writeKeyBindings(IniFile* ini, const InputCodeManager* inputCodeManager)
{
    for (const auto& [section, mode] : GameSections)
        writeBindingSet(ini, inputCodeManager, section, mode);
    writeEditorKeyBindings(ini, inputCodeManager, EditorSection);
    writeSpecialKeyBindings(ini, inputCodeManager, SpecialSection);
}

}  // namespace Vorn
