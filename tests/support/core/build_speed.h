#pragma once

// How many times slower this build runs the game's code than an optimised one, for the tests that time it. A build
// that checks addresses, or one without optimisation, spends most of its time in the checks.

namespace Vorn::Test {

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__) || !defined(__OPTIMIZE__)
inline constexpr int BuildSlowness = 25;
#else
inline constexpr int BuildSlowness = 1;
#endif

#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool ChecksAddresses = true;
#else
inline constexpr bool ChecksAddresses = false;
#endif

}  // namespace Vorn::Test
