/*
 * Feeds the pieces into one running hash, so where the input is split does not change the digest.
 */
#include "qor/crypto/sha256.h"

#include <tomcrypt.h>

namespace Qor {

Sha256Digest computeSha256(std::initializer_list<std::span<const U8>> pieces)
{
    hash_state state;
    sha256_init(&state);
    for (const std::span<const U8> piece : pieces)
        if (!piece.empty())
            sha256_process(&state, piece.data(), piece.size());

    Sha256Digest digest;
    sha256_done(&state, digest.data());
    return digest;
}

}  // namespace Qor
