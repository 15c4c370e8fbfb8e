#pragma once

#include "qor/base/string_table.h"
#include "vorn/core/base/types.h"

#include <string>
#include <string_view>

namespace Vorn {

/// A player's name from a peer, made fit to show and to log: cut to length, without outer spaces, and with an X for
/// each unprintable character and double quote. It may come out empty.
std::string cleanPlayerName(std::string_view name);

/// A robot's name from its script, made fit to show and to log with its letters kept: the text without what a
/// terminal or a line of text takes as an order (control characters, line and paragraph separators, the controls of
/// text direction), with an X for each byte that begins no well-formed UTF-8 character, and cut to length where a
/// character ends. Only its first 4 KiB are read. It may come out empty.
std::string cleanRobotName(std::string_view name);

/// Each name cleaned, in the same order. A name that cleans to nothing stays, empty, so that a list that goes side by
/// side with another keeps its places.
Vector<StringTableEntry> cleanPlayerNames(const Vector<StringTableEntry>& names);
Vector<std::string> cleanPlayerNames(const Vector<std::string>& names);

}  // namespace Vorn
