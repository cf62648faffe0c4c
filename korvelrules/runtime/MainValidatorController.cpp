/*
 * Turns a finding of the current rule into an entry in the result: the message text is expanded
 * for the iteration state, the occurrence gets its external form, and both go to the result and
 * the logger. setAktuelleRegel has to come first, since melde takes path, type and flag of the
 * rule from there. The addMeldung overloads all end in melde; texts with '$' pass through
 * renderText or rendere before, which hand each raw placeholder to platzhalter. While such a text
 * is expanded, meldungsFeld_ points at the reported field's name. The check of application
 * conditions stands apart and signals failure by exception, not by a finding.
 */
#include "korvelrules/runtime/MainValidatorController.h"

#include <algorithm>
#include <locale>
#include <memory>
#include <set>
#include <sstream>
#include <unordered_map>
#include <vector>

#include <boost/multiprecision/cpp_int.hpp>

#include "korvelrules/engine/IApplikationsBed.h"
#include "korvelrules/engine/EngineConstants.h"
#include "korvelrules/engine/IDaten.h"
#include "korvelrules/engine/IErgebnis.h"
#include "korvelrules/engine/IMetaDataValidierung.h"
#include "korvelrules/engine/IndexConstants.h"
#include "korvelrules/engine/KorvelRulesException.h"
#include "korvelrules/engine/Pattern.h"
#include "korvelrules/engine/RtExternalIdentifier.h"
#include "korvelrules/engine/TextFunctions.h"
#include "korvelrules/engine/ValidierungsModus.h"
#include "korvelrules/formats/DarstellungsOptionen.h"
#include "korvelrules/formats/FormatDefinitionString.h"
#include "korvelrules/formats/IFormatDefinition.h"
#include "korvelrules/runtime/CheckRunState.h"
#include "korvelrules/runtime/Meldungstext.h"
#include "korvelrules/runtime/MetaFeld.h"
#include "korvelrules/runtime/ValueReference.h"

namespace korvelrules_51_0 {

namespace {

const char kAusnahmeText[] = "Es trat ein Fehler beim Auswerten der Datenprüfung auf: ";
const char kUnbekannt[] = "?";

// The path before any rule is current.
const std::string& keinPfad()
{
    // Static, because regelPfad_ keeps only the address and is dereferenced without a null test.
    static const std::string leer;
    return leer;
}

bool istGanzzahl(const std::string& text)
{
    // At most nine digits, so that std::stoi in indexPlatzhalter cannot overflow a 32-bit int:
    // 999999999 still fits, while 9999999999 would throw. A longer number counts as no integer and
    // is parsed as a field reference there.
    if (text.empty() || text.size() > 9) {
        return false;
    }
    for (char c : text) {
        if (c < '0' || c > '9') {
            return false;
        }
    }
    return true;
}

// The state's value at a layer position, "?" outside it.
std::string lage(const IterationState& state, std::size_t position)
{
    // Position 0 is the USB number, so the first layer index stands at 1. With the indices {1, 4,
    // 2}, position 1 gives "4", position 2 gives "2" and position 3 gives "?".
    if (position >= state.getIndices().size()) {
        return kUnbekannt;
    }
    return intToString(state.getIndices()[position]);
}

const Pattern& indexArithmetik()
{
    // Built on first use and then shared by all threads; the language makes this initialisation
    // happen once.
    static const Pattern muster(meldung::IndexArithmetik, 0);
    return muster;
}

// The parsed reference of a placeholder text. Rule texts are fixed, so each is parsed once
// per thread and kept: parsing costs thousands of instructions, and findings of one rule
// repeat over the occurrences and the declarations. The cache is per thread so that the
// hot path takes no lock; since exception messages may bring texts of their own, it keeps
// only short texts and stops growing at a bound. A text that does not parse throws and is
// not kept.
const FieldReference& geparsteReferenz(const std::string& text)
{
    static constexpr std::size_t kHoechstens = 4096;
    static constexpr std::size_t kLaengstens = 256;
    thread_local std::unordered_map<std::string, FieldReference> referenzen;
    // Takes the texts that are too long or that arrive when the cache is full. The next such text
    // overwrites it, so a reference to it must be used up before another text is parsed.
    // References into the map stay valid while it grows, since an unordered_map does not move its
    // elements.
    thread_local FieldReference zuletzt;
    if (text.size() <= kLaengstens) {
        const auto it = referenzen.find(text);
        if (it != referenzen.end()) {
            return it->second;
        }
        if (referenzen.size() < kHoechstens) {
            return referenzen.emplace(text, parseFieldReference(text)).first->second;
        }
    }
    zuletzt = parseFieldReference(text);
    return zuletzt;
}

} // namespace

std::string intToString(int wert) { return std::to_string(wert); }

// Until a rule is set, the path is empty and the type is 0, which melde reports as an error. The
// three kept identifiers start out empty and are filled by each use.
MainValidatorController::MainValidatorController(IErgebnis* ergebnis, CheckRunState* laufzustand,
                                                 ValidationLogger* logger, const ValidierungsModus* modus,
                                                 IMetaDataValidierung* meta, CheckCommand* command)
    : RuntimeController(ergebnis, laufzustand, logger, modus, meta), regelPfad_(&keinPfad()), regelFlag_(0),
      regelTyp_(0), command_(command), meldungsFeld_(nullptr), meldungsKennung_(std::string(), std::vector<int>(), kKeineUsb),
      meldungsExtern_(std::string(), std::vector<long>(), kKeineUsb),
      platzhalterExtern_(std::string(), std::vector<long>(), kKeineUsb)
{
}

MainValidatorController::~MainValidatorController() = default;

void MainValidatorController::regelNichtAusgewertet(const std::string& text)
{
    getLogger()->regelNichtAusgewertet(*regelPfad_, text);
}

void MainValidatorController::setAktuelleRegel(const std::string& regelPfad, const int& regelTyp, int regelFlag)
{
    // Only the address is kept, so the string must live until the next call or the last report.
    // The deleted overload for temporaries in the header stops the most likely mistake at compile
    // time. Type and flag are copied.
    regelPfad_ = &regelPfad;
    regelTyp_ = regelTyp;
    regelFlag_ = regelFlag;
}

namespace {

// Names the field of the finding being rendered for as long as the rendering lasts, also
// when a placeholder throws.
class FeldDerMeldung {
public:
    FeldDerMeldung(const std::string*& ziel, const std::string& feld) : ziel_(ziel) { ziel_ = &feld; }
    FeldDerMeldung(const FeldDerMeldung&) = delete;
    FeldDerMeldung& operator=(const FeldDerMeldung&) = delete;
    // Goes back to null, not to an earlier value, so two of these objects must not be nested on
    // the same pointer.
    ~FeldDerMeldung() { ziel_ = nullptr; }

private:
    const std::string*& ziel_;
};

} // namespace

void MainValidatorController::addMeldung(const std::string& feldName, const IterationState& state,
                                         const std::string& regelId, const std::string& text)
{
    // A text without placeholders is reported as it stands, without a copy.
    if (text.find('$') == std::string::npos) {
        melde(feldName, -1, state, regelId, text);
        return;
    }
    std::string ausgefuellt;
    {
        // The inner block ends before melde, so the pointer is null again by then. If a
        // placeholder throws, melde is not reached and nothing is reported.
        const FeldDerMeldung feld(meldungsFeld_, feldName);
        ausgefuellt = renderText(state, text);
    }
    melde(feldName, -1, state, regelId, ausgefuellt);
}

void MainValidatorController::addMeldung(const std::string& feldName, const IterationState& state,
                                         const std::string& regelId, const Meldungstext& text)
{
    // The -1 says that the field's number is not known; melde then goes by the name.
    addMeldung(feldName, -1, state, regelId, text);
}

void MainValidatorController::addMeldung(const std::string& feldName, int feldNummer, const IterationState& state,
                                         const std::string& regelId, const Meldungstext& text)
{
    if (!text.hatPlatzhalter()) {
        melde(feldName, feldNummer, state, regelId, text.getText());
        return;
    }
    {
        const FeldDerMeldung feld(meldungsFeld_, feldName);
        // rendere appends, so the buffer must be emptied first; otherwise the text of the previous
        // finding, or the part written before an exception, would stand in front.
        ausgefuellt_.clear();
        rendere(state, text, ausgefuellt_);
    }
    melde(feldName, feldNummer, state, regelId, ausgefuellt_);
}

void MainValidatorController::melde(const std::string& feldName, int feldNummer, const IterationState& state,
                                    const std::string& regelId, const std::string& gerendert)
{
    CheckRunState* laufzustand = getCheckRunState();
    RtExternalIdentifier& ext = meldungsExtern_;
    const std::vector<int>& lagen = state.getIndices();
    // The test for an empty list comes first because begin() + 1 and front() need an element. The
    // search skips the front, which is the USB number and no layer index. For the indices {2, 1,
    // 3} the external form gets the indices 1 and 3 and the USB number 2.
    if (regelFlag_ == 0 && !lagen.empty() &&
        std::find(lagen.begin() + 1, lagen.end(), kIndexSemantischerPlatzhalter) == lagen.end()) {
        // The occurrence has no semantic index to resolve and takes the state's USB number:
        // its external form is the field's path name with the state's indices, without the
        // detour over the internal identifier and the USB numbering.
        // The field of a trusted number is the one its name would find.
        const MetaFeld* feld = laufzustand->feldMitNummer(feldNummer, feldName);
        ext.setze(feld != nullptr ? feld->getPfadName() : laufzustand->getMetaDaten()->getPfadName(feldName),
                  lagen.data() + 1, lagen.size() - 1, lagen.front());
    } else {
        occurrenceInState(feldName, state, SemanticIndexSpec(), std::string(), meldungsKennung_);
        // Set for each finding, -1 included, so that the reused identifier cannot carry the number
        // of an earlier field.
        meldungsKennung_.setFeldNummer(feldNummer);
        laufzustand->toExternalIdentifier(meldungsKennung_, ext);
        // With flag 0 the state's own USB number replaces the one from the conversion, which keeps
        // this branch in line with the direct one above. With another flag the converted number
        // stands.
        if (regelFlag_ == 0 && !lagen.empty()) {
            ext.setUsb(lagen.front());
        }
    }
    ValidationLogger* logger = getLogger();
    // The type picks the wording here and the sink below: 0 is an error, 1 a hint and any other
    // value an info. The two choices must stay in step, or the log would contradict the result.
    const char* art = regelTyp_ == 0 ? "Fuege Fehler ein" : regelTyp_ == 1 ? "Fuege Hinweis ein" : "Fuege Info ein";
    // The line is put together only when it will be logged, so that a run without debug output
    // does not pay for a stream per finding.
    if (logger->isDebugEnabled()) {
        std::ostringstream zeile;
        zeile.imbue(std::locale::classic());
        zeile << art << ": " << *regelPfad_ << " " << regelId << " <" << gerendert << ">";
        logger->debug(zeile.str());
    }
    if (regelTyp_ == 0) {
        getErgebnis()->addFehler(*regelPfad_, regelId, &ext, gerendert);
    } else if (regelTyp_ == 1) {
        getErgebnis()->addHinweis(*regelPfad_, regelId, &ext, gerendert);
    } else {
        getErgebnis()->addInfo(*regelPfad_, regelId, &ext, gerendert);
    }
    // Comes after the result has taken the finding: if adding it throws, the rule is not logged as
    // fired.
    logger->regelFeuert(*regelPfad_, &ext, getCheckRunState()->getDaten());
}

void MainValidatorController::addAusnahmeMeldung(const std::string& feldName, const IterationState& state,
                                                 const std::string& regelId, const std::exception& e)
{
    addMeldung(feldName, state, regelId, kAusnahmeText + std::string(e.what()));
}

std::string MainValidatorController::renderText(const IterationState& state, const std::string& text) const
{
    if (text.find('$') == std::string::npos) {
        return text;
    }
    // The pieces between the '$' alternate between text and placeholder (an odd number of
    // '$' leaves the last piece a placeholder); text pieces are copied without being cut out.
    std::string ergebnis;
    ergebnis.reserve(text.size());
    std::string roh;
    bool istPlatzhalter = false;
    // For "a$b$c" the pieces are the text "a", the placeholder "b" and the text "c". In "10 $$"
    // the piece between the signs is empty and platzhalter returns "$" for it, so the output is
    // "10 $": doubling the sign is how a text shows one.
    for (std::size_t anfang = 0;;) {
        const std::size_t ende = text.find('$', anfang);
        const std::size_t laenge = ende == std::string::npos ? std::string::npos : ende - anfang;
        if (istPlatzhalter) {
            roh.assign(text, anfang, laenge);
            ergebnis += platzhalter(state, roh);
        } else {
            ergebnis.append(text, anfang, laenge);
        }
        if (ende == std::string::npos) {
            return ergebnis;
        }
        // When '$' is the last character, anfang equals the text's size. find then returns npos,
        // and assign and append accept that position and take an empty piece, so the loop ends
        // without a special case.
        anfang = ende + 1;
        istPlatzhalter = !istPlatzhalter;
    }
}

std::string MainValidatorController::renderText(const IterationState& state, const Meldungstext& text) const
{
    if (!text.hatPlatzhalter()) {
        return text.getText();
    }
    std::string ergebnis;
    rendere(state, text, ergebnis);
    return ergebnis;
}

void MainValidatorController::rendere(const IterationState& state, const Meldungstext& text, std::string& out) const
{
    const std::string& ganz = text.getText();
    out.reserve(ganz.size());
    std::string roh;
    // The pieces hold positions within the whole text, so they are copied straight from it.
    for (const Meldungstext::Stueck& stueck : text.getStuecke()) {
        switch (stueck.art) {
        case Meldungstext::Stueck::kText:
            out.append(ganz, stueck.anfang, stueck.laenge);
            break;
        case Meldungstext::Stueck::kFeldstelle:
            // This piece brings its occurrence along, so neither the state nor a parse is needed.
            feldstelle(stueck.kennung, out);
            break;
        case Meldungstext::Stueck::kPlatzhalter:
            roh.assign(ganz, stueck.anfang, stueck.laenge);
            out += platzhalter(state, roh);
            break;
        }
    }
}

void MainValidatorController::feldstelle(const RtInternalIdentifier& id, std::string& out) const
{
    CheckRunState* laufzustand = getCheckRunState();
    RtExternalIdentifier& ext = platzhalterExtern_;
    laufzustand->toExternalIdentifier(id, ext);
    // The same rule as in melde, here with the USB number of the occurrence itself: flag 0 keeps
    // the internal number, another flag leaves the converted one.
    if (regelFlag_ == 0) {
        ext.setUsb(id.getUsb());
    }
    IDaten* daten = laufzustand->getDaten();
    // The signs around the path are part of the output. They are not expanded again, since
    // rendering scans the source text and not what it has written.
    out += '$';
    if (daten != nullptr) {
        out += daten->getPfad(&ext);
    } else {
        // Without a data object there is no printable path, so the plain name stands in.
        out += ext.getName();
    }
    out += '$';
}

std::string MainValidatorController::platzhalter(const IterationState& state, const std::string& roh) const
{
    if (roh.empty()) {
        return "$";
    }
    // Most placeholders have no blanks around them: those are read in place.
    std::string getrimmt;
    const bool mitRand = roh.front() == ' ' || roh.back() == ' ';
    // p refers to roh or to getrimmt, so the usual case makes no copy. getrimmt is declared before
    // it because it has to live as long as p is used.
    const std::string& p = mitRand ? (getrimmt = trimWith(roh, " ")) : roh;
    // The two fixed names must be tested before the general '#' case, which would otherwise treat
    // them as index placeholders and try to parse them as references.
    if (p == "#LfdNr.AnlageNBez") {
        const std::string nummer = lage(state, 1);
        if (nummer == "1") {
            return "steuerpflichtige Person/Ehemann/Person A";
        }
        if (nummer == "2") {
            return "Ehefrau/Person B";
        }
        return kUnbekannt;
    }
    if (p == "#Usb") {
        // A missing, zero or negative USB number is shown as "0" and does not reach the numbering.
        if (state.getIndices().empty() || state.getIndices().front() <= 0) {
            return "0";
        }
        // The numbering is kept per entity of a field; the field being reported names it.
        if (meldungsFeld_ == nullptr || meldungsFeld_->empty()) {
            // Without a field name the numbering cannot be asked, so the internal number is shown
            // as it is. This happens when renderText is called from outside a finding.
            return intToString(state.getIndices().front());
        }
        // The state's list is split again: the front becomes the USB number, the rest the indices
        // of the occurrence.
        const RtInternalIdentifier feld(*meldungsFeld_, std::vector<int>(state.getIndices().begin() + 1,
                                                                        state.getIndices().end()),
                                        state.getIndices().front());
        return intToString(getCheckRunState()->getUsbNumbering().toExternal(feld));
    }
    // A placeholder made of blanks only can be empty after trimming, so this is tested before
    // front().
    if (!p.empty() && p.front() == '#') {
        return indexPlatzhalter(state, p);
    }
    return feldPlatzhalter(state, p);
}

std::string MainValidatorController::indexPlatzhalter(const IterationState& state, const std::string& p) const
{
    Matcher arithmetik(indexArithmetik(), p);
    // Three forms are told apart here: an offset to the last index, a layer number, and a field
    // reference whose last index is wanted. The offset is tried first, because the text after '#'
    // would not pass as a plain number and would go to the reference parser.
    if (arithmetik.matches()) {
        if (state.getIndices().empty()) {
            return kUnbekannt;
        }
        // The offset may have any number of digits: computed exactly, never wrapped.
        const std::size_t zeichen = p.find_first_of("+-", 1);
        // The search for the sign starts at 1, behind the '#', and the digits begin right after
        // the sign.
        const boost::multiprecision::cpp_int m(p.substr(zeichen + 1));
        const boost::multiprecision::cpp_int letzter = state.getLetzterIndex();
        // Both branches are converted explicitly, because Boost's sum and difference are
        // expression objects of different types, for which the conditional operator finds no
        // common type.
        const boost::multiprecision::cpp_int ergebnis =
            p[zeichen] == '-' ? boost::multiprecision::cpp_int(letzter - m) : boost::multiprecision::cpp_int(letzter + m);
        // Results below zero are shown as "0". With a last index of 3, an offset of -5 gives -2
        // and so "0", while +2 gives "5".
        return ergebnis < 0 ? std::string("0") : ergebnis.str();
    }
    const std::string r = p.substr(1);
    if (istGanzzahl(r)) {
        // The number counts layers from 0 and the addition steps over the USB number. With the
        // indices {1, 4, 2}, "#0" reads position 1 and gives "4", "#1" gives "2" and "#2" gives
        // "?".
        return lage(state, static_cast<std::size_t>(std::stoi(r)) + 1);
    }
    ValueReference referenz(geparsteReferenz(r), state);
    RtInternalIdentifier id(std::string(), std::vector<int>(), kKeineUsb);
    referenz.first(id);
    const RtInternalIdentifier aufgeloest = getCheckRunState()->resolve(id);
    // An occurrence without indices, or one whose last index is the mark for a semantic index not
    // found, has no number to show. The empty test also guards back().
    if (aufgeloest.getIndices().empty() || aufgeloest.getIndices().back() == kIndexSemantischNichtGefunden) {
        return kUnbekannt;
    }
    return intToString(aufgeloest.getIndices().back());
}

std::string MainValidatorController::feldPlatzhalter(const IterationState& state, const std::string& p) const
{
    const bool mitWert = endsWith(p, meldung::Wert);
    // Tested before the suffix is cut off, since indexFunktion gets the whole placeholder and
    // looks for the suffix and the attribute mark itself.
    if (startsWith(p, meldung::IndexFunktion)) {
        const std::size_t start = std::char_traits<char>::length(meldung::IndexFunktion);
        const std::size_t ende = p.find(')', start);
        // Without a closing bracket, everything after the function's opening counts as its
        // argument.
        return indexFunktion(state, p, p.substr(start, ende == std::string::npos ? std::string::npos : ende - start));
    }
    // The suffix only selects the output and is no part of the reference, so it is removed before
    // parsing.
    const std::string s = mitWert ? p.substr(0, p.size() - std::char_traits<char>::length(meldung::Wert)) : p;
    const FieldReference& feld = geparsteReferenz(s);
    RtInternalIdentifier id(std::string(), std::vector<int>(), kKeineUsb);
    if (const RtInternalIdentifier* fest = feld.getFesteKennung()) {
        // The first occurrence of a reference that names one whatever the state.
        id = *fest;
    } else {
        ValueReference(feld, state).first(id);
    }
    CheckRunState* laufzustand = getCheckRunState();
    if (mitWert) {
        // A stored raw value is shown unchanged. For an empty one the field's format supplies its
        // null value, and a field without a format gives an empty text.
        const std::string& roh = laufzustand->getRohwert(id);
        if (!roh.empty()) {
            return roh;
        }
        const IFormatDefinition* format = formatVon(id.getName());
        return format != nullptr ? format->getNullWert(getMeta(), getModus()->darstellungsInformation) : std::string();
    }
    // Reached only without the value suffix. A reference with the attribute mark shows what the
    // run state holds for it; the others show the path of the occurrence.
    if (p.find(meldung::Attribut) != std::string::npos) {
        return laufzustand->getWert(id);
    }
    std::string out;
    feldstelle(id, out);
    return out;
}

std::string MainValidatorController::indexFunktion(const IterationState& state, const std::string& p,
                                                   const std::string& s) const
{
    CheckRunState* laufzustand = getCheckRunState();
    std::string v = state.getSemanticWert();
    // The semantic value of the state comes first; only when it is empty is the value looked up in
    // the field s.
    if (v.empty()) {
        const std::size_t k = getMeta()->getMaxIndicesFeld(s).size();
        std::vector<int> indices;
        for (std::size_t i = 1; i <= k; ++i) {
            // Layers are counted from 1, past the USB number, and a layer the state does not have
            // counts as 1.
            indices.push_back(i < state.getIndices().size() ? state.getIndices()[i] : 1);
        }
        if (!indices.empty()) {
            // The last layer is always read at its first occurrence. For a field with two indices
            // and the state {1, 4, 2}, the loop collects {4, 2} and the lookup uses {4, 1}.
            indices.back() = 1;
        }
        v = laufzustand->getWert(RtInternalIdentifier(s, indices, kKeineUsb));
    }
    if (v.empty()) {
        return std::string();
    }
    const IFormatDefinition* format = formatVon(s);
    if (endsWith(p, meldung::Wert)) {
        if (format == nullptr) {
            return v;
        }
        try {
            // Display options held by the run state are preferred; the ones below are built per
            // call from the metadata and the mode only when it has none.
            if (const DarstellungsOptionen* darstellung = laufzustand->getDarstellung()) {
                return format->convert(v, *darstellung, true, getModus()->defdatenSteuernummer);
            }
            const DarstellungsOptionen optionen(getMeta()->getDezimaltrenner(), getModus()->darstellungsInformation,
                                                getMeta()->getBezugsjahr());
            return format->convert(v, optionen, true, getModus()->defdatenSteuernummer);
        } catch (const FormalUngueltigException&) {
            // A value its format rejects becomes an empty text, so that the message is still
            // reported. Other exceptions pass through.
            return std::string();
        }
    }
    const std::size_t pfeil = p.find(meldung::Attribut);
    // The cast gives null for a field without a format as well as for one of another kind, so the
    // test below covers both and returns the plain value.
    const auto* text = dynamic_cast<const FormatDefinitionString*>(format);
    if (pfeil == std::string::npos || text == nullptr) {
        return v;
    }
    // The attribute's name is taken from two characters after the start of the mark, so this
    // offset depends on the length of meldung::Attribut.
    return text->getEnumerationAttribut(v, p.substr(pfeil + 2));
}

void MainValidatorController::pruefeApplikationsBedingung(ValidType& out, const std::string& name,
                                                          const RtInternalIdentifier& id)
{
    CheckRunState* laufzustand = getCheckRunState();
    IMetaDataValidierung* meta = getMeta();
    // Only builds the exception, with application, version and data kind from the metadata; each
    // place that uses it has to throw the result.
    auto fehler = [&](const std::string& text) {
        return ValidatorException(meta->getAnwendung(), meta->getAppVersion(), meta->getDatenart(), text);
    };
    RtExternalIdentifier ext = laufzustand->toExternalIdentifier(id);
    IApplikationsBed* bedingung = laufzustand->getApplikationsBedingung(name);
    if (bedingung == nullptr) {
        throw fehler("Applikationsbedingung '" + name + "' für Regel '" + *regelPfad_ + "' fehlt");
    }
    // Collected before the call, so that the condition can take the identifiers with formal errors
    // into account.
    std::set<const IIdentifier*> bekannt;
    laufzustand->getFormalFehlerIdentifiers(bekannt);
    std::set<const IIdentifier*> erzeugt;
    bool erfuellt = false;
    // Whatever the condition throws leaves here as a ValidatorException naming the condition and
    // the rule, so callers need to know one type only. The error is logged before the throw.
    try {
        erfuellt = bedingung->isErfuellt(laufzustand->getDaten(), &ext, erzeugt, bekannt, getLogger()->getLogger());
    } catch (const std::exception& e) {
        const std::string text = "Applikationsbedingung '" + name + "' in Regel '" + *regelPfad_ +
                                 "' wirft Exception: '" + e.what() + "'.";
        if (getLogger()->isErrorEnabled()) {
            getLogger()->error(text);
        }
        throw fehler(text);
    } catch (...) {
        const std::string text =
            "Applikationsbedingung '" + name + "' in Regel '" + *regelPfad_ + "' wirft unbekannte Exception";
        if (getLogger()->isErrorEnabled()) {
            getLogger()->error(text);
        }
        throw fehler(text);
    }
    // The sense is reversed: a condition that holds gives FALSCH. out is written only here, so it
    // keeps its old value when an exception leaves the method.
    out = erfuellt ? FALSCH : WAHR;
}

} // namespace korvelrules_51_0
