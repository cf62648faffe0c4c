/*
 * Decides whether a block may carry MURN data and whether that data is well formed. process works
 * as a chain of gates in which the first failure is logged and returned: permission by
 * configuration and test marker, the annotation of the data kind, the MurnId, the VerifikationsId
 * and last the reference ids of single fields. A block without such data passes before any gate.
 * checkReferenzIds dereferences the metadata without a test of its own, so it may run only after
 * process has found it present.
 */
#include "comp/tavooxa2/CheckMurnDaten.h"

#include <memory>
#include <set>
#include <typeinfo>
#include <utility>

#include <boost/any.hpp>

#include "comp/tavooxa2/OXADaten.h"
#include "comp/tavooxa2/OXAIdentifier.h"
#include "comp/tavooxa2/ResultCodes.h"
#include "comp/tavooxa2/StepLog.h"
#include "korvelrules/runtime/IMetaContainer.h"
#include "korvelrules/runtime/IMetaDatenartVZApp.h"
#include "korvelrules/runtime/IMetaFeld.h"
#include "platform/tavoapi/IControlData.h"
#include "platform/tavoapi/IUebertragungsdaten.h"
#include "util/Number.h"
#include "util/TextSearch.h"
#include "util/Utf8.h"

namespace tavo::oxa2 {

namespace {

namespace mr = korvelrules_51_0;

constexpr int kMurnNichtErlaubt = 610301170;
constexpr int kMurnIdFehlt = 610301171;
constexpr int kMurnIdUngueltig = 610301172;
constexpr int kVerifikationsIdUngueltig = 610301173;
constexpr int kReferenzIdUngueltig = 610301174;
constexpr int kReferenzIdNichtErlaubt = 610301175;
constexpr int kReferenzIdMehrfach = 610301176;

// The position of a character is its value in the check sum, so the order matters. The letter l is
// left out, which gives 35 characters: 'a' is 10, 'k' is 20, 'm' is 21 and 'z' is 34.
const std::string kMurnAlphabet = "0123456789abcdefghijkmnopqrstuvwxyz";
const char* const kKeineMurnFelder = "KEINE_MURN_NUTZDATEN_FELDER";

// Entries that are lists themselves merge into one flat list: {"1|2", "3"} becomes "1|2|3", which
// isInListe splits again.
std::string join(const std::vector<std::string>& teile)
{
    std::string text;
    for (const std::string& teil : teile) {
        text += (text.empty() ? "" : "|") + teil;
    }
    return text;
}

// Only the presence of an annotation counts, its value is not looked at.
bool hatAnnotation(const boost::any& annotation) { return !annotation.empty(); }

// The metadata object of a key, or null when there is none or it is of another type.
template <typename T>
const T* findeMeta(const mr::IMetaDatenartVZApp& meta, const char* schluessel, const std::string& name)
{
    // The cast succeeds only if exactly a const T* is stored. An empty result or another type
    // throws, and the callers see null.
    try {
        return boost::any_cast<const T*>(meta.getWertParams(schluessel, {boost::any(name)}));
    } catch (const boost::bad_any_cast&) {
        return nullptr;
    }
}

// Without control or transfer data the marker is empty, which isInListe refuses, so a restricted
// data kind then rejects the block.
std::string testmerker(plugin2::iface::IControlData* control)
{
    const plugin2::iface::IUebertragungsdaten* daten =
        control == nullptr ? nullptr : control->getUebertragungsdaten();
    return daten == nullptr ? std::string() : daten->getTestmerker();
}

}  // namespace

CheckMurnDaten::CheckMurnDaten(const mr::IMetaDatenartVZApp* meta, bool murnDatenErlaubt, bool eingeschraenkt,
                               std::vector<std::string> erlaubteTestmerker)
    : meta_(meta),
      murnDatenErlaubt_(murnDatenErlaubt),
      eingeschraenkt_(eingeschraenkt),
      erlaubteTestmerker_(join(erlaubteTestmerker))
{
}
CheckMurnDaten::~CheckMurnDaten() = default;

int CheckMurnDaten::process(plugin2::iface::IControlData* control, OXADaten* block, ProcessingContext*,
                            plugin2::iface::IResultCollector*)
{
    if (block == nullptr) {
        return code::kInkonsistenterZustand;
    }
    const OXAMurnDaten& murn = block->getMurnDaten();
    if (murn.isLeer()) {
        return code::kOk;
    }
    // The test marker matters only when the restriction is set. With a restriction but an empty
    // list, every non-empty marker passes.
    if (!murnDatenErlaubt_ || (eingeschraenkt_ && !isInListe(testmerker(control), erlaubteTestmerker_))) {
        logStep(4, "Fuer diese Kombination von Datenart und Testmerker duerfen keine MURN-bezogenen Angaben gemacht "
                   "werden");
        return kMurnNichtErlaubt;
    }
    // Missing metadata is treated like a missing annotation. This gate also guarantees a non-null
    // meta_ for checkReferenzIds.
    if (meta_ == nullptr || !hatAnnotation(meta_->getWertParams("Annotation", {boost::any(std::string("MURN_DV"))}))) {
        logStep(4, "Fuer diese Datenart duerfen keine MURN-bezogenen Angaben gemacht werden");
        return kMurnNichtErlaubt;
    }
    const std::string ticket = quoted(block->getNutzdatenTicket());
    const std::string murnId = murn.getMurnId();
    if (murnId.empty()) {
        logStep(1, "MurnDaten: Nutzdatenblock " + ticket + " enthaelt MURN-bezogene Angaben, aber keine MurnId");
        return kMurnIdFehlt;
    }
    if (!checkMurnId(murnId)) {
        logStep(1, "MurnDaten: Ungueltig formatierte MurnId in Nutzdatenblock " + ticket);
        return kMurnIdUngueltig;
    }
    const std::string verifikationsId = murn.getVerifikationsId();
    // The VerifikationsId is optional. If present it may have up to 250 bytes, each from 33 to
    // 126, that is printable ASCII without the space. The bytes of a multi-byte UTF-8 character
    // are 128 or more and are refused.
    if (!verifikationsId.empty()) {
        const std::string anfang = "MurnDaten: VerifikationsId in Nutzdatenblock " + ticket;
        if (verifikationsId.size() > 250) {
            logStep(1, anfang + " enthaelt zu viele Zeichen");
            return kVerifikationsIdUngueltig;
        }
        for (const char c : verifikationsId) {
            const auto b = static_cast<unsigned char>(c);
            if (b < 33 || b > 126) {
                logStep(1, anfang + " enthaelt unerlaubte Zeichen");
                return kVerifikationsIdUngueltig;
            }
        }
    }
    return checkReferenzIds(*block);
}

// Walks the reference ids and stops at the first failure. Two sets live for the whole walk: the
// containers already found to permit reference ids, and the ids seen so far in this block.
int CheckMurnDaten::checkReferenzIds(const OXADaten& block) const
{
    const std::string ticket = quoted(block.getNutzdatenTicket());
    std::set<std::string> container;
    std::set<std::string> referenzIds;
    std::unique_ptr<mr::IMurnDatenIterator> it(block.getMurnDaten().createIterator());
    for (; it->isValid(); it->next()) {
        const mr::IIdentifier* feld = it->getIdentifier();
        if (feld == nullptr) {
            logStep(4, "Kann nicht auf Metafeld zugreifen");
            return code::kValidatorFehler;
        }
        const std::string referenzId = it->getWert();
        std::string fehler;
        if (!checkUuid(referenzId, fehler)) {
            logStep(1, "MurnDaten: Nutzdatenblock " + ticket + ", ReferenzID von Feld " +
                           quoted(textOfIdentifierIndexed(*feld)) + " ist nicht im UUID-Format: " + fehler);
            return kReferenzIdUngueltig;
        }
        // A reference id must belong to a field that has a value in the same block.
        if (block.getWert(feld).empty()) {
            logStep(1, "MurnDaten: Nutzdatenblock " + ticket + ", fuer das Feld " +
                           quoted(textOfIdentifierIndexed(*feld)) + " wurde eine ReferenzId aber kein Wert angegeben.");
            return kReferenzIdUngueltig;
        }
        // An empty first segment leaves just "/", which names no container and is reported as an
        // internal error, not as a fault of the id.
        const std::string pfad = "/" + getErstesSegment(*feld);
        if (pfad == "/") {
            logStep(4, "Name des Vordrucks konnte nicht bestimmt werden");
            return code::kValidatorFehler;
        }
        const std::string verboten =
            "MurnDaten: Fuer das Feld " + quoted(feld->getName()) + " darf keine ReferenzId angegeben werden.";
        const std::vector<boost::any> annotation = {boost::any(std::string(kKeineMurnFelder))};
        // The container metadata is looked up once per path. The path is stored only after the
        // annotation test, so a path found in the set is known to be permitted.
        if (container.count(pfad) == 0) {
            const auto* metaContainer = findeMeta<mr::IMetaContainer>(*meta_, "MetaContainer", pfad);
            if (metaContainer == nullptr) {
                logStep(4, "Kann nicht auf Metacontainer zugreifen");
                return code::kValidatorFehler;
            }
            if (hatAnnotation(metaContainer->getWertParams("Annotation", annotation))) {
                logStep(1, verboten);
                return kReferenzIdNichtErlaubt;
            }
            container.insert(pfad);
        }
        const auto* metaFeld = findeMeta<mr::IMetaFeld>(*meta_, "MetaFeld", feld->getName());
        if (metaFeld == nullptr) {
            logStep(4, "Kann nicht auf Metafeld zugreifen");
            return code::kValidatorFehler;
        }
        if (hatAnnotation(metaFeld->getWertParams("Annotation", annotation))) {
            logStep(1, verboten);
            return kReferenzIdNichtErlaubt;
        }
        // Hex digits may come in either case, so ids are compared in lower case; two that differ
        // only in case count as duplicates.
        if (!referenzIds.insert(util::toLower(referenzId)).second) {
            logStep(1, "MurnDaten: Der Nutzdatenblock " + ticket + " enthaelt mehrfach vorkommende ReferenzIDs");
            return kReferenzIdMehrfach;
        }
    }
    return code::kOk;
}

bool CheckMurnDaten::checkMurnId(const std::string& murnId)
{
    if (murnId.size() != 32 || murnId.compare(0, 2, "rc") != 0) {
        return false;
    }
    // Characters three to five hold a number from 1 to 366, the range of a day of the year. No
    // year is consulted, so 366 passes in any case.
    const int tag = util::toInt(murnId.substr(2, 3), 0);
    if (tag < 1 || tag > 366) {
        return false;
    }
    // The first 31 characters are weighted 4 and 9 in turn, and the sum modulo 35 selects the last
    // one. Example: "rc001" followed by 26 zeros gives 26*4 + 12*9 + 1*4 = 216, and 216 % 35 = 6,
    // so the id must end in '6'.
    std::size_t summe = 0;
    for (std::size_t i = 0; i + 1 < murnId.size(); ++i) {
        const std::size_t k = kMurnAlphabet.find(murnId[i]);
        if (k == std::string::npos) {
            return false;
        }
        summe += k * (i % 2 == 0 ? 4 : 9);
    }
    return murnId.back() == kMurnAlphabet[summe % kMurnAlphabet.size()];
}

bool CheckMurnDaten::checkUuid(const std::string& uuid, std::string& fehler)
{
    // The length comes first because the tests below index fixed positions up to 23.
    if (uuid.size() != 36) {
        fehler += "Falsche Laenge";
        return false;
    }
    for (const std::size_t i : {8u, 13u, 18u, 23u}) {
        if (uuid[i] != '-') {
            fehler += "Bindestriche \"-\" nicht richtig gesetzt";
            return false;
        }
    }
    // Only version 4 passes, as in "123e4567-e89b-42d3-a456-426614174000", where position 14 holds
    // the version and position 19 the variant.
    if (uuid[14] != '4') {
        fehler += "Falsche UUID-Version";
        return false;
    }
    for (std::size_t i = 0; i < uuid.size(); ++i) {
        if (i != 8 && i != 13 && i != 18 && i != 23 &&
            std::string("0123456789abcdefABCDEF").find(uuid[i]) == std::string::npos) {
            fehler += "Unerlaubte Zeichen";
            return false;
        }
    }
    // The two top bits of this digit must be 10, which leaves 8, 9, a and b.
    if (std::string("89abAB").find(uuid[19]) == std::string::npos) {
        fehler += "Falsche Variant-Bits";
        return false;
    }
    return true;
}

bool CheckMurnDaten::isInListe(const std::string& wert, const std::string& liste)
{
    // Tested before the empty list, so an empty value is refused even where every other value
    // would pass.
    if (wert.empty()) {
        return false;
    }
    if (liste.empty()) {
        return true;
    }
    for (const std::string& eintrag : util::split(liste, "|")) {
        if (eintrag == wert) {
            return true;
        }
    }
    return false;
}

}  // namespace tavo::oxa2
