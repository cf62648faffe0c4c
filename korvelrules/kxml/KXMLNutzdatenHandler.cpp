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

int GeschwisterZaehler::zaehle(const std::string& name)
{
    if (gross_) {
        return ++(*gross_)[name];
    }
    // Names are short: comparing them costs less than hashing one.
    for (Eintrag& eintrag : flach_) {
        if (eintrag.name == name) {
            return ++eintrag.anzahl;
        }
    }
    if (flach_.size() < kFlachMax) {
        flach_.push_back(Eintrag{name, 1});
        return 1;
    }
    gross_ = std::make_unique<std::unordered_map<std::string, int>>();
    for (Eintrag& eintrag : flach_) {
        gross_->emplace(std::move(eintrag.name), eintrag.anzahl);
    }
    flach_.clear();
    return ++(*gross_)[name];
}

void GeschwisterZaehler::leeren()
{
    flach_.clear();
    gross_.reset();
}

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
    zeichen_.clear();
    if (gleich(localname, kNutzdaten)) {
        return;
    }
    sammeln_ = true;
    transcoder_.toUtf8(localname, tavoxerces::XMLString::stringLen(localname), name_);
    const bool anhaenge = gleich(localname, kAnhaenge);
    const std::string* schritt = &name_;

    if (erstesElement_) {
        behandleWurzel(attrs);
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
    if (offen_ == 0) {
        ersteEbeneAnhaenge_ = anhaenge;
    }
    oeffne(*schritt);
}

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
        steuerung_->setArt(utf8(art));
    } else if ((konfiguration_.rootInPath || !konfiguration_.rootGroupName.empty()) &&
               !konfiguration_.rootElementName.empty()) {
        steuerung_->setArt(konfiguration_.rootElementName);
    } else {
        steuerung_->setArt(name_);
    }
    if (leer(version)) {
        meldung(kVersionNotSet, kVersionNotSetText);
    }
    for (XMLSize_t k = 0; k < attrs.getLength(); ++k) {
        if (gleich(attrs.getURI(k), kXsiNamespace)) {
            ++bekannt;
        }
    }
    const XMLCh* murnId = attrs.getValue(kMurnId);
    const XMLCh* verifikationsId = attrs.getValue(kVerifikationsId);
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

void KXMLNutzdatenHandler::oeffne(const std::string& schritt)
{
    GeschwisterZaehler& geschwister = offen_ == 0 ? oberste_ : ebenen_[offen_ - 1].kinder;
    const int index = geschwister.zaehle(schritt);
    if (offen_ == ebenen_.size()) {
        ebenen_.emplace_back();
    }
    Ebene& ebene = ebenen_[offen_++];
    ebene.pfadLaengeDavor = pfad_.size();
    ebene.kinder.leeren();
    pfad_ += '/';
    pfad_ += schritt;
    identifier_.indices().push_back(index);
}

void KXMLNutzdatenHandler::schliesse()
{
    --offen_;
    pfad_.resize(ebenen_[offen_].pfadLaengeDavor);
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
    zeichen_.append(chars, length);
}

void KXMLNutzdatenHandler::endElement(const XMLCh* const, const XMLCh* const localname, const XMLCh* const)
{
    --tiefe_;
    if (gleich(localname, kNutzdaten)) {
        return;
    }
    if (sammeln_ && offen_ > 0) {
        speichereBlatt();
    }
    sammeln_ = false;
    zeichen_.clear();
    hatAlias_ = false;
    alias_.clear();
    hatReferenzId_ = false;
    referenzId_.clear();
    if (offen_ > 0) {
        schliesse();
    }
}

void KXMLNutzdatenHandler::speichereBlatt()
{
    // The identifier keeps the open elements' indices; a leaf only borrows it.
    std::vector<long>& indices = identifier_.indices();
    std::string& name = identifier_.name();
    name = pfad_;
    const std::string& anhaengeVersion = steuerung_->getAnhaengeVersion();
    const bool zweiteAnhaengeEbene = !anhaengeVersion.empty() && anhaengeVersion != "1" && ersteEbeneAnhaenge_;
    if (zweiteAnhaengeEbene) {
        name.insert(0, "/Anhaenge");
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
    if (aliasDaten_ != nullptr && !alias_.empty()) {
        aliasDaten_->addWert(&identifier_, alias_);
    }
    if (konfiguration_.readMurnData && murnDaten_ != nullptr && !referenzId_.empty()) {
        murnDaten_->addWert(&identifier_, referenzId_);
    }
    if (zweiteAnhaengeEbene) {
        indices.erase(indices.begin() + 1);
    }
}

void KXMLNutzdatenHandler::meldung(const char* schluessel, const char* text)
{
    meldungen_.emplace_back(schluessel, text);
}

void KXMLNutzdatenHandler::verweigere(const std::string& text) const
{
    std::size_t zeile = 0;
    std::size_t spalte = 0;
    if (locator_ != nullptr) {
        zeile = static_cast<std::size_t>(locator_->getLineNumber());
        spalte = static_cast<std::size_t>(locator_->getColumnNumber());
        if (zeile == umschlagZeile_ && spalte > umschlagSpalte_ + umschlagLaenge_) {
            spalte -= umschlagLaenge_;
        }
    }
    std::ostringstream ganz;
    ganz.imbue(std::locale::classic());
    ganz << text << " (Zeile " << zeile << ", Spalte " << spalte << ")";
    XMLCh* nachricht = transcoder_.fromUtf8(ganz.str());
    const tavoxerces::SAXParseException fehler(nachricht, nullptr, nullptr, zeile, spalte);
    tavoxerces::XMLString::release(&nachricht);
    throw fehler;
}

void KXMLNutzdatenHandler::warning(const tavoxerces::SAXParseException& exc)
{
    if (logger_ != nullptr && logger_->isWarnEnabled()) {
        logger_->warn(utf8(exc.getMessage()));
    }
}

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
    throw tavoxerces::SAXParseException(exc);
}

} // namespace korvelrules_51_0
