#pragma once
// Public keys made at run time for the key checks: no key material is kept
// in the repository.

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <openssl/evp.h>
#include <openssl/x509.h>

namespace tavo::testing {

// The DER SubjectPublicKeyInfo of a fresh RSA key of the given size, or of a
// fresh P-256 key when bits is 0.
inline std::string publicKeyDer(unsigned int bits)
{
    EVP_PKEY* key = bits == 0 ? EVP_PKEY_Q_keygen(nullptr, nullptr, "EC", "P-256")
                              : EVP_PKEY_Q_keygen(nullptr, nullptr, "RSA", static_cast<size_t>(bits));
    if (key == nullptr) {
        throw std::runtime_error("key generation failed");
    }
    std::unique_ptr<EVP_PKEY, void (*)(EVP_PKEY*)> owner(key, &EVP_PKEY_free);
    unsigned char* der = nullptr;
    const int length = i2d_PUBKEY(key, &der);
    if (length <= 0) {
        throw std::runtime_error("key encoding failed");
    }
    std::string bytes(reinterpret_cast<const char*>(der), static_cast<std::size_t>(length));
    OPENSSL_free(der);
    return bytes;
}

inline std::string base64(const std::string& bytes)
{
    std::vector<unsigned char> out(4 * ((bytes.size() + 2) / 3) + 1);
    const int n = EVP_EncodeBlock(out.data(), reinterpret_cast<const unsigned char*>(bytes.data()),
                                  static_cast<int>(bytes.size()));
    return std::string(reinterpret_cast<const char*>(out.data()), static_cast<std::size_t>(n));
}

}  // namespace tavo::testing
