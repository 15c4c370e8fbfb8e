#include "qor/base/wake_flag.h"

#include <algorithm>
#include <cerrno>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

namespace Qor {

WakeFlag::WakeFlag() : mHandle(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}

WakeFlag::~WakeFlag()
{
    if (mHandle >= 0)
        close(mHandle);
}

void WakeFlag::raise()
{
    // A signal handler must leave errno as the code that it interrupted had it.
    const int savedErrno = errno;
    mRaised = true;
    const U64 one = 1;
    [[maybe_unused]] const ssize_t written = write(mHandle, &one, sizeof one);
    errno = savedErrno;
}

void WakeFlag::sleep(U32 ms) const
{
    pollfd request{mHandle, POLLIN, 0};
    if (!isRaised())
        poll(&request, 1, int(std::min<U32>(ms, S32Max)));
}

}  // namespace Qor
