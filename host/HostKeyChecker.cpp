/*
 * Accepts or rejects a public key by parsing its bytes with OpenSSL and then testing the consumed
 * length, the algorithm and the size. checkKey keeps no state between calls and returns 0 for an
 * accepted key.
 */
#include "host/HostKeyChecker.h"

#include <climits>
#include <memory>

#include <openssl/evp.h>
#include <openssl/x509.h>

#include "platform/tavoapi/FactoryRegistry.h"

namespace tavo::host {

namespace {

constexpr unsigned int kKeyCheckerFactoryId = 6;

struct EvpPkeyFree {
    void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};

void* erzeugeKeyChecker(plugin2::iface::IHostContext*)
{
    return static_cast<plugin2::iface::IKeyChecker*>(new KeyChecker());
}

}  // namespace

KeyChecker::KeyChecker() = default;
KeyChecker::~KeyChecker() = default;

int KeyChecker::checkKey(const std::string& key)
{
    // d2i_PUBKEY takes the length as a long, so a larger size is refused before the cast could
    // change it.
    if (key.empty() || key.size() > static_cast<std::size_t>(LONG_MAX)) {
        return kSchluesselUngueltig;
    }
    const auto* anfang = reinterpret_cast<const unsigned char*>(key.data());
    const unsigned char* position = anfang;
    // The call moves position past the bytes it consumed, so anfang keeps the start for the length
    // comparison. The unique_ptr frees the key on each return path.
    std::unique_ptr<EVP_PKEY, EvpPkeyFree> schluessel(d2i_PUBKEY(nullptr, &position, static_cast<long>(key.size())));
    // Trailing bytes after the structure would let anything ride along with a valid key.
    if (schluessel == nullptr || static_cast<std::size_t>(position - anfang) != key.size()) {
        return kSchluesselUngueltig;
    }
    if (EVP_PKEY_get_base_id(schluessel.get()) != EVP_PKEY_RSA || EVP_PKEY_get_bits(schluessel.get()) < kMindestBits) {
        return kSchluesselUngueltig;
    }
    return 0;
}

void installKeyChecker()
{
    plugin2::iface::setFactoryFuncById(kKeyCheckerFactoryId, &erzeugeKeyChecker);
}

void withdrawKeyChecker()
{
    plugin2::iface::setFactoryFuncById(kKeyCheckerFactoryId, nullptr);
}

}  // namespace tavo::host
