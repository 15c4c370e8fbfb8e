/*
 * Fills a message in one pass from left to right, adding a whole text or one plain character at a
 * time, so a percent sign inside a filled-in text is not expanded again.
 */
#include "vorn/game/protocol/message_template.h"
#include "qor/base/text_cut.h"

#include "vorn/core/base/string_utils.h"

namespace Vorn {
namespace {

constexpr size_t PlaceholderLength = 3;
constexpr size_t MaxMessageLength = 255;

bool startsWithPlaceholder(std::string_view text, const MessageArguments& arguments)
{
    return text.size() >= PlaceholderLength && text[0] == '%' && arguments.contains(text[1]) && isDigit(text[2]);
}

}  // namespace

std::string fillMessageTemplate(std::string_view format, const MessageArguments& arguments)
{
    std::string message;
    while (!format.empty() && message.size() < MaxMessageLength) {
        if (startsWithPlaceholder(format, arguments)) {
            const Vector<std::string>& texts = arguments.at(format[1]);
            // With two texts under the letter e, %e1 adds the second and %e2 adds nothing, yet
            // both are consumed.
            if (const S32 index = format[2] - '0'; texts.isValidIndex(index))
                message += texts[index];
            format.remove_prefix(PlaceholderLength);
        } else {
            message += format.front();
            format.remove_prefix(1);
        }
    }
    // The loop tests the length only before it appends: 250 bytes and a text of 20 arrive here as
    // 270.
    return std::string(Qor::cutAtCharacter(message, MaxMessageLength));
}

}  // namespace Vorn
