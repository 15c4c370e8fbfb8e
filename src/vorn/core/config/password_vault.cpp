/*
 * Encrypts passwords for the settings file and recovers them. Storing first reveals the old value,
 * to see whether it can stay, and only then encrypts under a fresh nonce. The key is read when
 * first needed and then held in memory; encrypting may create it, while revealing never does. The
 * key path should be set before the first password is handled, as setting it drops the key in
 * memory.
 */
#include "vorn/core/config/password_vault.h"

#include "qor/base/log.h"
#include "qor/crypto/random.h"
#include "vorn/core/base/file_utils.h"
#include "vorn/core/config/ini_file.h"

#include <tomcrypt.h>

namespace Vorn {

namespace {

// A protected value is the prefix, then in Base64 the nonce, the tag and the cipher text.
constexpr std::string_view Prefix = "encrypted:";
constexpr std::size_t KeySize = 32;
constexpr std::size_t NonceSize = 12;
constexpr std::size_t TagSize = 16;

constexpr std::size_t LockoutEntropyBytes = 12;

const unsigned char* bytesOf(std::string_view text)
{
    return reinterpret_cast<const unsigned char*>(text.data());
}

unsigned char* writableBytesOf(std::string& text)
{
    return reinterpret_cast<unsigned char*>(text.data());
}

void check(int result)
{
    QOR_ASSERT(result == CRYPT_OK, error_to_string(result));
}

std::string randomBytes(std::size_t count)
{
    std::string bytes(count, '\0');
    Qor::Random::read(bytes.data(), static_cast<U32>(count));
    return bytes;
}

std::string toBase64(std::string_view bytes)
{
    // Four characters for each started group of three bytes, and one for the closing zero that the
    // library writes. For 40 bytes that is 14 * 4 + 1 = 57; the call then sets size to 56, and the
    // resize cuts the zero off.
    unsigned long size = (bytes.size() + 2) / 3 * 4 + 1;
    std::string text(size, '\0');
    check(base64_encode(bytesOf(bytes), bytes.size(), writableBytesOf(text), &size));
    text.resize(size);
    return text;
}

/// Empty when the text is no Base64.
std::string fromBase64(std::string_view text)
{
    // Decoded bytes are fewer than the characters they come from, so this is room enough.
    unsigned long size = text.size();
    std::string bytes(size, '\0');
    if (base64_strict_decode(bytesOf(text), text.size(), writableBytesOf(bytes), &size) != CRYPT_OK)
        return {};
    bytes.resize(size);
    return bytes;
}

struct CipherResult
{
    std::string text;
    std::string tag;
};

// Serves both directions, whose functions have the same signature. When decrypting, the tag is
// worked out from the input and not compared here: the caller must do that before it uses the
// text.
CipherResult runCipher(decltype(chacha20poly1305_encrypt) direction, std::string_view key, std::string_view nonce,
                       std::string_view input)
{
    CipherResult result{std::string(input.size(), '\0'), std::string(TagSize, '\0')};
    unsigned long tagSize = TagSize;
    chacha20poly1305_state state;
    check(chacha20poly1305_init(&state, bytesOf(key), key.size()));
    check(chacha20poly1305_setiv(&state, bytesOf(nonce), nonce.size()));
    check(direction(&state, bytesOf(input), input.size(), writableBytesOf(result.text)));
    check(chacha20poly1305_done(&state, writableBytesOf(result.tag), &tagSize));
    return result;
}

}  // namespace

void PasswordVault::setKeyPath(std::string path)
{
    mKeyPath = std::move(path);
    mKey.clear();
}

std::optional<std::string> PasswordVault::reveal(const std::string& stored)
{
    if (!stored.starts_with(Prefix))
        return stored;

    const std::string sealed = fromBase64(stored.substr(Prefix.size()));
    // Also catches text that was no Base64, which arrives empty. A length of exactly 28 would mean
    // an empty password, which protect never encrypts.
    if (sealed.size() <= NonceSize + TagSize || !loadKey())
        return std::nullopt;

    const std::string nonce = sealed.substr(0, NonceSize);
    const std::string tag = sealed.substr(NonceSize, TagSize);
    const CipherResult opened = runCipher(chacha20poly1305_decrypt, mKey, nonce, sealed.substr(NonceSize + TagSize));
    if (mem_neq(opened.tag.data(), tag.data(), TagSize) != 0)
        return std::nullopt;
    return opened.text;
}

std::optional<std::string> PasswordVault::protect(const std::string& password)
{
    // An empty password stays empty, without prefix, and needs no key file.
    if (password.empty())
        return password;
    if (!loadOrMakeKey())
        return std::nullopt;

    // ChaCha20-Poly1305 loses its protection if a nonce is used twice with one key, so each call
    // draws a new one.
    const std::string nonce = randomBytes(NonceSize);
    const CipherResult sealed = runCipher(chacha20poly1305_encrypt, mKey, nonce, password);
    return std::string(Prefix) + toBase64(nonce + sealed.tag + sealed.text);
}

void PasswordVault::store(IniFile* ini, std::string_view section, std::string_view key, const std::string& password)
{
    // Every encryption differs, and the file should change only when a password does.
    const std::string stored = ini->getValue(section, key);
    // The prefix test matters: a password typed in plain text also reveals as itself, and would
    // otherwise stay readable in the file.
    if (stored.starts_with(Prefix) && reveal(stored) == password)
        return;

    if (const std::optional<std::string> value = protect(password))
        ini->setValue(section, key, *value);
    else
        Qor::logMessage(Qor::LogError, "Could not store a password: the key file %s is unusable", mKeyPath.c_str());
}

const std::string& PasswordVault::getLockoutPassword()
{
    // Made once and then kept, so that a caller can later recognise it by comparison.
    if (mLockoutPassword.empty())
        mLockoutPassword = toBase64(randomBytes(LockoutEntropyBytes));
    return mLockoutPassword;
}

bool PasswordVault::loadKey()
{
    if (mKey.empty()) {
        const std::optional<std::string> bytes = readFileBytes(mKeyPath);
        // A file of another size counts as no key. Nothing is remembered about the failure, so a
        // key file restored during the run is found by the next call.
        if (bytes && bytes->size() == KeySize)
            mKey = *bytes;
    }
    return !mKey.empty();
}

bool PasswordVault::loadOrMakeKey()
{
    if (fileExists(mKeyPath))
        return loadKey();

    // If the file vanished during the run, the key in memory is written out again, and values made
    // with it stay readable.
    const std::string key = mKey.empty() ? randomBytes(KeySize) : mKey;
    if (!mKeyPath.empty() && !replaceFile(mKeyPath, key, FileAccess::OwnerOnly))
        return false;
    // Set only once the file is written, so no password is encrypted under a key that would be
    // lost.
    mKey = key;
    return true;
}

}  // namespace Vorn
