#pragma once

#include <stdexcept>

namespace Vorn {

/// Ends the running script call. Scripts cannot catch it; the operation that started the call reports it.
class LuaException : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

}  // namespace Vorn
