#pragma once

#include "vorn/client/widgets/menu_item.h"

namespace Vorn {

/// A row that holds one of a list of texts. Typing a letter jumps to the next option that starts with it.
class ToggleMenuItem : public ValueMenuItem
{
public:
    /// Told the option's index after every step, even one that stopped at an end of the list.
    using ChangeCallback = std::function<void(S32 index)>;

    ToggleMenuItem(std::string prompt, Vector<std::string> options, S32 currentIndex, bool wrap,
                   ChangeCallback callback = {}, std::string help = "", InputCode key1 = NoShortcut,
                   InputCode key2 = NoShortcut);

    const Vector<std::string>& getOptions() const { return mOptions; }
    void setOptions(Vector<std::string> options) { mOptions = std::move(options); }
    S32 getOptionIndex() const { return mOptionIndex; }
    void setOptionIndex(S32 index) { mOptionIndex = index; }
    std::string getCurrentOptionText() const;
    void setChangeCallback(ChangeCallback callback) { mChangeCallback = std::move(callback); }

    std::string getPrompt() const override { return getCurrentOptionText(); }
    std::string getValueDisplayText() const override { return getCurrentOptionText(); }
    const char* getSpecialEditingInstructions() const override;

    bool handleKey(InputCode code) override;
    void handleTextInput(char character) override;

private:
    void step(S32 direction);
    void choose(S32 index);

    Vector<std::string> mOptions;
    ChangeCallback mChangeCallback;
    S32 mOptionIndex;
    bool mWraps;
};

/// A switch. Its integer value is 0 or 1, and its stored form "no" or "yes".
class YesNoMenuItem : public ToggleMenuItem
{
public:
    YesNoMenuItem(std::string prompt, bool currentValue, std::string help = "", InputCode key1 = NoShortcut,
                  InputCode key2 = NoShortcut);

    S32 getIntValue() const override { return getOptionIndex(); }
    void setIntValue(S32 value) override { setOptionIndex(value != 0); }
    std::string getValue() const override { return getOptionIndex() ? "yes" : "no"; }
    void setValue(const std::string& value) override { setOptionIndex(value == "yes"); }
};

}  // namespace Vorn
