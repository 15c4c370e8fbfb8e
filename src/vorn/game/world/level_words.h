#pragma once

#include "vorn/core/base/string_utils.h"

namespace Vorn {

/// The words of an object's level line, sorted into options, which start with a letter and may stand anywhere, and
/// the numbers around them. It points into the line that it was made from.
struct LevelWords
{
    LevelWords(S32 argc, const char** argv, S32 maxNumbers = S32Max)
    {
        for (S32 i = 0; i < argc; ++i) {
            if (isAlpha(argv[i][0]))
                options.push_back(argv[i]);
            else if (numbers.size() < maxNumbers)
                numbers.push_back(argv[i]);
        }
    }

    Vector<std::string_view> options;
    Vector<const char*> numbers;
};

}  // namespace Vorn
