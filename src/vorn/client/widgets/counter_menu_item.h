#pragma once

#include "vorn/client/widgets/menu_item.h"

namespace Vorn {

/// A row that holds a whole number, which is stepped or typed. While it is typed it can lie below its minimum.
class CounterMenuItem : public ValueMenuItem
{
public:
    /// `minValueText`, unless it is empty, is shown in place of the minimum.
    CounterMenuItem(std::string prompt, S32 value, S32 step, S32 minValue, S32 maxValue, std::string units = "",
                    std::string minValueText = "", std::string help = "", InputCode key1 = NoShortcut,
                    InputCode key2 = NoShortcut);

    S32 getIntValue() const override { return mValue; }
    /// Clamps the value.
    void setIntValue(S32 value) override { setClamped(value); }
    void setValue(const std::string& value) override;
    std::string getPrompt() const override;

    virtual std::string getUnits() const { return mUnits; }
    std::string getValueDisplayText() const override;
    const char* getSpecialEditingInstructions() const override;

    bool handleKey(InputCode code) override;

protected:
    /// How many steps one press makes while Shift is held.
    virtual S32 getShiftStepCount() const { return 10; }
    virtual void alignAfterShiftStep() {}
    virtual void dropLastDigit() { mValue /= 10; }
    virtual void appendDigit(S32 digit);
    /// The number as it stands before the units.
    virtual std::string formatValue() const { return getPrompt(); }

    /// Applies the maximum only, as typing does.
    void setTyped(S64 value);

    S32 mValue = 0;

private:
    void step(S32 direction);
    void setClamped(S64 value);

    S32 mStep;
    S32 mMinValue;
    S32 mMaxValue;
    std::string mUnits;
    std::string mMinValueText;
};

/// A duration in seconds, shown and typed as minutes and seconds, and stored as minutes.
class TimeCounterMenuItem : public CounterMenuItem
{
public:
    TimeCounterMenuItem(std::string prompt, S32 value, S32 maxValue, std::string zeroMsg, std::string help, S32 step,
                        InputCode key1 = NoShortcut, InputCode key2 = NoShortcut);

    std::string getValue() const override;
    /// Rounds to five seconds.
    void setValue(const std::string& value) override;
    std::string getUnits() const override;

    bool handleKey(InputCode code) override;

protected:
    S32 getShiftStepCount() const override { return 12; }
    void dropLastDigit() override;
    void appendDigit(S32 digit) override;
    std::string formatValue() const override;

private:
    bool mTypingSeconds = false;
};

/// A duration that steps by the second and is stored as seconds.
class TimeCounterMenuItemSeconds : public TimeCounterMenuItem
{
public:
    TimeCounterMenuItemSeconds(std::string prompt, S32 value, S32 maxValue, std::string zeroMsg, std::string help,
                               InputCode key1 = NoShortcut, InputCode key2 = NoShortcut);

    std::string getValue() const override { return getPrompt(); }
    void setValue(const std::string& value) override;

protected:
    S32 getShiftStepCount() const override;
    void alignAfterShiftStep() override;
};

}  // namespace Vorn
