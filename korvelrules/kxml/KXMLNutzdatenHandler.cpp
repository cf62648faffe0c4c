/*
 * Turns the SAX events of one payload into values stored under a path and its occurrence indices.
 * A start tag counts the element among its siblings and extends the shared identifier, character
 * events gather text, and an end tag stores that text if no child element came between, then
 * shortens the identifier again. Root and attachment attributes go to the control information.
 * Attribute problems are collected as messages and reading goes on, while excessive depth or text
 * outside the root ends it with an exception. The wrapper position has to be set before parsing
 * for reported columns to match the caller's text.
 */
#include "korvelrules/kxml/KXMLNutzdatenHandler.h"

#include <locale>
#include <sstream>
#include <utility>

#include <xercesc/sax/Locator.hpp>
#include <xercesc/sax/SAXParseException.hpp>
#include <xercesc/sax2/Attributes.hpp>
#include <xercesc/util/XMLString.hpp>

#include "korvelrules/engine/IDaten.h"
#include "korvelrules/engine/ILogger.h"
#include "korvelrules/engine/IMurnDaten.h"
#include "korvelrules/engine/ISteuerungsInformation.h"

namespace korvelrules_51_0 {

namespace {

constexpr XMLCh kNutzdaten[] = u"Nutzdaten";
constexpr XMLCh kAnhaenge[] = u"Anhaenge";
constexpr XMLCh kVersion[] = u"version";
constexpr XMLCh kArt[] = u"art";
constexpr XMLCh kMurnId[] = u"murnId";
constexpr XMLCh kVerifikationsId[] = u"verifikationsId";
constexpr XMLCh kAlias[] = u"alias";
constexpr XMLCh kReferenzId[] = u"referenzId";
constexpr XMLCh kXsiNamespace[] = u"http://www.w3.org/2001/XMLSchema-instance";
// Starting capacities, not limits: longer paths and deeper nesting simply grow the buffers.
constexpr std::size_t kPfadPuffer = 128;
constexpr std::size_t kEbenenPuffer = 16;

// The inner level that attachments of a version above 1 get in their paths.
constexpr char kAnhaengeSchritt[] = "/Anhaenge";

constexpr char kVersionNotSet[] = "VersionNotSet";
constexpr char kVersionNotSetText[] = "The version information for the model is not set.";
constexpr char kInvalidAttributes[] = "InvalidAttributesPresent";
constexpr char kInvalidAttributesText[] = "There are XML elements with additional invalid attributes.";
constexpr char kAnhaengeVersionNotSet[] = "AnhaengeVersionNotSet";
constexpr char kAnhaengeVersionNotSetText[] = "The version for the root group 'Anhaenge' is not set.";

bool gleich(const XMLCh* a, const XMLCh* b)
{
    return tavoxerces::XMLString::equals(a, b);
}

bool leer(const XMLCh* text)
{
    return text == nullptr || text[0] == 0;
}

} // namespace

namespace {

// The bit of a name's hash class among 64 (FNV-1a over its bytes).
std::uint64_t namensBit(const std::string& name)
{
    std::uint32_t hash = 2166136261u;
    for (const char c : name) {
        hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
    }
    // Folding the upper half into the lower lets all hash bits influence the six that choose the
    // bit.
    return std::uint64_t{1} << ((hash ^ (hash >> 16)) & 63u);
}

} // namespace

// One level exists from the start; it counts the outermost path steps and is never closed.
GeschwisterZaehler::GeschwisterZaehler() : ebenen_(1)
{
    // Room for the siblings of the open elements of a typical payload.
    eintraege_.reserve(4 * kFlachMax);
    namen_.reserve(512);
    ebenen_.reserve(16);
}

GeschwisterZaehler::~GeschwisterZaehler() = default;

// Returns the one-based occurrence of the name on the innermost open level: siblings a, b, a give
// 1, 1, 2. Few distinct names are searched in a flat list; beyond kFlachMax the level changes to a
// hash map.
int GeschwisterZaehler::zaehle(const std::string& name)
{
    Ebene& ebene = ebenen_[offen_ - 1];
    if (ebene.gross) {
        return ++(*ebene.gross)[name];
    }
    // Names are short: comparing them costs less than a hash table. The level's entries are the
    // last ones: those of its closed children are gone.
    const std::uint64_t bit = namensBit(name);
    // A clear bit proves that the name is new here and saves the search. A set bit may come from
    // another name of the same class, so the texts still have to be compared.
    if ((ebene.gesehen & bit) != 0) {
        for (std::size_t k = ebene.ersterEintrag; k < eintraege_.size(); ++k) {
            Eintrag& eintrag = eintraege_[k];
            if (eintrag.laenge == name.size() && namen_.compare(eintrag.anfang, eintrag.laenge, name) == 0) {
                return ++eintrag.anzahl;
            }
        }
    }
    // Repeated names have returned above, so the limit applies to distinct names, not to elements.
    if (eintraege_.size() - ebene.ersterEintrag < kFlachMax) {
        ebene.gesehen |= bit;
        eintraege_.push_back(Eintrag{namen_.size(), name.size(), 1});
        namen_ += name;
        return 1;
    }
    // The counts gathered so far move into the map, so numbering continues without a jump. From
    // then on the level has no flat entries, and the check at the top leads straight to the map.
    ebene.gross = std::make_unique<std::unordered_map<std::string, int>>();
    for (std::size_t k = ebene.ersterEintrag; k < eintraege_.size(); ++k) {
        ebene.gross->emplace(namen_.substr(eintraege_[k].anfang, eintraege_[k].laenge), eintraege_[k].anzahl);
    }
    eintraege_.resize(ebene.ersterEintrag);
    namen_.resize(ebene.namenAnfang);
    // The name was not found above, so the map creates it with 0 and the result is 1.
    return ++(*ebene.gross)[name];
}

void GeschwisterZaehler::oeffneEbene()
{
    // Closed levels stay in the vector for reuse, which is why the fields below are all reset: an
    // old bit set or map would carry counts over from an earlier sibling's children.
    if (offen_ == ebenen_.size()) {
        ebenen_.emplace_back();
    }
    Ebene& ebene = ebenen_[offen_++];
    ebene.ersterEintrag = eintraege_.size();
    ebene.namenAnfang = namen_.size();
    ebene.gesehen = 0;
    ebene.gross.reset();
}

void GeschwisterZaehler::schliesseEbene()
{
    if (offen_ <= 1) {
        return;
    }
    // Cutting both buffers back to the start of the closed level makes the parent's entries the
    // last ones again, as the search in zaehle expects.
    const Ebene& ebene = ebenen_[--offen_];
    eintraege_.resize(ebene.ersterEintrag);
    namen_.resize(ebene.namenAnfang);
}

// The data and control pointers are used without a check and must not be null; alias data, murn
// data and logger may be.
KXMLNutzdatenHandler::KXMLNutzdatenHandler(const KXMLReadContext& context,
                                           const KXMLReaderKonfiguration& konfiguration, ILogger* logger,
                                           KXMLMeldungen& meldungen)
    : daten_(context.daten),
      steuerung_(context.steuerungsInformation),
      aliasDaten_(context.aliasDaten),
      murnDaten_(context.murnDaten),
      logger_(logger),
      meldungen_(meldungen),
      konfiguration_(konfiguration)
{
    // Room for the paths, levels and sibling names of a typical payload, so that its first
    // elements do not grow them step by step: a handler serves one payload.
    identifier_.name().reserve(kPfadPuffer);
    identifier_.indices().reserve(kEbenenPuffer);
    pfadLaengen_.reserve(kEbenenPuffer);
}

KXMLNutzdatenHandler::~KXMLNutzdatenHandler() = default;

void KXMLNutzdatenHandler::setUmschlagPosition(std::size_t zeile, std::size_t spalte, std::size_t laenge)
{
    umschlagZeile_ = zeile;
    umschlagSpalte_ = spalte;
    umschlagLaenge_ = laenge;
}

void KXMLNutzdatenHandler::setDocumentLocator(const tavoxerces::Locator* const locator)
{
    locator_ = locator;
}

// The order matters: name_ is filled before the root is handled, because it can become the art,
// and attributes are read before the path grows.
void KXMLNutzdatenHandler::startElement(const XMLCh* const, const XMLCh* const localname, const XMLCh* const,
                                        const tavoxerces::Attributes& attrs)
{
    // The added wrapper is one level more than the caller wrote.
    if (++tiefe_ > kMaxTiefe + 1) {
        std::ostringstream text;
        text.imbue(std::locale::classic());
        text << "Die Elemente sind tiefer als " << kMaxTiefe << " Ebenen verschachtelt.";
        verweigere(text.str());
    }
    // Text that a parent had before this child is dropped; only leaves are stored.
    zeichen_.clear();
    // The wrapper adds no path step. endElement skips the same name, so opened and closed steps
    // stay paired.
    if (gleich(localname, kNutzdaten)) {
        return;
    }
    // Marks the newest element as a possible leaf until the next end tag.
    sammeln_ = true;
    transcoder_.toUtf8(localname, tavoxerces::XMLString::stringLen(localname), name_);
    const bool anhaenge = gleich(localname, kAnhaenge);
    const std::string* schritt = &name_;

    if (erstesElement_) {
        behandleWurzel(attrs);
        // A root outside the path opens no step, so its children become the first path level.
        if (!konfiguration_.rootInPath) {
            return;
        }
        if (!anhaenge && !konfiguration_.rootPathName.empty()) {
            schritt = &konfiguration_.rootPathName;
        }
    } else if (!anhaenge) {
        merkeAliasUndReferenz(attrs);
    }
    if (anhaenge) {
        behandleAnhaenge(attrs);
    }
    // No open step means that this element is the first one of the path; speichereBlatt needs to
    // know whether that is the attachment group.
    if (pfadLaengen_.empty()) {
        ersteEbeneAnhaenge_ = anhaenge;
    }
    oeffne(*schritt);
}

// Counts the attributes it knows and reports once if others remain: version, art and one unknown
// attribute give 3 > 2.
void KXMLNutzdatenHandler::behandleWurzel(const tavoxerces::Attributes& attrs)
{
    XMLSize_t bekannt = 0;
    const XMLCh* version = attrs.getValue(kVersion);
    if (version != nullptr) {
        ++bekannt;
        steuerung_->setVersion(utf8(version));
    }
    const XMLCh* art = attrs.getValue(kArt);
    if (art != nullptr) {
        ++bekannt;
        // Without an art attribute the configured element name is used, provided the root is in
        // the path or a group name is set; otherwise the element's own name serves.
        steuerung_->setArt(utf8(art));
    } else if ((konfiguration_.rootInPath || !konfiguration_.rootGroupName.empty()) &&
               !konfiguration_.rootElementName.empty()) {
        steuerung_->setArt(konfiguration_.rootElementName);
    } else {
        steuerung_->setArt(name_);
    }
    // An empty version is reported like an absent one, although it has already been passed on
    // above.
    if (leer(version)) {
        meldung(kVersionNotSet, kVersionNotSetText);
    }
    // Schema instance attributes, such as a schema location, are allowed on the root in any
    // number.
    for (XMLSize_t k = 0; k < attrs.getLength(); ++k) {
        if (gleich(attrs.getURI(k), kXsiNamespace)) {
            ++bekannt;
        }
    }
    const XMLCh* murnId = attrs.getValue(kMurnId);
    const XMLCh* verifikationsId = attrs.getValue(kVerifikationsId);
    // Both count as known even when murn data is not read, so they cause no message in that case.
    bekannt += (murnId != nullptr ? 1 : 0) + (verifikationsId != nullptr ? 1 : 0);
    if (konfiguration_.readMurnData && murnDaten_ != nullptr) {
        if (!leer(murnId)) {
            murnDaten_->setMurnId(utf8(murnId));
        }
        if (!leer(verifikationsId)) {
            murnDaten_->setVerifikationsId(utf8(verifikationsId));
        }
    }
    erstesElement_ = false;
    if (attrs.getLength() > bekannt) {
        meldung(kInvalidAttributes, kInvalidAttributesText);
    }
}

// A missing version or an additional attribute is reported and leaves the attachment version as it
// was, which also decides how speichereBlatt builds attachment paths.
void KXMLNutzdatenHandler::behandleAnhaenge(const tavoxerces::Attributes& attrs)
{
    const XMLCh* version = attrs.getValue(kVersion);
    if (leer(version)) {
        meldung(kAnhaengeVersionNotSet, kAnhaengeVersionNotSetText);
        return;
    }
    if (attrs.getLength() > 1) {
        meldung(kInvalidAttributes, kInvalidAttributesText);
        return;
    }
    steuerung_->setAnhaengeVersion(utf8(version));
}

// Replaces the values on each call, even without attributes, so that a child does not inherit the
// alias or reference of its parent.
void KXMLNutzdatenHandler::merkeAliasUndReferenz(const tavoxerces::Attributes& attrs)
{
    if (attrs.getLength() == 0) {
        hatAlias_ = false;
        alias_.clear();
        hatReferenzId_ = false;
        referenzId_.clear();
        return;
    }
    const XMLCh* alias = attrs.getValue(kAlias);
    const XMLCh* referenzId = attrs.getValue(kReferenzId);
    hatAlias_ = alias != nullptr;
    alias_ = hatAlias_ ? utf8(alias) : std::string();
    hatReferenzId_ = referenzId != nullptr;
    referenzId_ = hatReferenzId_ ? utf8(referenzId) : std::string();
    const XMLSize_t bekannt = (hatAlias_ ? 1 : 0) + (hatReferenzId_ ? 1 : 0);
    if (attrs.getLength() > bekannt) {
        meldung(kInvalidAttributes, kInvalidAttributesText);
    }
}

// Counting has to come before the new level opens, or the element would be counted among its own
// children. With path "/A" and a second B below it, length 2 is remembered, the path becomes
// "/A/B" and the indices {1, 2}.
void KXMLNutzdatenHandler::oeffne(const std::string& schritt)
{
    const int index = geschwister_.zaehle(schritt);
    geschwister_.oeffneEbene();
    std::string& pfad = identifier_.name();
    pfadLaengen_.push_back(pfad.size());
    pfad += '/';
    pfad += schritt;
    identifier_.indices().push_back(index);
}

// Exact reverse of oeffne; needs an open step, since back() and pop_back() are undefined on an
// empty vector.
void KXMLNutzdatenHandler::schliesse()
{
    geschwister_.schliesseEbene();
    identifier_.name().resize(pfadLaengen_.back());
    pfadLaengen_.pop_back();
    identifier_.indices().pop_back();
}

void KXMLNutzdatenHandler::characters(const XMLCh* const chars, const XMLSize_t length)
{
    // Directly inside the added wrapper stands what the caller wrote outside its root
    // elements, where a document allows nothing but white space.
    if (tiefe_ == 1) {
        for (XMLSize_t k = 0; k < length; ++k) {
            if (chars[k] != u' ' && chars[k] != u'\t' && chars[k] != u'\r' && chars[k] != u'\n') {
                verweigere("Text ausserhalb des Wurzelelements ist nicht zulaessig.");
            }
        }
        return;
    }
    // A parser may deliver one text in several pieces, so they are appended.
    zeichen_.append(chars, length);
}

void KXMLNutzdatenHandler::endElement(const XMLCh* const, const XMLCh* const localname, const XMLCh* const)
{
    --tiefe_;
    if (gleich(localname, kNutzdaten)) {
        return;
    }
    // The flag is still set only if no other element ended since this one started, which makes it
    // a leaf. An empty element counts as well and is stored without text.
    if (sammeln_ && !pfadLaengen_.empty()) {
        speichereBlatt();
    }
    // Keeps the enclosing element from being stored as a leaf when its own end tag follows.
    sammeln_ = false;
    zeichen_.clear();
    hatAlias_ = false;
    alias_.clear();
    hatReferenzId_ = false;
    referenzId_.clear();
    // A root left out of the path has nothing to close.
    if (!pfadLaengen_.empty()) {
        schliesse();
    }
}

void KXMLNutzdatenHandler::speichereBlatt()
{
    // The identifier keeps the open elements' path and indices; a leaf only borrows it.
    std::vector<long>& indices = identifier_.indices();
    std::string& name = identifier_.name();
    const std::string& anhaengeVersion = steuerung_->getAnhaengeVersion();
    // Applies from the first step down, so all leaves below the attachment group get the
    // additional level, whatever version other than "1" is set.
    const bool zweiteAnhaengeEbene = !anhaengeVersion.empty() && anhaengeVersion != "1" && ersteEbeneAnhaenge_;
    if (zweiteAnhaengeEbene) {
        // Inserting at the front equals inserting behind the first step, as both are named alike:
        // "/Anhaenge/X" with {1, 3} becomes "/Anhaenge/Anhaenge/X" with {1, 1, 3}.
        name.insert(0, kAnhaengeSchritt);
        indices.insert(indices.begin() + 1, 1);
    }
    if (logger_ != nullptr && logger_->isDebugEnabled()) {
        std::ostringstream zeile;
        zeile.imbue(std::locale::classic());
        zeile << "Fuege Element '" << name << "' mit Indices [";
        for (std::size_t k = 0; k < indices.size(); ++k) {
            zeile << (k == 0 ? "" : ",") << indices[k];
        }
        zeile << "] und Wert hinzu.";
        logger_->debug(zeile.str());
    }
    transcoder_.toUtf8(zeichen_.data(), zeichen_.size(), wert_);
    daten_->addWert(&identifier_, std::move(wert_));
    // An alias attribute that is present but empty stores nothing.
    if (aliasDaten_ != nullptr && !alias_.empty()) {
        aliasDaten_->addWert(&identifier_, alias_);
    }
    if (konfiguration_.readMurnData && murnDaten_ != nullptr && !referenzId_.empty()) {
        murnDaten_->addWert(&identifier_, referenzId_);
    }
    // The shared identifier must be as before, because schliesse cuts the path to a length
    // remembered without the additional level. The size minus one leaves out the terminating zero.
    if (zweiteAnhaengeEbene) {
        name.erase(0, sizeof(kAnhaengeSchritt) - 1);
        indices.erase(indices.begin() + 1);
    }
}

// Only collects; unlike verweigere it does not stop the reading.
void KXMLNutzdatenHandler::meldung(const char* schluessel, const char* text)
{
    meldungen_.emplace_back(schluessel, text);
}

// Never returns. Without a locator the position is reported as 0, 0.
void KXMLNutzdatenHandler::verweigere(const std::string& text) const
{
    std::size_t zeile = 0;
    std::size_t spalte = 0;
    if (locator_ != nullptr) {
        zeile = static_cast<std::size_t>(locator_->getLineNumber());
        spalte = static_cast<std::size_t>(locator_->getColumnNumber());
        // The wrapper moves only what follows it on its own line. With wrapper column 10 and
        // length 11, column 30 is reported as 19, while column 21 stays.
        if (zeile == umschlagZeile_ && spalte > umschlagSpalte_ + umschlagLaenge_) {
            spalte -= umschlagLaenge_;
        }
    }
    std::ostringstream ganz;
    ganz.imbue(std::locale::classic());
    ganz << text << " (Zeile " << zeile << ", Spalte " << spalte << ")";
    XMLCh* nachricht = transcoder_.fromUtf8(ganz.str());
    const tavoxerces::SAXParseException fehler(nachricht, nullptr, nullptr, zeile, spalte);
    // The exception holds its own copy of the message, so the buffer is released here; after the
    // throw nothing could do it.
    tavoxerces::XMLString::release(&nachricht);
    throw fehler;
}

void KXMLNutzdatenHandler::warning(const tavoxerces::SAXParseException& exc)
{
    if (logger_ != nullptr && logger_->isWarnEnabled()) {
        logger_->warn(utf8(exc.getMessage()));
    }
}

// Returning normally lets the parser continue, so such errors are logged only.
void KXMLNutzdatenHandler::error(const tavoxerces::SAXParseException& exc)
{
    if (logger_ != nullptr && logger_->isErrorEnabled()) {
        logger_->error(utf8(exc.getMessage()));
    }
}

void KXMLNutzdatenHandler::fatalError(const tavoxerces::SAXParseException& exc)
{
    if (logger_ != nullptr && logger_->isErrorEnabled()) {
        logger_->error(utf8(exc.getMessage()));
    }
    // Thrown whether or not a logger exists, so that a fatal error ends the parse.
    throw tavoxerces::SAXParseException(exc);
}

} // namespace korvelrules_51_0
