#pragma once
// What the benchmarks of the form's validator share: a result sink that only counts,
// the control information the reader needs, and the read of a payload into the
// engine's data object.

#include <string>

#include <boost/any.hpp>

#include "generated/tavo_q71_2023/QYValidator_tavo_q71_2023.h"
#include "korvelrules/engine/IErgebnis.h"
#include "korvelrules/engine/ISteuerungsInformation.h"
#include "korvelrules/runtime/DatenImpl.h"
#include "korvelrules/runtime/IMetaDatenartVZApp.h"
#include "korvelrules/runtime/IXMLReader.h"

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

class Steuerung : public korvelrules_51_0::ISteuerungsInformation {
public:
    std::string getArt() const override { return {}; }
    std::string getVersion() const override { return {}; }
    void setArt(const std::string&) override {}
    void setVersion(const std::string&) override {}
    const std::string& getAnhaengeVersion() const override { return leer_; }
    void setAnhaengeVersion(const std::string&) override {}

private:
    std::string leer_;
};

// Reads the whole payload ("<Q71 ...>...</Q71>") with the form's reader into daten.
inline void lies(const tavo_q71_2023::QYValidator_tavo_q71_2023& validator, const std::string& payload,
                 korvelrules_51_0::DatenImpl& daten)
{
    using namespace korvelrules_51_0;
    const auto* reader = boost::any_cast<const IXMLReader*>(validator.getMeta()->getWert("XMLReader"));
    Steuerung steuerung;
    KXMLReadContext context;
    context.steuerungsInformation = &steuerung;
    context.daten = &daten;
    KXMLMeldungen meldungen;
    reader->read(payload, &context, nullptr, meldungen);
}

}  // namespace q71bench
