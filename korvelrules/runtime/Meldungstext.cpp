#include "korvelrules/runtime/Meldungstext.h"

#include <exception>
#include <utility>

#include "korvelrules/engine/EngineConstants.h"
#include "korvelrules/engine/IndexConstants.h"
#include "korvelrules/engine/TextFunctions.h"
#include "korvelrules/runtime/FieldReference.h"

namespace korvelrules_51_0 {

namespace {

// The occurrence a placeholder names whatever the state, or null when the placeholder is
// anything else (an index, the USB, a value, an attribute, an index function, a reference
// that follows the state or does not parse): those are expanded from their text as ever.
// The tests mirror the order in which the expansion tells the kinds apart.
const RtInternalIdentifier* festeFeldstelle(const std::string& roh, FieldReference& referenz)
{
    if (roh.empty()) {
        return nullptr;
    }
    const bool mitRand = roh.front() == ' ' || roh.back() == ' ';
    const std::string p = mitRand ? trimWith(roh, " ") : roh;
    if (p.empty() || p.front() == '#' || startsWith(p, meldung::IndexFunktion) || endsWith(p, meldung::Wert) ||
        p.find(meldung::Attribut) != std::string::npos) {
        return nullptr;
    }
    try {
        referenz = parseFieldReference(p);
    } catch (const std::exception&) {
        // Fails again, as it should, when the finding is reported.
        return nullptr;
    }
    return referenz.getFesteKennung();
}

} // namespace

Meldungstext::Meldungstext(std::string text)
    : text_(std::move(text)), hatPlatzhalter_(text_.find('$') != std::string::npos)
{
    if (!hatPlatzhalter_) {
        return;
    }
    // The pieces between the '$' alternate between text and placeholder; an odd number of
    // '$' leaves the last piece a placeholder.
    bool istPlatzhalter = false;
    for (std::size_t anfang = 0;;) {
        const std::size_t ende = text_.find('$', anfang);
        const std::size_t laenge = (ende == std::string::npos ? text_.size() : ende) - anfang;
        Stueck stueck{Stueck::kText, anfang, laenge, RtInternalIdentifier(std::string(), std::vector<int>(), kKeineUsb)};
        if (istPlatzhalter) {
            stueck.art = Stueck::kPlatzhalter;
            FieldReference referenz;
            if (const RtInternalIdentifier* fest = festeFeldstelle(text_.substr(anfang, laenge), referenz)) {
                stueck.art = Stueck::kFeldstelle;
                stueck.kennung = *fest;
            }
        }
        if (stueck.art != Stueck::kText || laenge > 0) {
            stuecke_.push_back(std::move(stueck));
        }
        if (ende == std::string::npos) {
            return;
        }
        anfang = ende + 1;
        istPlatzhalter = !istPlatzhalter;
    }
}

} // namespace korvelrules_51_0
