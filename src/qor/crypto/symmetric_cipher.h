#pragma once

#include "qor/base/object.h"

#include <array>
#include <memory>

namespace Qor {

class ByteBuffer;

/// AES-128 in byte-wise cipher feedback. The keystream carries on from call to call until setupCounter() restarts it.
class SymmetricCipher : public Object
{
public:
    static constexpr U32 KeySize = 16;
    static constexpr U32 BlockSize = 16;

    SymmetricCipher(const U8 key[KeySize], const U8 initVector[BlockSize]);

    /// The secret is the key followed by the init vector; one of any other size counts as all zeros.
    explicit SymmetricCipher(const ByteBuffer* secret);

    ~SymmetricCipher() override;

    /// Restarts the keystream from the init vector with these values added to its four words.
    void setupCounter(U32 c0, U32 c1, U32 c2, U32 c3);

    /// Source and destination may be the same.
    void encrypt(const U8* source, U8* destination, U32 length);
    void decrypt(const U8* source, U8* destination, U32 length);

private:
    struct KeySchedule;

    void encryptPad();
    U8& nextPadByte();

    std::unique_ptr<KeySchedule> mKey;
    std::array<U32, 4> mInitVector{};
    std::array<U8, BlockSize> mPad{};
    U32 mPadLen = 0;  ///< Bytes of mPad used up.
};

}  // namespace Qor
