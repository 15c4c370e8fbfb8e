/*
 * Keeps one Yarrow generator for the process, from which read() takes bytes and the typed readers
 * build their values. Access goes through generator(), which seeds from the system unless
 * initialize() has run; initialize() uses the state directly, since generator() would call it
 * again.
 */
#include "qor/crypto/random.h"

#include "qor/base/assert.h"
#include "qor/base/bits.h"

#include <array>
#include <cerrno>
#include <sys/random.h>
#include <tomcrypt.h>

namespace Qor::Random {

namespace {

constexpr U32 SeedSize = 32;

/// Added entropy takes effect once this many bytes have come together.
constexpr U32 ReseedBytes = 16;

prng_state gGenerator;
bool gIsStarted = false;
U32 gPendingEntropyBytes = 0;

prng_state* generator()
{
    if (!gIsStarted)
        initialize();
    return &gGenerator;
}

std::array<U8, SeedSize> systemSeed()
{
    std::array<U8, SeedSize> seed{};
    // Without flags getrandom() may wait for the system's pool, and a signal can interrupt that
    // wait, so EINTR repeats the call.
    ssize_t size = 0;
    do
        size = getrandom(seed.data(), seed.size(), 0);
    while (size < 0 && errno == EINTR);

    QOR_ASSERT(size == SeedSize, "The system gave no random seed.");
    return seed;
}

}  // namespace

void initialize()
{
    const auto seed = systemSeed();
    initialize(seed.data(), seed.size());
}

void initialize(const void* seed, U32 length)
{
    gPendingEntropyBytes = 0;
    gIsStarted = yarrow_start(&gGenerator) == CRYPT_OK &&
                 yarrow_add_entropy(static_cast<const U8*>(seed), length, &gGenerator) == CRYPT_OK &&
                 yarrow_ready(&gGenerator) == CRYPT_OK;
    QOR_ASSERT(gIsStarted, "The random generator did not start.");
}

void* getGeneratorState()
{
    return generator();
}

void addEntropy(const void* data, U32 length)
{
    if (length == 0)
        return;

    // generator() comes before the count, because a first use seeds and zeroes it. Two additions
    // of 10 and 6 bytes reach 16 and trigger the reseed.
    yarrow_add_entropy(static_cast<const U8*>(data), length, generator());
    gPendingEntropyBytes += length;
    if (gPendingEntropyBytes >= ReseedBytes) {
        yarrow_ready(generator());
        gPendingEntropyBytes = 0;
    }
}

void read(void* buffer, U32 length)
{
    yarrow_read(static_cast<U8*>(buffer), length, generator());
}

U32 readU32()
{
    std::array<U8, sizeof(U32)> bytes{};
    read(bytes.data(), bytes.size());
    return loadBigEndianU32(bytes.data());
}

S32 readI(S32 min, S32 max)
{
    QOR_ASSERT(min <= max, "Random::readI - invalid range.");
    if (min == max)
        return min;

    // 64 bits, because the full S32 range has 2^32 values. For -2 to 3 the count is 6, and a draw
    // of 9 gives -2 + 3 = 1.
    const U64 valueCount = U64(S64(max) - min) + 1;
    return S32(min + S64(readU32() % valueCount));
}

F32 readF()
{
    return F32(readU32() / F64(U32Max));
}

bool readB()
{
    U8 byte = 0;
    read(&byte, sizeof byte);
    return byte & 1;
}

}  // namespace Qor::Random
