#include "vorn/client/commands/command_line.h"

#include "vorn/core/base/string_utils.h"

namespace Vorn {

CommandLine::CommandLine(std::string_view line) : mText(line), mWords(parseCommandWords(line)) {}

const std::string& CommandLine::operator[](S32 index) const
{
    static const std::string missing;
    return has(index) ? mWords[index] : missing;
}

std::string CommandLine::joinFrom(S32 index) const
{
    return concatenateWords(mWords, index);
}

size_t CommandLine::findWordStart(S32 index) const
{
    // Lines are short, and asking the parser keeps the rules of quoting in one place.
    size_t start = 0;
    while (start < mText.size() && parseQuotedWords(std::string_view(mText).substr(0, start + 1)).size() <= index)
        ++start;
    return start;
}

bool CommandLine::isBetweenWords() const
{
    return mWords.empty() || (mText.ends_with(' ') && countCharInString(mText, '"') % 2 == 0);
}

}  // namespace Vorn
