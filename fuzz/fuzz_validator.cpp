// The form's validator on what the payload reader makes of arbitrary bytes: the formal check
// of every value and the rules of a kind chosen by the first byte. Properties: a payload
// that reads checks without an exception; every finding carries a rule path, a rule id and
// a field; a rule's finding comes from a rule of the form and is never the report of an
// exception inside the rule (no input may make a rule fail).
#include <cstddef>
#include <cstdint>
#include <set>
#include <stdexcept>
#include <string>

#include "fuzz/FuzzSupport.h"
#include "generated/tavo_q71_2023/QYValidator_tavo_q71_2023.h"
#include "korvelrules/engine/IErgebnis.h"
#include "korvelrules/engine/IIdentifier.h"
#include "korvelrules/engine/KorvelRulesException.h"
#include "korvelrules/engine/ValidierungsModus.h"
#include "korvelrules/runtime/DatenImpl.h"
#include "korvelrules/runtime/IMetaDatenartVZApp.h"
#include "korvelrules/runtime/IXMLReader.h"
#include "support/FormPayload.h"

namespace {

using namespace korvelrules_51_0;

const std::string kAusnahme = "Es trat ein Fehler beim Auswerten der Datenprüfung auf: ";

class Pruefer : public IErgebnis {
public:
    void addInfo(const std::string& pfad, const std::string& id, const IIdentifier* feld,
                 const std::string& text) override
    {
        pruefe(pfad, id, feld, text);
    }
    void addHinweis(const std::string& pfad, const std::string& id, const IIdentifier* feld,
                    const std::string& text) override
    {
        pruefe(pfad, id, feld, text);
    }
    void addFehler(const std::string& pfad, const std::string& id, const IIdentifier* feld,
                   const std::string& text) override
    {
        pruefe(pfad, id, feld, text);
        ++fehler_;
    }
    int getAnzahlFehler() const override { return fehler_; }

private:
    static void pruefe(const std::string& pfad, const std::string& id, const IIdentifier* feld,
                       const std::string& text)
    {
        Q71_FUZZ_CHECK(!pfad.empty() && !id.empty() && feld != nullptr);
        if (pfad == "formalePruefung") {
            return;
        }
        Q71_FUZZ_CHECK(pfad[0] == '/');
        Q71_FUZZ_CHECK(!id.empty() && id.find_first_not_of("0123456789") == std::string::npos);
        Q71_FUZZ_CHECK(text.compare(0, kAusnahme.size(), kAusnahme) != 0);
    }

    int fehler_ = 0;
};

const tavo_q71_2023::QYValidator_tavo_q71_2023& validator()
{
    static const tavo_q71_2023::QYValidator_tavo_q71_2023 instanz;
    return instanz;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    q71fuzz::initialiseXerces();
    validator().getMeta();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    q71fuzz::Input input(data, size);
    const unsigned wahl = input.byte();
    const std::string nutzdaten = input.rest();

    DatenImpl daten;
    try {
        q71test::liesNutzdaten(validator(), nutzdaten, daten);
    } catch (const XMLException&) {
        // What was read before the failure is checked all the same, as a caller might.
    } catch (const std::runtime_error&) {
        return 0;  // the empty payload
    }

    static const int kRegelarten[] = {ValidierungsModus::kFehlerregeln, ValidierungsModus::kHinweisregeln,
                                      ValidierungsModus::kAlleRegeln};
    ValidierungsModus modus;
    modus.regelart = kRegelarten[wahl % 3];
    modus.formalePruefungModus = static_cast<int>((wahl / 3) % 3);
    LoggerImpl logger;
    Pruefer ergebnis;
    validator().checkAll(&daten, {}, &ergebnis, &modus, &logger);
    return 0;
}
