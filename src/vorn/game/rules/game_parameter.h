#pragma once

#include "vorn/core/base/types.h"

#include <string>
#include <string_view>

namespace Vorn {

/// One rule of a level that its designer can edit, with its current value. The editor makes a menu row of each.
struct GameParameter
{
    enum class Kind
    {
        Text,
        Counter,
        Time,     ///< A counter of seconds, shown as minutes and seconds.
        Seconds,  ///< A counter of seconds, shown as such.
        YesNo,
    };

    static constexpr S32 MaxSeconds = 60000;

    std::string key = {};
    Kind kind = Kind::Counter;
    std::string prompt = {};
    std::string text = {};  ///< The value of a text.
    S32 value = 0;          ///< The value of every other kind; 1 is yes.
    S32 min = 0;
    S32 max = 0;  ///< Of a text, its greatest length.
    S32 step = 1;
    std::string units = {};
    std::string minText = {};  ///< If not empty, stands in for the lowest value or the empty text.
    std::string help = {};
};

/// The position of the parameter with that key, which must be among them.
S32 findGameParameter(const Vector<GameParameter>& parameters, std::string_view key);

}  // namespace Vorn
