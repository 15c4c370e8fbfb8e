#pragma once

#include <string>
#include <string_view>

namespace Vorn {

/// A player's or robot's name, from a peer or a script, made fit to show and to log: cut to length, without outer
/// spaces, and with an X for each unprintable character and double quote. It may come out empty.
std::string cleanPlayerName(std::string_view name);

}  // namespace Vorn
