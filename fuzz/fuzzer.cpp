#include "fuzzer.h"

#include "qor/base/assert.h"
#include "vorn/core/base/file_utils.h"

#include <netdb.h>

#include <cstdlib>

/// With QB_SEED_FOLDER set, the program writes its seeds there and ends.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // A failed check is a crash to the fuzzer, which then keeps the input and its statistics.
    Qor::setAbortOnAssertFailure(true);

    const char* folder = std::getenv("QB_SEED_FOLDER");
    if (!folder)
        return 0;

    int count = 0;
    for (const std::string& seed : Vorn::Fuzz::makeSeeds())
        Vorn::writeFile(Vorn::joinDir(folder, "seed" + std::to_string(++count)), seed);
    std::_Exit(EXIT_SUCCESS);
}

extern "C" int LLVMFuzzerTestOneInput(const char* data, size_t size)
{
    Vorn::Fuzz::run({data, size});
    return 0;
}

// The linker sends the game's look-ups here, so that a made-up host name never leaves the machine.
extern "C" int __real_getaddrinfo(const char* host, const char* service, const addrinfo* hints, addrinfo** result);

extern "C" int __wrap_getaddrinfo(const char* host, const char* service, const addrinfo* hints, addrinfo** result)
{
    addrinfo numericOnly = hints ? *hints : addrinfo{};
    numericOnly.ai_flags |= AI_NUMERICHOST;
    return __real_getaddrinfo(host, service, &numericOnly, result);
}
