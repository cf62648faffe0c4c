// The payload reader on arbitrary bytes with the form's metadata, then the writer on what it read,
// then the reader again on what was written. Properties: reading fails only with XMLException (or
// the empty-payload error); writing fails only with std::invalid_argument; what was written reads
// back without error and gives every written value unchanged, and writing that again gives the
// same text.
#include <cstddef>
#include <cstdint>
#include <map>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <boost/any.hpp>

#include "fuzz/FuzzSupport.h"
#include "generated/tavo_q71_2023/Meta_tavo_q71_2023.h"
#include "korvelrules/engine/IDaten.h"
#include "korvelrules/engine/KorvelRulesException.h"
#include "korvelrules/engine/RtExternalIdentifier.h"
#include "korvelrules/kxml/KxmlTestSupport.h"
#include "korvelrules/runtime/IMetaContainer.h"
#include "korvelrules/runtime/IMetaFeld.h"
#include "korvelrules/runtime/IXMLReader.h"
#include "korvelrules/runtime/IXMLWriter.h"

namespace {

using namespace korvelrules_51_0;
using kxmltest::Gelesen;
using kxmltest::TestDaten;
using kxmltest::Werte;

const IMetaDatenartVZApp& meta()
{
    return tavo_q71_2023::getMetaInstanz();
}

const IXMLReader& reader()
{
    return *boost::any_cast<const IXMLReader*>(meta().getWert("XMLReader"));
}

const IXMLWriter& writer()
{
    return *boost::any_cast<const IXMLWriter*>(meta().getWert("XMLWriter"));
}

// Whether the writer writes a value of this name: a modelled field that is not transient.
bool geschrieben(const std::string& name)
{
    const std::vector<boost::any> parameter{boost::any(name)};
    if (boost::any_cast<const IMetaContainer*>(meta().getWertParams("MetaContainer", parameter)) != nullptr) {
        return false;
    }
    const IMetaFeld* feld = boost::any_cast<const IMetaFeld*>(meta().getWertParams("MetaFeld", parameter));
    if (feld == nullptr) {
        return false;
    }
    const bool* transient = boost::any_cast<bool>(&feld->getWert("TransientField"));
    return transient == nullptr || !*transient;
}

// Reads the payload; false when the reader refused it as it documents.
bool lies(const std::string& nutzdaten, Gelesen& gelesen)
{
    KXMLReadContext context = gelesen.context();
    try {
        reader().read(nutzdaten, &context, nullptr, gelesen.meldungen);
        return true;
    } catch (const XMLException&) {
        return false;
    } catch (const std::runtime_error& e) {
        Q71_FUZZ_CHECK(nutzdaten.empty());
        return false;
    }
}

bool schreibe(TestDaten& daten, std::string& text)
{
    XMLWriterModus modus;
    modus.escapeValues = true;
    const std::map<std::string, std::string> zusatz;
    try {
        text = writer().write(&daten, &zusatz, nullptr, modus, 0);
        return true;
    } catch (const std::invalid_argument&) {
        return false;
    }
}

TestDaten datenAus(const Werte& werte)
{
    TestDaten daten;
    for (const auto& [schluessel, wert] : werte) {
        daten.setze(schluessel.first, schluessel.second, wert);
    }
    return daten;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    q71fuzz::initialiseXerces();
    meta();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string nutzdaten(reinterpret_cast<const char*>(data), size);
    Gelesen erste;
    if (!lies(nutzdaten, erste)) {
        return 0;
    }
    TestDaten daten = datenAus(erste.daten.werte());
    std::string text;
    if (!schreibe(daten, text)) {
        return 0;
    }

    Gelesen zweite;
    Q71_FUZZ_CHECK(lies(text, zweite));
    Werte erwartet;
    for (const auto& [schluessel, wert] : erste.daten.werte()) {
        if (geschrieben(schluessel.first)) {
            erwartet.emplace(schluessel, wert);
        }
    }
    Q71_FUZZ_CHECK(zweite.daten.werte() == erwartet);
    Q71_FUZZ_CHECK(zweite.meldungen.empty());

    TestDaten nochmal = datenAus(zweite.daten.werte());
    std::string zweiterText;
    Q71_FUZZ_CHECK(schreibe(nochmal, zweiterText));
    Q71_FUZZ_CHECK(zweiterText == text);
    return 0;
}
