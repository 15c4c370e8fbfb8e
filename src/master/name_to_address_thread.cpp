/*
 * Runs the blocking lookup on a detached thread; call start() once, then poll isDone() before
 * reading the address.
 */
#include "master/name_to_address_thread.h"

#include "qor/base/assert.h"

#include <atomic>
#include <thread>

namespace Master {

struct NameToAddressThread::Lookup
{
    std::string host;
    Qor::Address address;
    std::atomic<bool> done = false;
};

NameToAddressThread::NameToAddressThread(std::string host) : mLookup(std::make_shared<Lookup>())
{
    mLookup->host = std::move(host);
}

void NameToAddressThread::start()
{
    std::thread([lookup = mLookup] {
        lookup->address.setFromStdString(lookup->host);
        // Stored last and with release order: whoever reads true through the acquire in isDone()
        // also sees the finished address.
        lookup->done.store(true, std::memory_order_release);
    }).detach();
}

bool NameToAddressThread::isDone() const
{
    return mLookup->done.load(std::memory_order_acquire);
}

const Qor::Address& NameToAddressThread::getAddress() const
{
    QOR_ASSERT(isDone(), "The name is still being resolved");
    return mLookup->address;
}

}  // namespace Master
