#pragma once
// What the benchmarks of the form's validator share: a result sink that only counts,
// and the read of a payload into the engine's data object.

#include <string>

#include "generated/tavo_q71_2023/QYValidator_tavo_q71_2023.h"
#include "korvelrules/engine/IErgebnis.h"
#include "tests/support/FormPayload.h"

namespace q71bench {

class Zaehler : public korvelrules_51_0::IErgebnis {
public:
    void addInfo(const std::string&, const std::string&, const korvelrules_51_0::IIdentifier*,
                 const std::string&) override
    {
        ++n;
    }
    void addHinweis(const std::string&, const std::string&, const korvelrules_51_0::IIdentifier*,
                    const std::string&) override
    {
        ++n;
    }
    void addFehler(const std::string&, const std::string&, const korvelrules_51_0::IIdentifier*,
                   const std::string&) override
    {
        ++n;
    }
    int getAnzahlFehler() const override { return n; }
    int n = 0;
};

// Reads the whole payload ("<Q71 ...>...</Q71>") with the form's reader into daten.
using q71test::liesNutzdaten;

}  // namespace q71bench
