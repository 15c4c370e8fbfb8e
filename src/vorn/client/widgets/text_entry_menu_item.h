#pragma once

#include "vorn/client/widgets/menu_item.h"

namespace Vorn {

/// A row that holds a line of text. It edits whenever it is selected.
class TextEntryMenuItem : public ValueMenuItem
{
public:
    using TextChangeCallback = std::function<void(const std::string& text)>;

    /// The placeholder stands in for an empty text, on the screen and in `getValue`.
    TextEntryMenuItem(std::string prompt, std::string value, std::string placeholder, std::string help, U32 maxLength,
                      InputCode key1 = NoShortcut, InputCode key2 = NoShortcut);

    std::string getValue() const override { return mEditor.isEmpty() ? mPlaceholder : mEditor.getString(); }
    /// The text itself, even when it is empty.
    std::string getPrompt() const override { return mEditor.getString(); }
    void setValue(const std::string& value) override { mEditor.setString(value); }
    std::string getValueDisplayText() const override;

    LineEditor* getEditor() { return &mEditor; }
    void setEditor(LineEditor editor) { mEditor = std::move(editor); }
    void setSecret(bool secret) { mEditor.setMasked(secret); }
    void setFilter(LineEditorFilter filter) { mEditor.setFilter(filter); }
    /// Called after every key and typed character that reaches the row, also one that changes nothing, such as the
    /// Up that moves the menu on to the next row.
    void setChangeCallback(TextChangeCallback callback) { mChangeCallback = std::move(callback); }

    bool hasTextInput() const override { return true; }
    bool handleKey(InputCode code) override;
    void handleTextInput(char character) override;
    void render(S32 x, S32 y, S32 textSize, bool isSelected) const override;

protected:
    void renderCursor(S32 valueX, S32 y, S32 textSize) const;
    void reportChange() const;

private:
    std::string mPlaceholder;
    LineEditor mEditor;
    TextChangeCallback mChangeCallback;
};

/// A row for a password.
class MaskedTextEntryMenuItem : public TextEntryMenuItem
{
public:
    MaskedTextEntryMenuItem(std::string prompt, std::string value, std::string placeholder, std::string help,
                            U32 maxLength, InputCode key1 = NoShortcut, InputCode key2 = NoShortcut);
};

/// The only row of a prompt. Enter runs its callback, unless the text has been marked as wrong. Its change callback
/// hears of the keys that edit the text and of typed characters only.
class SimpleTextEntryMenuItem : public TextEntryMenuItem
{
public:
    SimpleTextEntryMenuItem(std::string prompt, U32 maxLength, Callback callback);

    void setHasError(bool hasError) { mHasError = hasError; }

    bool handleKey(InputCode code) override;
    void render(S32 x, S32 y, S32 textSize, bool isSelected) const override;

private:
    bool mHasError = false;
};

}  // namespace Vorn
