/// Resolves one host name in the background while its owner polls for the answer.
#pragma once

#include "qor/net/address.h"

#include <memory>
#include <string>

namespace Master {

/// May be destroyed at any moment without waiting: the worker shares the ownership of what it writes to.
class NameToAddressThread
{
public:
    /// Takes the text form of an address, such as "IP:master.example:25955".
    explicit NameToAddressThread(std::string host);

    void start();
    bool isDone() const;

    /// Only once isDone(). The address is not valid when the name could not be resolved.
    const Qor::Address& getAddress() const;

private:
    struct Lookup;
    std::shared_ptr<Lookup> mLookup;
};

}  // namespace Master
