/*
 * Answers metadata queries about one form field and checks and converts single values with the
 * field's format. The constructor creates the format and stores the properties of the table
 * record; initStruktur then adds what depends on the containers, so it has to run once these are
 * registered and before findeSbKz is used. Afterwards getWert sorts a key by kind and takes the
 * answer from the application, the format or the stored properties. Answers worked out on first
 * use are kept in members behind once flags, which lets const calls from several threads return
 * references to them. Checks by getWertParams and convert both end in pruefeEinzeln.
 */
#include "korvelrules/runtime/MetaFeld.h"

#include <algorithm>
#include <stdexcept>

#include "korvelrules/engine/DarstellungsInformation.h"
#include "korvelrules/engine/EngineConstants.h"
#include "korvelrules/engine/IndexConstants.h"
#include "korvelrules/engine/KorvelRulesException.h"
#include "korvelrules/engine/RtExternalIdentifier.h"
#include "korvelrules/engine/ValidationLogger.h"
#include "korvelrules/formats/DarstellungsOptionen.h"
#include "korvelrules/formats/FehlerLookup.h"
#include "korvelrules/formats/FormatCheckContext.h"
#include "korvelrules/formats/FormatDefinitionDatum.h"
#include "korvelrules/formats/FormatDefinitionString.h"
#include "korvelrules/formats/FormatFactory.h"
#include "korvelrules/formats/Utf8Text.h"
#include "korvelrules/runtime/DatenImpl.h"
#include "korvelrules/runtime/IMetaContainer.h"
#include "korvelrules/runtime/MetaContainer.h"
#include "korvelrules/runtime/MetaDataValidierungIntern.h"
#include "korvelrules/runtime/MetaDatenartVZApp.h"
#include "korvelrules/runtime/MetaTables.h"
#include "korvelrules/runtime/TextIndex.h"
#include "korvelrules/runtime/ValidType.h"

namespace korvelrules_51_0 {

namespace {

// Tells getWert where an answer comes from. Eigenschaft is the fallback for keys missing from the
// kind table, so an unknown key ends up in the property store, which throws for it.
enum class SchluesselArt { Eigenschaft, DezimalTrenner, Name, SbKzIndexFeld, Format };

constexpr char kEnumerationFreitextBezeichnung[] = "EnumerationFreitextBezeichnung";
constexpr char kInterneNr[] = "InterneNr";
constexpr int kFehlerPflichtfeld = 85;

// The keys the field admits to, including those answered by the format or the application and
// never stored here. A key passed to setWert must be listed, or building the field throws. The
// closing null pointer ends the list for MetaEntity.
const char* const kFeldSchluessel[] = {keys::Name,
                                       keys::PfadName,
                                       keys::MaxZeile,
                                       keys::MaxLaenge,
                                       keys::MinLaenge,
                                       keys::Feldtyp,
                                       keys::Fehlertext,
                                       keys::Nachkommastellen,
                                       keys::Format,
                                       darstellung::WertWahr,
                                       darstellung::WertFalsch,
                                       keys::EnumerationWerte,
                                       darstellung::DezimalTrenner,
                                       keys::FormatKennzeichen,
                                       keys::UniqueName,
                                       keys::Sonderdruck,
                                       keys::EingefuegtKennzeichen,
                                       kEnumerationFreitextBezeichnung,
                                       keys::VordruckZeilennummer,
                                       keys::MaxIndices,
                                       keys::EnumerationOberflaechenwerte,
                                       keys::SValue,
                                       keys::ExplicitlyMandatory,
                                       keys::EnumerationCategoryValues,
                                       kInterneNr,
                                       keys::Validierung,
                                       keys::TransientField,
                                       keys::SbKzRepetition1,
                                       keys::SbKz,
                                       keys::IndexFieldRequired4SbKzQuery,
                                       keys::IndexField,
                                       keys::HierarchyLevel4UsbMapping,
                                       keys::CustomErrorMessageForRequired,
                                       keys::Annotation,
                                       nullptr};

// Keys that getWert hands to getFormatWert. The array is walked by its size, so it has no closing
// null pointer, and a null entry must not be added. Each key also stands in kFeldSchluessel, so
// that the key list reports it.
const char* const kFormatSchluessel[] = {keys::MinLaenge,        keys::MaxLaenge,       keys::Feldtyp,
                                         keys::Fehlertext,       keys::Nachkommastellen, keys::Format,
                                         darstellung::WertWahr,  darstellung::WertFalsch, keys::EnumerationWerte,
                                         keys::EnumerationOberflaechenwerte, keys::EnumerationCategoryValues,
                                         keys::SValue};

// Table texts may be null, and constructing a std::string from a null pointer is undefined, so
// null becomes the empty text.
std::string text(const char* t) { return t != nullptr ? std::string(t) : std::string(); }

// The keys answered apart from the stored properties, found with one hash lookup: the
// metadata are asked per value on every hot path.
SchluesselArt artDesSchluessels(const std::string& schluessel, std::uint64_t hash)
{
    // Filled on the first call; the language guarantees that concurrent first calls wait for the
    // finished table, which is read without a lock from then on.
    static const TextIndex<SchluesselArt> arten = [] {
        TextIndex<SchluesselArt> tabelle;
        tabelle.einfuegen(darstellung::DezimalTrenner, SchluesselArt::DezimalTrenner);
        tabelle.einfuegen(keys::Name, SchluesselArt::Name);
        // The constructor stores the index field's name under this key, but the kind table is
        // consulted first, so getWert answers with the resolved field pointer instead.
        tabelle.einfuegen(keys::IndexFieldRequired4SbKzQuery, SchluesselArt::SbKzIndexFeld);
        for (const char* format : kFormatSchluessel) {
            tabelle.einfuegen(format, SchluesselArt::Format);
        }
        return tabelle;
    }();
    const SchluesselArt* art = arten.finde(schluessel, hash);
    return art == nullptr ? SchluesselArt::Eigenschaft : *art;
}

// The common answer for "no entry". It is static because findeSbKz returns references, which must
// not point to a temporary.
const std::pair<std::string, std::string>& leeresPaar()
{
    static const std::pair<std::string, std::string> leer;
    return leer;
}

// Searching backwards from position 0 can match at the start alone, so the rest of the text is not
// scanned.
bool beginntMit(const std::string& text, const char* anfang) { return text.rfind(anfang, 0) == 0; }

} // namespace

// Keeps the pointers to the application and to the record's sbKz table without copying what they
// point to: the application must outlive the field, and the table must still exist when
// initStruktur reads it.
MetaFeld::MetaFeld(MetaDatenartVZApp* app, const MetaFeldDef& record,
                   const std::map<std::string, std::string>& annotationen)
    : maxZeile_(record.maxZeile), nummer_(record.nummer), indexFeld_(record.indexFeld),
      explizitPflicht_(record.explizitPflicht), transient_(record.transient), uniqueName_(text(record.name)),
      pfadName_(text(record.pfad)), app_(app), eigenschaften_(kFeldSchluessel), sbKzAnzahl_(record.sbKzAnzahl),
      sbKzRecords_(record.sbKz), sbKzIndexFeldName_(text(record.sbKzIndexFeld))
{
    format_.reset(createFormatDefinition(record.formatTyp, record.format, app));
    if (!format_) {
        throw std::runtime_error("Das Feld '" + pfadName_ + "' hat den unbekannten Formattyp " +
                                 std::to_string(record.formatTyp) + ".");
    }
    // The pointer form of any_cast gives null for a missing parameter or another type instead of
    // throwing; feldtyp_ then keeps its initial value.
    if (const auto* feldtyp = boost::any_cast<std::string>(format_->getParameter(keys::Feldtyp))) {
        feldtyp_ = *feldtyp;
    }
    // Remembered here so that convert can return such values unchanged without asking the format
    // again.
    if (const auto* text = dynamic_cast<const FormatDefinitionString*>(format_.get())) {
        ohnePruefung_ = text->isOhnePruefung();
    }
    // The name is the last path component: "/A/B/C" gives "C", and a path without a slash is its
    // own name.
    const auto pos = pfadName_.rfind('/');
    nameText_ = pos == std::string::npos ? pfadName_ : pfadName_.substr(pos + 1);

    eigenschaften_.setWert(keys::Name, nameText_);
    eigenschaften_.setWert(keys::UniqueName, uniqueName_);
    eigenschaften_.setWert(keys::PfadName, pfadName_);
    eigenschaften_.setWert(keys::MaxZeile, maxZeile_);
    eigenschaften_.setWert(keys::Validierung, nummer_);
    eigenschaften_.setWert(keys::FormatKennzeichen, text(record.formatKennzeichen));
    eigenschaften_.setWert(keys::EingefuegtKennzeichen, text(record.eingefuegtKennzeichen));
    eigenschaften_.setWert(keys::Sonderdruck, text(record.sonderdruck));
    eigenschaften_.setWert(keys::VordruckZeilennummer, text(record.vordruckZeilennummer));
    eigenschaften_.setWert(keys::TransientField, transient_);
    eigenschaften_.setWert(keys::ExplicitlyMandatory, explizitPflicht_);
    eigenschaften_.setWert(keys::IndexField, indexFeld_);
    eigenschaften_.setWert(keys::IndexFieldRequired4SbKzQuery, sbKzIndexFeldName_);
    // boost::any gives a value back only as the exact type stored, so the cast settles that
    // readers must ask for int.
    eigenschaften_.setWert(keys::HierarchyLevel4UsbMapping, static_cast<int>(record.hierarchyLevel4UsbMapping));
    // A negative count is raised to 0, since it would put the end of the range before its start.
    // Without a table the key stays unset and reads as empty, which differs from a stored empty
    // vector.
    if (record.sbKzRepetition1 != nullptr) {
        sbKzRepetition1_.assign(record.sbKzRepetition1,
                                record.sbKzRepetition1 + std::max<std::int32_t>(record.sbKzRepetition1Anzahl, 0));
        eigenschaften_.setWert(keys::SbKzRepetition1, sbKzRepetition1_);
    }
    if (!annotationen.empty()) {
        eigenschaften_.setWert(keys::Annotation, annotationen);
    }
    // A mandatory field gets its own error text or, when that is null or empty, the general text
    // of the error number. For other fields the key stays unset.
    if (explizitPflicht_) {
        std::string pflichtText = text(record.pflichtFehlertext);
        if (pflichtText.empty()) {
            pflichtText = formalErrorText(kFehlerPflichtfeld);
        }
        eigenschaften_.setWert(keys::CustomErrorMessageForRequired, pflichtText);
    }
}

MetaFeld::~MetaFeld() = default;

const std::set<std::string>& MetaFeld::getSchluesselListe() const { return eigenschaften_.getSchluesselListe(); }

const std::string& MetaFeld::getName() const { return nameText_; }

// Needs the application's containers to be registered, because the limits of the levels are read
// from them. Both results are cleared first, so a repeated call rebuilds them instead of
// appending.
void MetaFeld::initStruktur(const MetaDatenartVZApp& app)
{
    maxIndices_.clear();
    // Visits the containers above the field from the outside in, starting at 1 to skip the leading
    // slash: "/A/B/C" asks for "/A" and then "/A/B". A container that is not found, or whose
    // MaxIndex is not a long, adds no level.
    for (std::size_t pos = pfadName_.find('/', 1); pos != std::string::npos; pos = pfadName_.find('/', pos + 1)) {
        const MetaContainer* container = app.getContainerNachPfad(pfadName_.substr(0, pos));
        if (container == nullptr) {
            continue;
        }
        if (const auto* maxIndex = boost::any_cast<long>(&container->getWert(keys::MaxIndex))) {
            maxIndices_.push_back(*maxIndex);
        }
    }
    // The field's own row limit is the innermost level. With limits 1 and 5 for the two containers
    // and 3 rows, the result is {1, 5, 3}; findeSbKz expects exactly one index for each of these
    // entries.
    maxIndices_.push_back(maxZeile_);
    eigenschaften_.setWert(keys::MaxIndices, maxIndices_);

    sbKz_.clear();
    for (int r = 0; sbKzRecords_ != nullptr && r < sbKzAnzahl_; ++r) {
        const SbKzDef& record = sbKzRecords_[r];
        const std::int32_t muster[] = {record.p1, record.p2, record.p3, record.p4, record.p5};
        std::size_t naechstes = 0;
        std::vector<long> key;
        key.reserve(maxIndices_.size());
        // The record holds numbers just for levels that can repeat; a level with a maximum below 2
        // gets 1 and uses up none of them. With limits {1, 5, 3}, p1 = 4 and p2 = 2 the key is {1,
        // 4, 2}. Once the five numbers are spent, further levels get 1 too.
        for (const long maximum : maxIndices_) {
            if (maximum < 2 || naechstes >= 5) {
                key.push_back(1);
            } else {
                key.push_back(muster[naechstes++]);
            }
        }
        // Of two records with the same key, the later one replaces the earlier.
        sbKz_[key] = std::make_pair(text(record.sachbereich), text(record.kennzahl));
    }
    eigenschaften_.setWert(keys::SbKz, sbKz_);
}

// Turns the text stored under VZ into a number, "2023" into 2023. If the value is not a text, or
// stoi cannot read a number from it or finds it out of range, the year is 2000.
int MetaFeld::getBezugsjahr() const
{
    const auto* vz = boost::any_cast<std::string>(&app_->getWert(keys::VZ));
    if (vz == nullptr) {
        return 2000;
    }
    try {
        return std::stoi(*vz);
    } catch (const std::exception&) {
        return 2000;
    }
}

bool MetaFeld::istFormatSchluessel(const std::string& schluessel) const
{
    return artDesSchluessels(schluessel, textIndexHash(schluessel)) == SchluesselArt::Format;
}

// Looks the field up once and keeps the result, even a null one. The first call must therefore
// come after the application has registered its fields, or the missing field would stay missing.
const IMetaFeld* MetaFeld::sbKzIndexFeld() const
{
    // The cast to the interface pointer decides the type held by the boost::any. Without it a
    // MetaFeld pointer would be stored, and the any_cast below would throw.
    std::call_once(sbKzIndexFeldFlag_,
                   [this] { sbKzIndexFeld_ = static_cast<const IMetaFeld*>(app_->getFeld(sbKzIndexFeldName_)); });
    return boost::any_cast<const IMetaFeld*>(sbKzIndexFeld_);
}

const boost::any& MetaFeld::getWert(const std::string& schluessel) const
{
    // One hash of the key serves both the kind table and the stored properties.
    const std::uint64_t hash = textIndexHash(schluessel);
    switch (artDesSchluessels(schluessel, hash)) {
    case SchluesselArt::DezimalTrenner:
        // The decimal separator belongs to the application, so the field passes on the
        // application's value instead of keeping a copy.
        return app_->getWert(keys::Dezimaltrenner);
    case SchluesselArt::Name:
        std::call_once(nameFlag_, [this] { name_ = nameText_; });
        return name_;
    case SchluesselArt::SbKzIndexFeld:
        // Called for its effect: it fills sbKzIndexFeld_, whose reference is returned next.
        sbKzIndexFeld();
        return sbKzIndexFeld_;
    case SchluesselArt::Format:
        return getFormatWert(schluessel);
    case SchluesselArt::Eigenschaft:
        break;
    }
    return eigenschaften_.getWert(schluessel, hash);
}

// Answers from the format, after the cases where the field type needs a value the format's
// parameter does not supply directly. Computed values go into members because the caller receives
// a reference.
const boost::any& MetaFeld::getFormatWert(const std::string& schluessel) const
{
    const bool istEnumeration = feldtyp_ == "Enumeration";
    if (schluessel == keys::EnumerationCategoryValues) {
        std::call_once(kategorienFlag_, [this, istEnumeration] {
            const boost::any* wert = istEnumeration ? format_->getParameter(keys::EnumerationCategoryValues) : nullptr;
            if (wert != nullptr && !wert->empty()) {
                kategorien_ = *wert;
            } else {
                // Other field types, and enumerations without categories, get an empty map of the
                // usual type, so a caller's cast to that map still succeeds.
                kategorien_ = std::map<std::string, std::map<std::string, std::string>>();
            }
        });
        return kategorien_;
    }
    const auto* text = dynamic_cast<const FormatDefinitionString*>(format_.get());
    if (istEnumeration && text != nullptr && schluessel == keys::Fehlertext) {
        std::call_once(enumFehlertextFlag_, [this, text] { enumFehlertext_ = text->getFehlertext(); });
        return enumFehlertext_;
    }
    const bool istLaenge = schluessel == keys::MinLaenge || schluessel == keys::MaxLaenge;
    if (istEnumeration && istLaenge) {
        // One flag covers both lengths, since one pass finds them together. Lengths count
        // characters, not bytes: the values "a", "abc" and "ab" give a minimum of 1 and a maximum
        // of 3. Without values both are 0.
        std::call_once(enumLaengenFlag_, [this] {
            const auto* werte = boost::any_cast<std::vector<std::string>>(format_->getParameter(keys::EnumerationWerte));
            int kleinste = 0;
            int groesste = 0;
            if (werte != nullptr && !werte->empty()) {
                // The minimum has to start from a real value; started at 0, it could never rise to
                // the shortest length.
                kleinste = static_cast<int>(utf8Length(werte->front()));
                for (const auto& wert : *werte) {
                    const int laenge = static_cast<int>(utf8Length(wert));
                    kleinste = std::min(kleinste, laenge);
                    groesste = std::max(groesste, laenge);
                }
            }
            enumMinLaenge_ = kleinste;
            enumMaxLaenge_ = groesste;
        });
        return schluessel == keys::MinLaenge ? enumMinLaenge_ : enumMaxLaenge_;
    }
    if (feldtyp_ == "String" && text != nullptr && istLaenge) {
        if (schluessel == keys::MinLaenge) {
            std::call_once(stringMinLaengeFlag_, [this, text] { stringMinLaenge_ = text->getMinLaenge(); });
            return stringMinLaenge_;
        }
        std::call_once(stringMaxLaengeFlag_, [this, text] { stringMaxLaenge_ = text->getMaxLaenge(); });
        return stringMaxLaenge_;
    }
    return *format_->getParameter(schluessel);
}

// Finds the pair for one repetition of the field. The indices count from 1, one for each entry of
// maxIndices_; a wrong number of them, or one out of range, gives the empty pair. The key is built
// in a fixed order: the caller's indices, then the position of indexWert, then the levels reset to
// 1. The last step can thus override the one before it.
const std::pair<std::string, std::string>& MetaFeld::findeSbKz(const std::vector<long>& indices,
                                                              const std::string& indexWert) const
{
    if (indices.size() != maxIndices_.size()) {
        return leeresPaar();
    }
    for (std::size_t i = 0; i < indices.size(); ++i) {
        if (indices[i] < 1 || indices[i] > maxIndices_[i]) {
            return leeresPaar();
        }
    }
    const IMetaFeld* z = sbKzIndexFeld();
    std::vector<long> key = indices;
    if (z != nullptr) {
        const auto* werte = boost::any_cast<std::vector<std::string>>(&z->getWert(keys::EnumerationWerte));
        if (werte == nullptr) {
            return leeresPaar();
        }
        // The index value must be one of the index field's enumeration values, because its
        // position there becomes the index; an unknown value gives the empty pair.
        const auto it = std::find(werte->begin(), werte->end(), indexWert);
        if (it == werte->end()) {
            return leeresPaar();
        }
        const auto& zPfad = boost::any_cast<const std::string&>(z->getWert(keys::PfadName));
        // Derives the level from the depth of the index field's path: "/A/B/C" has 3 slashes, so
        // the level is 1, that of container "/A/B".
        const long ebene = static_cast<long>(std::count(zPfad.begin(), zPfad.end(), '/')) - 2;
        if (ebene < 0 || ebene >= static_cast<long>(key.size())) {
            return leeresPaar();
        }
        // Positions count from 0 and indices from 1: the second enumeration value gives index 2,
        // whatever the caller passed for this level.
        key[static_cast<std::size_t>(ebene)] = 1 + (it - werte->begin());
    } else if (!indexWert.empty()) {
        return leeresPaar();
    }
    if (sbKz_.empty()) {
        return leeresPaar();
    }
    // Repetitions of these levels share the entry of the first one. The levels count from 0: with
    // level 2 listed, the key {1, 4, 2} becomes {1, 4, 1}. Levels outside the key are skipped.
    for (const long ebene : sbKzRepetition1_) {
        if (ebene >= 0 && ebene < static_cast<long>(key.size())) {
            key[static_cast<std::size_t>(ebene)] = 1;
        }
    }
    const auto it = sbKz_.find(key);
    return it == sbKz_.end() ? leeresPaar() : it->second;
}

// Returns the kennzahl half of the pair stored by initStruktur, or an empty text when there is no
// match. The reference points into the field's table or to the shared empty pair, so a new run of
// initStruktur can invalidate it.
const std::string& MetaFeld::getWertIndex(const std::vector<long>& indices, const std::string& indexWert) const
{
    return findeSbKz(indices, indexWert).second;
}

// The same lookup as getWertIndex, with the sachbereich half of the pair as its answer.
const std::string& MetaFeld::getEintragIndex(const std::vector<long>& indices, const std::string& indexWert) const
{
    return findeSbKz(indices, indexWert).first;
}

// Gives the shortest or longest length of a value as displayed with the given options; a key other
// than MaxLaenge is treated as the minimum. The text "null" from the options means that no display
// text was chosen, and the format's own setting is used.
int MetaFeld::displayLaenge(const std::string& schluessel, const DarstellungsInformation& information) const
{
    const char dezimaltrenner = boost::any_cast<char>(app_->getWert(keys::Dezimaltrenner));
    const DarstellungsOptionen options(dezimaltrenner, information, getBezugsjahr());
    const bool max = schluessel == keys::MaxLaenge;
    const auto eigeneLaenge = [this](const char* key) {
        const auto* wert = boost::any_cast<std::string>(format_->getParameter(key));
        return wert != nullptr ? static_cast<int>(utf8Length(*wert)) : 0;
    };
    // This type has a single display text, so its length is both minimum and maximum.
    if (feldtyp_ == "Ja") {
        if (options.getWertWahr() == "null") {
            return boost::any_cast<int>(*format_->getParameter(schluessel));
        }
        return static_cast<int>(utf8Length(options.getWertWahr()));
    }
    if (feldtyp_ == "JaNein") {
        const int e = options.getWertWahr() == "null" ? eigeneLaenge(darstellung::WertWahr)
                                                      : static_cast<int>(utf8Length(options.getWertWahr()));
        const int f = options.getWertFalsch() == "null" ? eigeneLaenge(darstellung::WertFalsch)
                                                        : static_cast<int>(utf8Length(options.getWertFalsch()));
        // Two texts are possible, so the lengths are compared: with "Ja" and "Nein" the maximum is
        // 4 and the minimum 2.
        return max ? std::max(e, f) : std::min(e, f);
    }
    // The length of a date range also depends on its separator, which the plain date calls below
    // do not take.
    if (const auto* bereich = dynamic_cast<const FormatDefinitionDatumBereich*>(format_.get())) {
        return max ? options.getMaxLaengeDatumBereich(bereich->getDatumsformat(), bereich->getBereichTrenner())
                   : options.getMinLaengeDatumBereich(bereich->getDatumsformat(), bereich->getBereichTrenner());
    }
    const auto* datum = dynamic_cast<const FormatDefinitionDatum*>(format_.get());
    if (datum == nullptr) {
        return boost::any_cast<int>(*format_->getParameter(schluessel));
    }
    return max ? options.getMaxLaengeDatum(datum->getDatumsformat()) : options.getMinLaengeDatum(datum->getDatumsformat());
}

// Parameters matter for three cases: Validierung checks a value, the two length keys may take
// display information, and Annotation takes a name. For other keys they are ignored and getWert
// answers. Note that Validierung without parameters throws here, while getWert returns the field's
// number for it.
boost::any MetaFeld::getWertParams(const std::string& schluessel, const std::vector<boost::any>& parameter) const
{
    if (schluessel == keys::Validierung) {
        if (parameter.empty()) {
            throw std::runtime_error(
                "Unerwarteter Fehler beim Aufruf des internen Schluessels MetaFeld::KEY_Validierung.");
        }
        // The value must be held as std::string; another type makes the cast throw
        // boost::bad_any_cast.
        const auto& wert = boost::any_cast<const std::string&>(parameter[0]);
        IDefdatenSteuernummer* definitionData = nullptr;
        if (parameter.size() > 1) {
            definitionData = const_cast<IDefdatenSteuernummer*>(
                boost::any_cast<const IDefdatenSteuernummer*>(parameter[1]));
        }
        // These four types are not checked without the tax-office data; the answer is FALSCH,
        // whereas a value that fails its check throws.
        if (definitionData == nullptr && (feldtyp_ == "Steuernummer" || feldtyp_ == "Laenderkuerzel" ||
                                          feldtyp_ == "Bundesfinanzamtsnummer" || feldtyp_ == "Bundessteuernummer")) {
            return FALSCH;
        }
        const char dezimaltrenner = boost::any_cast<char>(app_->getWert(keys::Dezimaltrenner));
        const DarstellungsOptionen options(dezimaltrenner, DarstellungsInformation(), getBezugsjahr());
        // Receives the error entries but is dropped afterwards; here the return code alone
        // decides, and the exception text is built from value and path.
        ErgebnisFacade ergebnis;
        if (pruefeEinzeln(wert, RtExternalIdentifier(pfadName_, {1, 1}, 1), options, definitionData, ergebnis) ==
            kFormatFehler) {
            throw std::runtime_error("Der Wert '" + wert + "' ist fuer das Feld '" + pfadName_ + "' nicht gueltig.");
        }
        return true;
    }
    if (schluessel == keys::MaxLaenge || schluessel == keys::MinLaenge) {
        if (parameter.size() > 1) {
            throw std::runtime_error(
                "Anzahl der zusaetzlich zum Schluessel uebergebenen Parameter darf hoechstens 1 sein");
        }
        // The prefix "Ja" covers both "Ja" and "JaNein". Other field types ignore the parameter
        // and answer with their plain length.
        if (parameter.size() == 1 && (beginntMit(feldtyp_, "Datum") || beginntMit(feldtyp_, "Ja"))) {
            // The parameter must hold a pointer to const DarstellungsInformation; a pointer to
            // non-const is another type for boost::any and is rejected, as is a null pointer.
            const auto* information = boost::any_cast<const DarstellungsInformation*>(&parameter[0]);
            if (information == nullptr || *information == nullptr) {
                throw std::runtime_error("Falscher Datentyp fuer Parameter (erwartet: DarstellungsInformation).");
            }
            return displayLaenge(schluessel, **information);
        }
        return getWert(schluessel);
    }
    if (schluessel == keys::Annotation) {
        return MetaEntity::getAnnotation(*this, schluessel, parameter);
    }
    return getWert(schluessel);
}

// Runs the format's check on one value outside a delivery. Logger, data and context are created
// anew for each call, so concurrent checks share none of them. The context points to these locals
// and to the caller's objects and must not be used after the call. Errors are added to ergebnis.
int MetaFeld::pruefeEinzeln(const std::string& wert, const IIdentifier& id, const DarstellungsOptionen& options,
                            IDefdatenSteuernummer* definitionData, ErgebnisFacade& ergebnis) const
{
    LoggerImpl logger;
    ValidationLogger validationLogger(&logger);
    DatenImpl daten;
    const FormatCheckContext context(wert, &id, &ergebnis, false, &options, definitionData, &validationLogger,
                                     &daten);
    return format_->check(context, app_->getRegelmengenMeta());
}

// Returns the text of the first error entry. An empty result stands for a passed check, but also
// for a failure that left no entry, and convert goes on in both cases.
std::string MetaFeld::pruefeFormal(const std::string& wert, const DarstellungsOptionen& options,
                                   IDefdatenSteuernummer* definitionData) const
{
    ErgebnisFacade ergebnis;
    if (pruefeEinzeln(wert, RtExternalIdentifier(nameText_, {1, 1}, kKeineUsb), options, definitionData, ergebnis) !=
            kFormatFehler ||
        ergebnis.getEintraege().empty()) {
        return std::string();
    }
    return ergebnis.getEintraege().front().text;
}

// Converts between the stored and the displayed form, checking the input on the way and throwing
// FormalUngueltigException with the error text when the check finds one. Null information means
// default display options.
std::string MetaFeld::convert(const std::string& wert, const DarstellungsInformation* information, bool toDisplay,
                              const IDefdatenSteuernummer* definitionData) const
{
    if (ohnePruefung_) {
        return wert;
    }
    // The tax-office data are only read; the formats take them without const.
    auto* defdaten = const_cast<IDefdatenSteuernummer*>(definitionData);
    const char dezimaltrenner = boost::any_cast<char>(app_->getWert(keys::Dezimaltrenner));
    const DarstellungsInformation leer;
    const DarstellungsOptionen options(dezimaltrenner, information != nullptr ? *information : leer, getBezugsjahr());
    std::string ergebnis;
    std::string fehler;
    if (toDisplay) {
        // For display the input is in stored form, so it is checked with default options; the
        // requested ones apply to the output and come into play in the final conversion.
        fehler = pruefeFormal(wert, DarstellungsOptionen(dezimaltrenner, leer, getBezugsjahr()), defdaten);
    } else if (feldtyp_ == "Steuernummer") {
        fehler = pruefeFormal(wert, options, defdaten);
    } else {
        // Converts before checking, so an exception thrown by the conversion reaches the caller
        // ahead of the check's message. The result is held back until the check has passed.
        ergebnis = format_->convert(wert, options, false, defdaten);
        fehler = pruefeFormal(wert, options, defdaten);
    }
    if (!fehler.empty()) {
        throw FormalUngueltigException("Der Wert '" + wert +
                                       "' ist mit der gegebenen Darstellungsinformation formal ungueltig: " + fehler);
    }
    // Only the branch that converts first can have filled this. For display, for a Steuernummer
    // and after an empty first result, the conversion happens below.
    if (!ergebnis.empty()) {
        return ergebnis;
    }
    return format_->convert(wert, options, toDisplay, defdaten);
}

// Takes the first path component and looks it up with a leading slash: "/A/B/C" and "A/B" both ask
// for "/A". An empty path or a lone "/" has no component and gives null.
const IMetaContainer* MetaFeld::getWurzelContainer() const
{
    const std::size_t anfang = (!pfadName_.empty() && pfadName_[0] == '/') ? 1 : 0;
    const auto ende = pfadName_.find('/', anfang);
    if (pfadName_.size() <= anfang) {
        return nullptr;
    }
    const std::string wurzel = "/" + pfadName_.substr(anfang, ende == std::string::npos ? std::string::npos : ende - anfang);
    return app_->getContainerNachPfad(wurzel);
}

} // namespace korvelrules_51_0
