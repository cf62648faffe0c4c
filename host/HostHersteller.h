#pragma once

#include <map>
#include <set>
#include <string>

#include "platform/tavoapi/IHersteller.h"

namespace tavo::host {

// The manufacturer information (factory id 7): which manufacturer holds which
// permissions. Ids are compared as whole trimmed digit texts, so "00200"
// is 200 and "200abc" is no manufacturer at all.
class Hersteller final : public plugin2::iface::IHersteller {
public:
    // Permission 4: the manufacturer may receive notices for its customers.
    static constexpr int kBerechtigungRueckuebermittlung = 4;

    using Berechtigungen = std::map<unsigned long, std::set<int>>;

    explicit Hersteller(const Berechtigungen& berechtigungen);
    ~Hersteller() override;
    void setHerstellerId(const std::string& herstellerId) override;
    bool hasBerechtigung(int berechtigung) const override;

private:
    const Berechtigungen& berechtigungen_;
    bool bekannt_ = false;
    unsigned long nummer_ = 0;
};

// Offers manufacturer objects through factory id 7 over the given table (not
// owned; it must outlive the installation); null withdraws the creator.
void installHersteller(const Hersteller::Berechtigungen* berechtigungen);

// The table of the tavo-host command: the example's manufacturer 74931 and
// the portal manufacturer 200 hold permission 4.
const Hersteller::Berechtigungen& referenzHersteller();

}  // namespace tavo::host
