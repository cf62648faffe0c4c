#pragma once
// Public keys made at run time for the key checks: no key material is kept
// in the repository.

#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <openssl/evp.h>
#include <openssl/x509.h>

#include "host/HostHersteller.h"
#include "host/HostKeyChecker.h"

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

// The host's key checker and manufacturer information over a table of the
// test, offered for the lifetime of a scope.
class ScopedKeyHost {
public:
    explicit ScopedKeyHost(host::Hersteller::Berechtigungen hersteller) : hersteller_(std::move(hersteller))
    {
        host::installKeyChecker();
        host::installHersteller(&hersteller_);
    }
    ~ScopedKeyHost()
    {
        host::withdrawKeyChecker();
        host::installHersteller(nullptr);
    }
    ScopedKeyHost(const ScopedKeyHost&) = delete;
    ScopedKeyHost& operator=(const ScopedKeyHost&) = delete;

private:
    host::Hersteller::Berechtigungen hersteller_;
};

}  // namespace tavo::testing
