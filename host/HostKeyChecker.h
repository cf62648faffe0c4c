#pragma once

#include <string>

#include "platform/tavoapi/IKeyChecker.h"

namespace tavo::host {

// Checks a public key of the notice retrieval (factory id 6): the bytes must
// be one DER-encoded SubjectPublicKeyInfo, used to the last byte, holding an
// RSA key of at least 2048 bits.
class KeyChecker final : public plugin2::iface::IKeyChecker {
public:
    static constexpr int kSchluesselUngueltig = 610001048;
    static constexpr int kMindestBits = 2048;

    KeyChecker();
    ~KeyChecker() override;
    int checkKey(const std::string& key) override;
};

// Offers key checkers through factory id 6 (withdraw: no creator).
void installKeyChecker();
void withdrawKeyChecker();

}  // namespace tavo::host
