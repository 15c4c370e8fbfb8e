#pragma once

#include "qor/base/object.h"
#include "qor/base/vector.h"
#include "qor/crypto/asymmetric_key.h"
#include "qor/crypto/certificate.h"
#include "qor/crypto/nonce.h"
#include "qor/net/address.h"
#include "qor/stream/byte_buffer.h"

#include <array>

namespace Qor {

/// What the handshake knows about one connection.
struct ConnectionParameters
{
    using CipherBlock = std::array<U8, 16>;

    bool mIsInitiator = false;
    bool mIsLocal = false;     ///< Both ends are in this process; no datagram is ever sent.
    bool mIsArranged = false;  ///< A third party introduced the two ends.

    /// The event and ghost sections carry markers and end positions, which expose a reader that does not
    /// match its writer. The initiator chooses.
    bool mDebugSizeMarkers = true;

    Nonce mNonce;        ///< The initiator's nonce.
    Nonce mServerNonce;  ///< The listener's puzzle nonce, or the second nonce of an arranged pair.
    U32 mClientIdentity = 0;

    U32 mPuzzleDifficulty = 0;
    U32 mPuzzleSolution = 0;
    bool mPuzzleRetried = false;

    bool mRequestKeyExchange = false;
    bool mRequestCertificate = false;
    bool mUsingCrypto = false;
    RefPtr<AsymmetricKey> mPublicKey;   ///< The peer's.
    RefPtr<AsymmetricKey> mPrivateKey;  ///< This side's.
    RefPtr<Certificate> mCertificate;   ///< The peer's, when it sent one.
    RefPtr<ByteBuffer> mSharedSecret;
    CipherBlock mSymmetricKey{};
    CipherBlock mInitVector{};

    Vector<Address> mPossibleAddresses;  ///< Where the peer of an arranged connection may be reached.
    RefPtr<ByteBuffer> mArrangedSecret;
};

}  // namespace Qor
