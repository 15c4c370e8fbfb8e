#include "vorn/client/widgets/text_entry_menu_item.h"

#include "vorn/media/text/font_manager.h"

namespace Vorn {

TextEntryMenuItem::TextEntryMenuItem(std::string prompt, std::string value, std::string placeholder, std::string help,
                                     U32 maxLength, InputCode key1, InputCode key2)
    : ValueMenuItem(std::move(prompt), std::move(help), key1, key2), mPlaceholder(std::move(placeholder)),
      mEditor(maxLength, std::move(value))
{}

std::string TextEntryMenuItem::getValueDisplayText() const
{
    return mEditor.isEmpty() ? mPlaceholder : mEditor.getVisibleText();
}

bool TextEntryMenuItem::handleKey(InputCode code)
{
    const bool used = mEditor.handleKey(code);
    reportChange();
    return used;
}

void TextEntryMenuItem::handleTextInput(char character)
{
    if (!character)
        return;
    mEditor.addChar(character);
    reportChange();
}

void TextEntryMenuItem::reportChange() const
{
    if (mChangeCallback)
        mChangeCallback(mEditor.getString());
}

void TextEntryMenuItem::render(S32 x, S32 y, S32 textSize, bool isSelected) const
{
    const Color& textColor = isSelected ? Colors::Red : Colors::Cyan;
    const S32 valueX = renderPair(x, y, textSize, getColor(isSelected), mEditor.isEmpty() ? Colors::Gray40 : textColor);
    if (isSelected)
        renderCursor(valueX, y, textSize);
}

void TextEntryMenuItem::renderCursor(S32 valueX, S32 y, S32 textSize) const
{
    const FontContextScope font(InputContext);
    mEditor.drawCursor(valueX, y, textSize);
}

MaskedTextEntryMenuItem::MaskedTextEntryMenuItem(std::string prompt, std::string value, std::string placeholder,
                                                 std::string help, U32 maxLength, InputCode key1, InputCode key2)
    : TextEntryMenuItem(std::move(prompt), std::move(value), std::move(placeholder), std::move(help), maxLength, key1,
                        key2)
{
    setSecret(true);
}

SimpleTextEntryMenuItem::SimpleTextEntryMenuItem(std::string prompt, U32 maxLength, Callback callback)
    : TextEntryMenuItem(std::move(prompt), "", "", "", maxLength)
{
    mCallback = std::move(callback);
}

bool SimpleTextEntryMenuItem::handleKey(InputCode code)
{
    if (code == InputCode::Enter) {
        if (mCallback && !mHasError)
            mCallback();
        return true;
    }

    const bool used = getEditor()->handleKey(code);
    if (used)
        reportChange();
    return used;
}

void SimpleTextEntryMenuItem::render(S32 x, S32 y, S32 textSize, bool) const
{
    renderCursor(renderPair(x, y, textSize, getColor(false), Colors::Cyan), y, textSize);
}

}  // namespace Vorn
