#pragma once

#include "vorn/core/base/types.h"

#include <string>
#include <string_view>

namespace Vorn {

/// A typed line, taken apart. Word 0 is the command itself, without its slash. Double quotes hold a word together.
class CommandLine
{
public:
    explicit CommandLine(std::string_view line);

    const Vector<std::string>& getWords() const { return mWords; }
    bool has(S32 index) const { return index < mWords.size(); }
    /// Empty for a word that the line does not have.
    const std::string& operator[](S32 index) const;
    /// The words from that one on, joined by single blanks.
    std::string joinFrom(S32 index) const;

    /// Where the word begins in the line, counting its opening quote or slash. The line's end for a missing word.
    size_t findWordStart(S32 index) const;
    /// The line from that word on, with the spacing and the quotes as they were typed.
    std::string getTextFrom(S32 index) const { return mText.substr(findWordStart(index)); }
    /// Whether a character typed next would begin another word.
    bool isBetweenWords() const;

private:
    std::string mText;
    Vector<std::string> mWords;
};

}  // namespace Vorn
