/*
 * Edits a number in a menu row by keys, mouse buttons and wheel. Steps go through setClamped,
 * which applies both limits, while typed digits go through setTyped, which applies the maximum
 * alone, so that a number can be built up through values below the minimum. The time rows hold
 * seconds and override how digits, units and stored text are handled, but leave the stepping to
 * the base class.
 */
#include "vorn/client/widgets/counter_menu_item.h"

#include "vorn/core/base/math_utils.h"
#include "vorn/core/base/string_utils.h"
#include "vorn/core/config/input_code_manager.h"

namespace Vorn {
namespace {

constexpr S32 SecondsPerMinute = 60;
constexpr S32 RoundSeconds = 5;
constexpr S32 StoredMinuteDecimals = 3;

}  // namespace

CounterMenuItem::CounterMenuItem(std::string prompt, S32 value, S32 step, S32 minValue, S32 maxValue, std::string units,
                                 std::string minValueText, std::string help, InputCode key1, InputCode key2)
    : ValueMenuItem(std::move(prompt), std::move(help), key1, key2), mStep(step), mMinValue(minValue),
      mMaxValue(maxValue), mUnits(std::move(units)), mMinValueText(std::move(minValueText))
{
    setClamped(value);
}

void CounterMenuItem::setClamped(S64 value)
{
    // Not std::clamp: a script can give a maximum below the minimum.
    if (value < mMinValue)
        mValue = mMinValue;
    else
        setTyped(value);
}

void CounterMenuItem::setTyped(S64 value)
{
    // S32Min is never above the maximum, as std::clamp requires, and the result fits the cast.
    mValue = static_cast<S32>(std::clamp<S64>(value, S32Min, mMaxValue));
}

void CounterMenuItem::setValue(const std::string& value)
{
    setClamped(stringToInt(value));
}

std::string CounterMenuItem::getPrompt() const
{
    return intToString(mValue);
}

std::string CounterMenuItem::getValueDisplayText() const
{
    // A typed value below the minimum still shows as a number.
    if (mValue == mMinValue && !mMinValueText.empty())
        return mMinValueText;
    return formatValue() + " " + getUnits();
}

const char* CounterMenuItem::getSpecialEditingInstructions() const
{
    return "Use [<-] and [->] keys or mouse wheel to change value. Hold [Shift] for bigger change.";
}

bool CounterMenuItem::handleKey(InputCode code)
{
    using enum InputCode;
    const bool up = code == Right || code == MouseLeft || code == MouseWheelUp;
    if (up || code == Left || code == MouseRight || code == MouseWheelDown) {
        step(up ? 1 : -1);
        return true;
    }

    if (code == Backspace || code == KeypadPeriod)
        dropLastDigit();
    else if (isBetween(code, Digit0, Digit9))
        appendDigit(code - Digit0);
    else if (isBetween(code, Keypad0, Keypad9))
        appendDigit(code - Keypad0);
    return false;
}

void CounterMenuItem::step(S32 direction)
{
    const bool big = InputCodeManager::checkModifier(InputCode::Shift);
    // The sum is taken in 64 bits, so a step near the end of the S32 range is clamped and does not
    // overflow.
    setClamped(mValue + static_cast<S64>(mStep) * direction * (big ? getShiftStepCount() : 1));
    if (big)
        alignAfterShiftStep();
}

void CounterMenuItem::appendDigit(S32 digit)
{
    setTyped(static_cast<S64>(mValue) * 10 + digit);
}

TimeCounterMenuItem::TimeCounterMenuItem(std::string prompt, S32 value, S32 maxValue, std::string zeroMsg,
                                         std::string help, S32 step, InputCode key1, InputCode key2)
    : CounterMenuItem(std::move(prompt), value, step, 0, maxValue, "", std::move(zeroMsg), std::move(help), key1, key2)
{}

std::string TimeCounterMenuItem::getValue() const
{
    return floatToString(static_cast<F32>(mValue) / SecondsPerMinute, StoredMinuteDecimals);
}

void TimeCounterMenuItem::setValue(const std::string& value)
{
    // Three decimals of a minute can be 0.03 s off, which the rounding removes: 100 s is stored as
    // 1.667 and read as 100.02, and (100.02 + 2.5) / 5 truncates to 20, which gives 100 again.
    const F64 seconds = stringToDouble(value) * SecondsPerMinute;
    mValue = saturatingCast<S32>(std::trunc((seconds + RoundSeconds / 2.0) / RoundSeconds) * RoundSeconds);
}

std::string TimeCounterMenuItem::getUnits() const
{
    return mValue >= SecondsPerMinute ? "mins" : "secs";
}

std::string TimeCounterMenuItem::formatValue() const
{
    // The same limit as in getUnits, so that 59 shows as "59 secs" and 60 as "1:00 mins".
    if (mValue < SecondsPerMinute)
        return intToString(mValue);
    return formatString("%d:%02d", mValue / SecondsPerMinute, mValue % SecondsPerMinute);
}

bool TimeCounterMenuItem::handleKey(InputCode code)
{
    // The other three keys switch typing between minutes and seconds, and do not reach the base
    // class.
    if (code != InputCode::Semicolon && code != InputCode::Enter && code != InputCode::KeypadEnter)
        return CounterMenuItem::handleKey(code);

    mTypingSeconds = !mTypingSeconds;
    return true;
}

void TimeCounterMenuItem::dropLastDigit()
{
    // 12:34 becomes 1:34 while minutes are typed, and 12:03 while seconds are.
    S32 minutes = mValue / SecondsPerMinute;
    S32 seconds = mValue % SecondsPerMinute;
    (mTypingSeconds ? seconds : minutes) /= 10;
    mValue = minutes * SecondsPerMinute + seconds;
}

void TimeCounterMenuItem::appendDigit(S32 digit)
{
    // In 64 bits, since a further digit can take the total past S32 before setTyped limits it.
    // Seconds stay below 60: a 9 after 0:05 gives 0:59, but a 3 after 0:06 would give 63, so the
    // seconds start over at 3.
    S64 minutes = mValue / SecondsPerMinute;
    S64 seconds = mValue % SecondsPerMinute;
    if (!mTypingSeconds)
        minutes = minutes * 10 + digit;
    else if (seconds * 10 + digit < SecondsPerMinute)
        seconds = seconds * 10 + digit;
    else
        seconds = digit;
    setTyped(minutes * SecondsPerMinute + seconds);
}

TimeCounterMenuItemSeconds::TimeCounterMenuItemSeconds(std::string prompt, S32 value, S32 maxValue, std::string zeroMsg,
                                                       std::string help, InputCode key1, InputCode key2)
    : TimeCounterMenuItem(std::move(prompt), value, maxValue, std::move(zeroMsg), std::move(help), 1, key1, key2)
{}

void TimeCounterMenuItemSeconds::setValue(const std::string& value)
{
    mValue = stringToInt(value);
}

S32 TimeCounterMenuItemSeconds::getShiftStepCount() const
{
    return RoundSeconds;
}

void TimeCounterMenuItemSeconds::alignAfterShiftStep()
{
    // Runs after the clamping and moves to a multiple of five: 7 steps up to 12 and settles at 10,
    // or down to 2 and settles at 0.
    mValue -= mValue % RoundSeconds;
}

}  // namespace Vorn
