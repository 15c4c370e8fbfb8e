/// The four sections of the settings file that hold key bindings: keyboard, joystick, editor and special keys.
#pragma once

namespace Vorn {

class IniFile;
class InputCodeManager;

/// Reads the game bindings of both input modes. A value that names no key leaves its action unbound.
void loadKeyBindings(const IniFile* ini, InputCodeManager* inputCodeManager);

/// These two respell a valid value in the file object; an invalid one is logged, kept there, and its default used.
void loadEditorKeyBindings(IniFile* ini, InputCodeManager* inputCodeManager);
void loadSpecialKeyBindings(IniFile* ini, InputCodeManager* inputCodeManager);

/// Stores every game binding, and those editor and special bindings that the file does not have yet.
void writeKeyBindings(IniFile* ini, const InputCodeManager* inputCodeManager);

}  // namespace Vorn
