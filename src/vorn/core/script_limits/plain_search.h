#pragma once

// A search for a text as it stands, without pattern items, at the speed of the interpreter's own on fair texts and in
// time that grows with the length of the text and of the text sought together, never with their product, on every
// text. Scripts search megabytes for needles of megabytes, and a search that compares the needle at each place would
// hold the server for minutes.

#include "vorn/core/base/deadline.h"

#include <cstddef>
#include <string_view>

namespace Vorn {

/// The first place at or after `from` where `needle` begins in `text`, or `std::string_view::npos`. An empty needle
/// is found at `from` itself while `from` lies within the text or at its end. Throws `DeadlinePassed` where a search
/// that goes on over a long text finds the deadline passed.
std::size_t findPlainText(std::string_view text, std::string_view needle, std::size_t from = 0,
                          const Deadline& deadline = {});

/// The work of all the searches since the program started, in bytes: those that they passed over and compared
/// themselves, and those that they gave the C library's search, which reads each a bounded number of times. A search's
/// work grows with the lengths of its text and needle together.
std::size_t plainSearchWork();

}  // namespace Vorn
