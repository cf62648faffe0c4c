/*
 * Handles free texts and value lists in one class, whose constructors each fill a different part
 * of the shared fields. What is filled then steers the other methods: a pattern or a closed list
 * decides the content test in check, a display mapping switches convert on, and a list order
 * replaces the text order in compare. Parameters are boxed during construction, so getParameter
 * only returns pointers into the object. The table-based kind also keeps a pointer to the cached
 * table and reads attributes from it later, so that table must outlive the format.
 */
#include "korvelrules/formats/FormatDefinitionString.h"

#include "korvelrules/engine/EngineConstants.h"
#include "korvelrules/engine/ITableCache.h"
#include "korvelrules/engine/Pattern.h"
#include "korvelrules/engine/TextFunctions.h"
#include "korvelrules/formats/DarstellungsOptionen.h"
#include "korvelrules/formats/FehlerLookup.h"
#include "korvelrules/formats/FormatCheckContext.h"
#include "korvelrules/formats/FormatReporting.h"
#include "korvelrules/formats/Utf8Text.h"

#include <boost/algorithm/string/replace.hpp>

#include <algorithm>
#include <locale>
#include <stdexcept>

namespace korvelrules_51_0 {

namespace {

const char* const kString = "String";
const char* const kEnumeration = "Enumeration";
const char* const kOffen = "NichtAbgeschlosseneEnumeration";

std::string text(const char* wert)
{
    return wert == nullptr ? std::string() : std::string(wert);
}

// The array ends at its first null entry, so { "A", "B", nullptr } gives two texts. A null array
// gives an empty list.
std::vector<std::string> liste(const char* const* texte)
{
    std::vector<std::string> result;
    for (const char* const* p = texte; p != nullptr && *p != nullptr; ++p) {
        result.emplace_back(*p);
    }
    return result;
}

// Only -1 stands for no length and is replaced; 0 is passed on as it is. The box holds an int in
// either case.
boost::any laengenParameter(int laenge, int wennKeine)
{
    return laenge == -1 ? wennKeine : laenge;
}

// A missing text becomes an empty box, so a caller can tell it from a text by testing the box
// alone.
boost::any textParameter(const std::string& wert)
{
    return wert.empty() ? boost::any() : boost::any(wert);
}

} // namespace

// The lengths used by check and the Meta lengths returned by the getters come from separate fields
// of the record and may differ. With a minimum of -1 the parameter reports 1, while minLaenge_
// keeps -1 and check tests no minimum.
FormatDefinitionString::FormatDefinitionString(const FormatDefString& record)
    : feldtyp_(kString), minLaenge_(record.minLaenge), maxLaenge_(record.maxLaenge),
      minLaengeMeta_(record.minLaengeMeta), maxLaengeMeta_(record.maxLaengeMeta), muster_(text(record.muster)),
      fehlertext_(text(record.fehlertext)), newlineErlaubt_(record.zeilenumbruchErlaubt),
      ohnePruefung_(record.ohnePruefung)
{
    feldtypParameter_ = feldtyp_;
    minLaengeParameter_ = laengenParameter(minLaenge_, 1);
    maxLaengeParameter_ = maxLaenge_;
    fehlertextParameter_ = textParameter(fehlertext_);
}

// minLaenge_ and maxLaenge_ keep their default of -1, so check tests no length for a closed list;
// the parameter values 1 and -1 are only reported.
FormatDefinitionString::FormatDefinitionString(const FormatDefEnumeration& record)
    : feldtyp_(kEnumeration), fehlertext_(text(record.fehlertext)), sValue_(text(record.sValue))
{
    feldtypParameter_ = feldtyp_;
    minLaengeParameter_ = 1;
    maxLaengeParameter_ = -1;
    fehlertextParameter_ = textParameter(fehlertext_);
    setzeWerte(liste(record.werte));
    setzeAnzeigewerte(liste(record.anzeigewerte));
    // Values and display texts belong together by position. If one list is longer, its surplus
    // entries get no mapping, and for a repeated key the last pair stays.
    for (std::size_t i = 0; i < werte_.size() && i < anzeigewerte_.size(); ++i) {
        wertZuAnzeige_[werte_[i]] = anzeigewerte_[i];
        anzeigeZuWert_[anzeigewerte_[i]] = werte_[i];
    }
    const std::vector<std::string> namen = liste(record.attributNamen);
    const std::vector<std::string> attributWerte = liste(record.attributWerte);
    // The attributes lie in one flat list, value after value, with one entry per name. With two
    // names, the second value (i = 1) takes the entries 2 and 3. A list that ends early leaves the
    // remaining attributes out, but each value still gets its map.
    for (std::size_t i = 0; i < werte_.size(); ++i) {
        std::map<std::string, std::string>& eintrag = attribute_[werte_[i]];
        for (std::size_t f = 0; f < namen.size(); ++f) {
            const std::size_t index = i * namen.size() + f;
            if (index < attributWerte.size()) {
                eintrag[namen[f]] = attributWerte[index];
            }
        }
    }
    // The box takes a copy, so attribute_ has to be complete at this point.
    attributeParameter_ = attribute_;
    sValueParameter_ = sValue_;
}

FormatDefinitionString::FormatDefinitionString(const FormatDefOffeneEnumeration& record)
    : feldtyp_(kOffen), maxLaenge_(record.maxLaenge), maxLaengeMeta_(record.maxLaenge)
{
    feldtypParameter_ = feldtyp_;
    minLaengeParameter_ = 1;
    maxLaengeParameter_ = maxLaenge_;
    // Assigned directly instead of through setzeWerte, so werteSet_ stays empty: the values of an
    // open list are offered but do not restrict the input.
    werte_ = liste(record.werte);
    werteParameter_ = werte_;
}

FormatDefinitionString::FormatDefinitionString(const FormatDefTabellenEnumeration& record,
                                               const ITableCache& tableCache)
    : feldtyp_(kEnumeration), minLaenge_(1), fehlertext_(text(record.fehlertext)),
      schluesselSpalte_(text(record.schluesselSpalte))
{
    feldtypParameter_ = feldtyp_;
    minLaengeParameter_ = 1;
    maxLaengeParameter_ = -1;
    fehlertextParameter_ = textParameter(fehlertext_);
    kategorieSpalten_ = liste(record.kategorieSpalten);

    const ITableCache::Tabelle& tabelle = tableCache.getTable(text(record.tabellenName));
    // Only the address is kept; getEnumerationAttribut reads through it long after construction.
    tabelle_ = &tabelle;
    const std::vector<std::string>& schluessel = tabelle.at(schluesselSpalte_);
    const std::string anzeigeName = schluesselSpalte_ + "_Display";
    // For a key column "Land" the display texts are looked for in "Land_Display". Without such a
    // column the key column serves as its own display, and the mappings stay empty.
    anzeigeSpalte_ = tabelle.count(anzeigeName) != 0 ? anzeigeName : schluesselSpalte_;

    for (std::size_t i = 0; i < schluessel.size(); ++i) {
        Zeile zeile;
        for (const auto& spalte : tabelle) {
            // A row keeps the columns whose names begin with the key column's name, among them the
            // key itself. Columns that end before this row are skipped.
            if (startsWith(spalte.first, schluesselSpalte_) && i < spalte.second.size()) {
                zeile[spalte.first] = spalte.second[i];
            }
        }
        std::vector<std::string> kategorie;
        for (const std::string& name : kategorieSpalten_) {
            // Unlike the columns above, a category column must exist and reach every key row;
            // otherwise at throws std::out_of_range.
            kategorie.push_back(tabelle.at(name).at(i));
        }
        // Rows with the same category values collect under one key. Without category columns that
        // key is the empty list and holds all rows.
        kategorien_[kategorie].push_back(std::move(zeile));
    }

    std::vector<std::string> werte;
    // A key may occur in several rows, for example once per category. Its first occurrence fixes
    // its place in the list, which compare uses as sort order.
    for (const std::string& wert : schluessel) {
        if (std::find(werte.begin(), werte.end(), wert) == werte.end()) {
            werte.push_back(wert);
        }
    }
    setzeWerte(std::move(werte));

    std::vector<std::string> anzeigewerte;
    if (anzeigeSpalte_ != schluesselSpalte_) {
        const std::vector<std::string>& anzeige = tabelle.at(anzeigeSpalte_);
        if (anzeige.size() != schluessel.size()) {
            throw std::invalid_argument("Inconsistent table for columns " + schluesselSpalte_ + " and "
                                        + anzeigeSpalte_);
        }
        for (std::size_t i = 0; i < schluessel.size(); ++i) {
            // Must be tested before the assignment below. It adds one display text per distinct
            // key, so anzeigewerte stays parallel to the values: keys A, A, B with texts x, y, z
            // give x, z.
            if (wertZuAnzeige_.count(schluessel[i]) == 0) {
                anzeigewerte.push_back(anzeige[i]);
            }
            wertZuAnzeige_[schluessel[i]] = anzeige[i];
            anzeigeZuWert_[anzeige[i]] = schluessel[i];
        }
    }
    setzeAnzeigewerte(std::move(anzeigewerte));
}

FormatDefinitionString::~FormatDefinitionString() = default;

// Keeps three views of the list in step: the vector for the order, the box for getParameter and
// the set for the fast lookup in check. Code that changes werte_ alone leaves the other two
// behind.
void FormatDefinitionString::setzeWerte(std::vector<std::string> werte)
{
    werte_ = std::move(werte);
    werteParameter_ = werte_;
    werteSet_.insert(werte_.begin(), werte_.end());
}

void FormatDefinitionString::setzeAnzeigewerte(std::vector<std::string> anzeigewerte)
{
    anzeigewerte_ = std::move(anzeigewerte);
    anzeigewerteParameter_ = anzeigewerte_;
}

bool FormatDefinitionString::istOffen() const
{
    return feldtyp_ == kOffen;
}

std::string FormatDefinitionString::getFehlertext() const
{
    return fehlertext_.empty() ? formalErrorText(IFormaleFehlerConstants::ENUMERATION_UNGUELTIGER_WERT)
                               : fehlertext_;
}

// The tests run in a fixed order, content, line breaks, then length, and the first one that fails
// is reported and ends the check. The value is expected in the display form of the run.
int FormatDefinitionString::check(const FormatCheckContext& context, const IMetaDataValidierung*) const
{
    const std::string& value = context.getValue();
    if (!muster_.empty()) {
        Matcher matcher(getPattern(muster_), value);
        if (!matcher.matches()) {
            return reportFormatError(fehlerkeys::STRING_FALSCHES_MUSTER,
                                     replaceFieldPlaceholders(fehlertext_, context), context);
        }
    } else if (!werteSet_.empty() && !istOffen()) {
        const DarstellungsOptionen* optionen = context.getOptions();
        // Uses the same two conditions as convert, so the value is looked up among the display
        // texts exactly when convert would have produced them. Otherwise the stored values apply.
        const bool inAnzeigeform
            = optionen != nullptr && optionen->isKonvertiereEnumerationen() && !wertZuAnzeige_.empty();
        const bool bekannt = inAnzeigeform ? anzeigeZuWert_.count(value) != 0 : werteSet_.count(value) != 0;
        if (!bekannt) {
            return reportFormatError(fehlerkeys::STRING_FALSCHES_MUSTER,
                                     replaceFieldPlaceholders(getFehlertext(), context), context);
        }
    }
    if (!newlineErlaubt_ && value.find_first_of("\r\n") != std::string::npos) {
        return reportFormatError(fehlerkeys::STRING_MIT_NEWLINE,
                                 formalErrorText(IFormaleFehlerConstants::STRING_MIT_NEWLINE), context);
    }
    // A line end "\r\n" counts as one character; dropping the ASCII '\r' bytes would not change
    // whether the text is valid UTF-8, so the pairs are just subtracted.
    std::size_t zeilenenden = 0;
    for (auto pos = value.find("\r\n"); pos != std::string::npos; pos = value.find("\r\n", pos + 2)) {
        ++zeilenenden;
    }
    // "A\r\nB" has four characters and one pair, so its length is 3. A lone '\r' or '\n' counts
    // fully.
    const int laenge = static_cast<int>(utf8Length(value) - zeilenenden);
    // A limit of 0 or below means that no limit is tested; the same holds for the maximum.
    if (minLaenge_ > 0 && laenge < minLaenge_) {
        return reportFormatError(fehlerkeys::STRING_ZU_KURZ,
                                 boost::algorithm::replace_all_copy(
                                     formalErrorText(IFormaleFehlerConstants::STRING_ZU_KURZ), "<minLength>",
                                     std::to_string(minLaenge_)),
                                 context);
    }
    if (maxLaenge_ > 0 && laenge > maxLaenge_) {
        return reportFormatError(fehlerkeys::STRING_ZU_LANG,
                                 boost::algorithm::replace_all_copy(
                                     formalErrorText(IFormaleFehlerConstants::STRING_ZU_LANG), "<maxLength>",
                                     std::to_string(maxLaenge_)),
                                 context);
    }
    return kFormatGueltig;
}

// Parameters that a kind does not fill still return a valid pointer, but to an empty box, so
// callers have to test the box as well as the pointer.
const boost::any* FormatDefinitionString::getParameter(const std::string& key) const
{
    if (key == keys::MinLaenge) {
        return &minLaengeParameter_;
    }
    if (key == keys::MaxLaenge) {
        return &maxLaengeParameter_;
    }
    if (key == keys::Feldtyp) {
        return &feldtypParameter_;
    }
    if (key == keys::Fehlertext) {
        return &fehlertextParameter_;
    }
    if (key == keys::EnumerationWerte) {
        return &werteParameter_;
    }
    if (key == keys::EnumerationOberflaechenwerte) {
        return &anzeigewerteParameter_;
    }
    if (key == keys::EnumerationCategoryValues) {
        return &attributeParameter_;
    }
    // Answered here only for a closed list that has such a text; in the other cases the base class
    // decides.
    if (key == keys::SValue && feldtyp_ == kEnumeration && !sValue_.empty()) {
        return &sValueParameter_;
    }
    return IFormatDefinition::getParameter(key);
}

std::string FormatDefinitionString::convert(const std::string& value, const DarstellungsOptionen& options,
                                            bool toDisplay, IDefdatenSteuernummer*) const
{
    if (wertZuAnzeige_.empty() || !options.isKonvertiereEnumerationen()) {
        return value;
    }
    const std::map<std::string, std::string>& abbildung = toDisplay ? wertZuAnzeige_ : anzeigeZuWert_;
    const auto it = abbildung.find(value);
    // A value without a mapping is returned unchanged, so check can still see and report it as it
    // was entered.
    return it == abbildung.end() ? value : it->second;
}

int FormatDefinitionString::compare(const std::string& a, const std::string& b) const
{
    // A closed list sorts by list position. An unlisted value gets the position after the last
    // entry, so it follows all listed ones, and two unlisted values compare equal.
    if (!werte_.empty() && !istOffen()) {
        const auto position = [this](const std::string& wert) {
            return std::find(werte_.begin(), werte_.end(), wert) - werte_.begin();
        };
        const auto differenz = position(a) - position(b);
        return differenz < 0 ? -1 : (differenz > 0 ? 1 : 0);
    }
    // Free texts and open lists are compared byte by byte without regard to case, using the global
    // locale at the time of the call. Multi-byte characters are not treated as units.
    const std::locale global;
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        const char ca = std::toupper(a[i], global);
        const char cb = std::toupper(b[i], global);
        if (ca != cb) {
            // The unsigned comparison puts bytes from 0x80 upwards after ASCII, whether or not
            // char is signed on the platform.
            return static_cast<unsigned char>(ca) < static_cast<unsigned char>(cb) ? -1 : 1;
        }
    }
    if (a.size() == b.size()) {
        return 0;
    }
    // The common part is equal, so the shorter text comes first: "ab" against "ABC" gives -1.
    return a.size() < b.size() ? -1 : 1;
}

// Reads from the table if there is one, otherwise from the map built out of the record. An unknown
// value, an unknown attribute and an empty attribute all give an empty string and cannot be told
// apart.
std::string FormatDefinitionString::getEnumerationAttribut(const std::string& value, const std::string& attribut) const
{
    if (tabelle_ != nullptr) {
        const std::vector<std::string>& schluessel = tabelle_->at(schluesselSpalte_);
        // If the key occurs in several rows, the first one supplies the attribute.
        const auto zeile = std::find(schluessel.begin(), schluessel.end(), value);
        if (zeile == schluessel.end()) {
            return std::string();
        }
        // Attribute columns carry the key column's name as prefix: key column "Land" and attribute
        // "Name" lead to "Land.Name".
        const auto spalte = tabelle_->find(schluesselSpalte_ + "." + attribut);
        if (spalte == tabelle_->end()) {
            return std::string();
        }
        const std::size_t index = static_cast<std::size_t>(zeile - schluessel.begin());
        return index < spalte->second.size() ? spalte->second[index] : std::string();
    }
    const auto eintrag = attribute_.find(value);
    if (eintrag == attribute_.end()) {
        return std::string();
    }
    const auto it = eintrag->second.find(attribut);
    return it == eintrag->second.end() ? std::string() : it->second;
}

// The values must come in the order of getCategoryColumns, since the whole list is the lookup key.
// An unknown combination gives an empty set; a key found in several matching rows appears once,
// and the result is sorted.
std::set<std::string> FormatDefinitionString::getCategoryValues(const std::vector<std::string>& kategorieWerte) const
{
    std::set<std::string> result;
    const auto eintrag = kategorien_.find(kategorieWerte);
    if (tabelle_ == nullptr || eintrag == kategorien_.end()) {
        return result;
    }
    for (const Zeile& zeile : eintrag->second) {
        const auto it = zeile.find(schluesselSpalte_);
        if (it != zeile.end()) {
            result.insert(it->second);
        }
    }
    return result;
}

} // namespace korvelrules_51_0
