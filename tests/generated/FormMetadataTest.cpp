/*
 * Checks the metadata of one form as the engine would read it: the application record, the
 * container and field tables, lookups by path or name, sampled field formats and the allowed code
 * points. Two small helpers ask getMetaInstanz() through the open-value interface and unwrap the
 * pointer, and alsText turns the properties into text that can stand beside a table literal. Two
 * forwarding classes answer from the same instance but leave the lookups by name to the interface,
 * so both routes can be compared. Row order in the field table matters, because a field's
 * Validierung number is expected to equal its row index.
 */
#include "generated/tavo_q71_2023/Meta_tavo_q71_2023.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "generated/tavo_q71_2023/MetaTabellen_tavo_q71_2023.h"
#include "generated/tavo_q71_2023/QYValidator_tavo_q71_2023.h"
#include "korvelrules/runtime/IMetaContainer.h"
#include "korvelrules/runtime/IMetaFeld.h"
#include "korvelrules/runtime/IXMLReader.h"
#include "korvelrules/runtime/IXMLWriter.h"
#include "korvelrules/runtime/MetaDataValidierungIntern.h"

namespace tavo_q71_2023 {
namespace {

using korvelrules_51_0::IMetaContainer;
using korvelrules_51_0::IMetaFeld;

// Any scalar property as text, so that table rows can compare without caring
// whether the engine stores a number as int or long.
std::string alsText(const boost::any& wert)
{
    // Empty is kept apart from an empty string: BranchUrsprung yields "", while Nachkommastellen
    // of a String field yields "<leer>".
    if (wert.empty()) {
        return "<leer>";
    }
    // The pointer form of any_cast returns null on a mismatch instead of throwing, so the types
    // can be tried in turn. It matches the exact type and converts nothing, so a bool never ends
    // up in the int branch as "1".
    if (const auto* s = boost::any_cast<std::string>(&wert)) {
        return *s;
    }
    if (const auto* i = boost::any_cast<int>(&wert)) {
        return std::to_string(*i);
    }
    if (const auto* l = boost::any_cast<long>(&wert)) {
        return std::to_string(*l);
    }
    if (const auto* b = boost::any_cast<bool>(&wert)) {
        return *b ? "true" : "false";
    }
    if (const auto* c = boost::any_cast<char>(&wert)) {
        // Built as a one-character string, because std::to_string would print the character's
        // number instead.
        return std::string(1, *c);
    }
    // A type not handled above becomes a text naming it, so a comparison fails with a readable
    // message instead of an exception.
    return std::string("<Typ ") + wert.type().name() + ">";
}

// Accepts a path or a name. The cast by value throws bad_any_cast unless the any holds exactly a
// const IMetaFeld*, so an unknown name has to come back as a typed null pointer and not as an
// empty any.
const IMetaFeld* feld(const std::string& name)
{
    const boost::any wert = getMetaInstanz().getWertParams("MetaFeld", {boost::any(name)});
    return boost::any_cast<const IMetaFeld*>(wert);
}

// Works as feld does, with the same demand on the type held, here const IMetaContainer*. The tests
// call it with paths only when they expect a hit.
const IMetaContainer* container(const std::string& pfad)
{
    const boost::any wert = getMetaInstanz().getWertParams("MetaContainer", {boost::any(pfad)});
    return boost::any_cast<const IMetaContainer*>(wert);
}

TEST(FormMetadataTest, ApplicationAnswersNameAndRecordKeys)
{
    const Meta_tavo_q71_2023& meta = getMetaInstanz();
    EXPECT_EQ(meta.getName(), "tavo_Q71_2023_51.0.0");
    struct Fall {
        const char* schluessel;
        const char* erwartet;
    };
    const Fall faelle[] = {
        {"VZ", "2023"},       {"Datenart", "Q71"},       {"AppVersion", "2023"},
        {"Version", "10.0"},  {"BranchUrsprung", ""},    {"Anwendung", "tavo"},
        {"Dezimaltrenner", ","}, {"kXMLSchemaSpecificationVersion", "2.0"}, {"AnhaengeVersion", "1"},
        {"VZbasiert", "true"}, {"A12DV", "true"},        {"kXMLRootGroupLevelAsRoot", "false"},
        {"kXMLRootElementName", "Q71"},
    };
    for (const Fall& f : faelle) {
        EXPECT_EQ(alsText(meta.getWert(f.schluessel)), f.erwartet) << f.schluessel;
    }
    // alsText gives "2023" for a string and for a number alike, so the stored type is pinned
    // separately; the check on Dezimaltrenner below does the same for char.
    EXPECT_EQ(meta.getWert("VZ").type(), typeid(std::string));
    // This checks two things: the cast throws if the any holds another pointer type, a non-const
    // one included, and the comparison then rules out null.
    EXPECT_NE(boost::any_cast<const korvelrules_51_0::IXMLReader*>(meta.getWert("XMLReader")), nullptr);
    EXPECT_NE(boost::any_cast<const korvelrules_51_0::IXMLWriter*>(meta.getWert("XMLWriter")), nullptr);
    EXPECT_EQ(meta.getWert("Dezimaltrenner").type(), typeid(char));
    EXPECT_TRUE(meta.getWert("Annotation").empty()) << "the application record carries no annotations";
    EXPECT_TRUE(meta.getWertParams("Annotation", {boost::any(std::string("_Cpp_point_colon_instead_substitute"))})
                    .empty());
}

TEST(FormMetadataTest, EveryContainerAndFieldLoads)
{
    EXPECT_EQ(kContainerAnzahl, 97u);
    EXPECT_EQ(kFeldAnzahl, 218u);
    for (std::size_t i = 0; i < kContainerAnzahl; ++i) {
        const IMetaContainer* c = container(kContainer[i].pfad);
        // ASSERT rather than EXPECT, because the next line dereferences the pointer and the test
        // must stop here if the lookup failed.
        ASSERT_NE(c, nullptr) << kContainer[i].pfad;
        EXPECT_EQ(alsText(c->getWert("PfadName")), kContainer[i].pfad);
    }
    // The terminator sits one past the counted rows, so the array has to hold at least
    // kContainerAnzahl + 1 entries. The field table keeps the same rule.
    EXPECT_EQ(kContainer[kContainerAnzahl].pfad, nullptr) << "the table ends with a null path";
    for (std::size_t i = 0; i < kFeldAnzahl; ++i) {
        const IMetaFeld* nachPfad = feld(kFelder[i].pfad);
        ASSERT_NE(nachPfad, nullptr) << kFelder[i].pfad;
        // Pointers are compared, so both lookups must reach the same object. This also needs
        // unique names: if two rows shared one, the name could find only one of them and the other
        // row would fail.
        EXPECT_EQ(feld(kFelder[i].name), nachPfad) << "a path and a name find the same field";
        // Row 0 answers "0" and the last of the 218 rows answers "217". Inserting a row therefore
        // shifts the number of every later field, and the fixed numbers below with it.
        EXPECT_EQ(alsText(nachPfad->getWert("Validierung")), std::to_string(i)) << "numbers run in table order";
    }
    EXPECT_EQ(kFelder[kFeldAnzahl].pfad, nullptr);
    // The four entities begin where the table says.
    EXPECT_EQ(alsText(feld("E3201001")->getWert("Validierung")), "169") << "the first row of /UN";
    EXPECT_EQ(alsText(feld("E3300201")->getWert("Validierung")), "194") << "the first row of /FV";
    EXPECT_EQ(alsText(feld("Unterfallart")->getWert("Validierung")), "199") << "the first row of /Vorsatz";
    EXPECT_EQ(feld("/USt2A/Ber_Erkl/E9999999"), nullptr);
}

// Metadata that answer only through open values: the lookups by name take the interface's
// general way.
class NurOffeneWerte : public korvelrules_51_0::IMetaDatenartVZApp {
public:
    const std::set<std::string>& getSchluesselListe() const override { return getMetaInstanz().getSchluesselListe(); }
    const std::string& getName() const override { return getMetaInstanz().getName(); }
    const boost::any& getWert(const std::string& schluessel) const override
    {
        return getMetaInstanz().getWert(schluessel);
    }
    // The inherited lookups by name end up here, since this class does not override them. That
    // makes it the place where a derived class can step into a running lookup.
    boost::any getWertParams(const std::string& schluessel, const std::vector<boost::any>& parameter) const override
    {
        return getMetaInstanz().getWertParams(schluessel, parameter);
    }
};

// The direct lookups by name answer what the lookups through open values answer, for
// every path and name of the form and for texts it does not know.
TEST(FormMetadataTest, DirectLookupsAnswerAsTheOpenOnes)
{
    // None of these six texts may find anything: they cover the empty text, a bare slash, a
    // trailing slash and an entity name without its slash. A hit on one of them would also raise
    // the count at the end.
    std::vector<std::string> texte = {"", "/", "Nichts", "/USt2A/Ber_Erkl/E9999999", "/USt2A/", "USt2A"};
    for (std::size_t i = 0; i < kContainerAnzahl; ++i) {
        texte.emplace_back(kContainer[i].pfad);
    }
    for (std::size_t i = 0; i < kFeldAnzahl; ++i) {
        texte.emplace_back(kFelder[i].pfad);
        texte.emplace_back(kFelder[i].name);
    }
    const Meta_tavo_q71_2023& meta = getMetaInstanz();
    const NurOffeneWerte allgemein;
    // Counts real hits, because the comparisons alone would also pass if every lookup returned
    // null.
    std::size_t gefunden = 0;
    for (const std::string& text : texte) {
        EXPECT_EQ(meta.sucheMetaFeld(text), feld(text)) << text;
        EXPECT_EQ(allgemein.sucheMetaFeld(text), feld(text)) << text;
        EXPECT_EQ(meta.sucheMetaContainer(text), container(text)) << text;
        EXPECT_EQ(allgemein.sucheMetaContainer(text), container(text)) << text;
        gefunden += (feld(text) != nullptr ? 1 : 0) + (container(text) != nullptr ? 1 : 0);
    }
    // With 97 containers and 218 fields this is 97 + 2 * 218 = 533: one hit for each container
    // path and two for each field, by path and by name.
    EXPECT_EQ(gefunden, kContainerAnzahl + 2 * kFeldAnzahl);
}

// Metadata that, while answering a lookup by name, look up another name the same way.
class FragenSelbstNach : public NurOffeneWerte {
public:
    boost::any getWertParams(const std::string& schluessel, const std::vector<boost::any>& parameter) const override
    {
        // The flag stops the recursion. The nested sucheMetaFeld comes back into this method with
        // innen_ set and goes straight to the base class; without it the calls would nest without
        // end.
        if (schluessel == "MetaFeld" && !innen_) {
            innen_ = true;
            // The result is dropped on purpose; only the timing counts. The nested name passes
            // through before the outer parameter is read below, so if the lookup kept its name in
            // storage shared between calls, the outer one would now search for "Nichts".
            sucheMetaFeld("Nichts");
            innen_ = false;
        }
        return NurOffeneWerte::getWertParams(schluessel, parameter);
    }

private:
    // Mutable because getWertParams is const. It is a plain bool, so one object must not be used
    // from several threads at once.
    mutable bool innen_ = false;
};

TEST(FormMetadataTest, ALookupWithinALookupKeepsTheOuterName)
{
    const FragenSelbstNach meta;
    EXPECT_EQ(meta.sucheMetaFeld("E3000901"), feld("E3000901"));
    // Rules out that the comparison above held only because both sides were null.
    EXPECT_NE(meta.sucheMetaFeld("E3000901"), nullptr);
}

// The validator answers its properties from constants of its own; they agree with
// the metadata built from the application record.
TEST(FormMetadataTest, PropertiesAgreeWithTheApplicationRecord)
{
    const QYValidator_tavo_q71_2023 validator;
    for (const char* key :
         {"Datenart", "AppVersion", "Version", "Anwendung", "BranchUrsprung", "Dezimaltrenner", "VZbasiert", "A12DV",
          "VZ"}) {
        EXPECT_EQ(alsText(validator.getProperty(key)), alsText(getMetaInstanz().getWert(key))) << key;
        // The type is compared as well, since a separator held as char and one held as string give
        // the same text.
        EXPECT_EQ(validator.getProperty(key).type(), getMetaInstanz().getWert(key).type()) << key;
    }
}

TEST(FormMetadataTest, ContainersAnswerTheirRepetitions)
{
    struct Fall {
        const char* pfad;
        const char* name;
        const char* maxIndex;
    };
    const Fall faelle[] = {
        {"/FV/Aufst_aller_vertr_Unt/Einz", "Einz", "99"},
        {"/USt2A/Ber_VoSt_15a/Grdst_erstm_Verw/Ang_Grdst", "Ang_Grdst", "99"},
        {"/USt2A/Allg", "Allg", "1"},
        {"/Vorsatz/Rueckuebermittlung", "Rueckuebermittlung", "1"},
        {"/UN/Erg_Ang_Ums/Tabelle/In_stpfl_Ums_ent", "In_stpfl_Ums_ent", "1"},
    };
    for (const Fall& f : faelle) {
        const IMetaContainer* c = container(f.pfad);
        ASSERT_NE(c, nullptr) << f.pfad;
        EXPECT_EQ(alsText(c->getWert("PfadName")), f.pfad);
        EXPECT_EQ(alsText(c->getWert("Name")), f.name) << f.pfad;
        EXPECT_EQ(alsText(c->getWert("MaxIndex")), f.maxIndex) << f.pfad;
        // The property must be absent altogether; a stored 0 would come out as a non-empty any and
        // fail.
        EXPECT_TRUE(c->getWert("MaxUSB").empty()) << f.pfad << " has no USB maximum";
    }
}

// Sampled rows of the field table: type, decimals, maximum length, insertion marker,
// form line and, where the field has one, Sachbereich and Kennzahl.
TEST(FormMetadataTest, SampledFieldsCarryTheirFormatAndFormProperties)
{
    struct Fall {
        const char* name;
        const char* feldtyp;
        const char* nachkommastellen;  // "<leer>" where the format has none
        const char* maxLaenge;
        const char* eingefuegt;
        const char* zeile;
        const char* kennzahl;  // "" where the field has none
    };
    const Fall faelle[] = {
        {"E3000601", "Ja", "<leer>", "<leer>", "", "3", "110"},
        {"E3001203", "String", "<leer>", "4", "", "8", ""},
        {"E3002203", "Enumeration", "<leer>", "<leer>", "", "17", "133"},
        {"E3002301", "GeldBetragOhneCent", "0", "5", "", "20", "238"},
        {"E3003303", "GeldBetragOhneCent", "0", "13", "", "22", "177"},
        {"E3003304", "GeldBetragMitCent", "2", "16", "", "22", ""},
        {"E3002801", "GeldBetragOhneCent", "0", "12", "", "28", "157"},
        {"E3102901", "GeldBetragMitCent", "2", "15", "", "35", "317"},
        {"E3007404", "Zahl", "2", "16", "", "89", ""},
        {"E3011401", "GeldBetragMitCent", "2", "16", "", "119", "820"},
        {"E3002507", "String", "<leer>", "60", "E", "", ""},
        {"Informationsteil", "Ja", "<leer>", "<leer>", "P", "", ""},
        {"E3201101", "JaNein", "<leer>", "<leer>", "", "16", "870"},
        {"E3201901", "GeldBetragOhneCent", "0", "13", "", "20", "898"},
        {"E3300203", "String", "<leer>", "14", "", "2", ""},
        {"TeleNummer", "String", "<leer>", "3", "J", "", ""},
        {"Bescheid", "JaNein", "<leer>", "<leer>", "E", "", ""},
    };
    for (const Fall& f : faelle) {
        const IMetaFeld* m = feld(f.name);
        ASSERT_NE(m, nullptr) << f.name;
        EXPECT_EQ(alsText(m->getWert("Feldtyp")), f.feldtyp) << f.name;
        EXPECT_EQ(alsText(m->getWert("Nachkommastellen")), f.nachkommastellen) << f.name;
        // For rows marked "<leer>" the length is not checked at all, so these rows do not claim
        // that the property is empty.
        if (std::string(f.maxLaenge) != "<leer>") {
            EXPECT_EQ(alsText(m->getWert("MaxLaenge")), f.maxLaenge) << f.name;
        }
        EXPECT_EQ(alsText(m->getWert("EingefuegtKennzeichen")), f.eingefuegt) << f.name;
        EXPECT_EQ(alsText(m->getWert("VordruckZeilennummer")), f.zeile) << f.name;
        // One index per level of the field's path, the field row included.
        const std::string pfad = alsText(m->getWert("PfadName"));
        // Counting slashes gives the depth: "/Vorsatz/Rueckuebermittlung/Bescheid" has three, so
        // the indices are {1, 1, 1}. This relies on paths that start with a slash and do not end
        // with one.
        const std::vector<long> indices(static_cast<std::size_t>(std::count(pfad.begin(), pfad.end(), '/')), 1);
        EXPECT_EQ(m->getWertIndex(indices, ""), f.kennzahl) << f.name;
        // The entry index is tied to the Kennzahl: E3000601 with "110" expects "11", while
        // E3001203 without one expects an empty text.
        EXPECT_EQ(m->getEintragIndex(indices, ""), std::string(f.kennzahl).empty() ? "" : "11") << f.name;
    }
    EXPECT_EQ(alsText(feld("/Vorsatz/Rueckuebermittlung/Bescheid")->getWert("Name")), "Bescheid");
}

TEST(FormMetadataTest, TransientFieldsAndAnnotations)
{
    for (const char* name : {"Informationsteil", "HinweisUStBescheid", "Bundesfinanzamtsnummer"}) {
        EXPECT_EQ(alsText(feld(name)->getWert("TransientField")), "true") << name;
    }
    EXPECT_EQ(alsText(feld("E3000601")->getWert("TransientField")), "false");
    // Wrapped as std::string, because a bare literal would be stored in the any under a different
    // type.
    const std::vector<boost::any> schluessel = {boost::any(std::string("A12_TDG_UNFILLABLE_OK"))};
    EXPECT_FALSE(feld("ID")->getWertParams("Annotation", schluessel).empty());
    EXPECT_FALSE(feld("IDEhefrau")->getWertParams("Annotation", schluessel).empty());
    EXPECT_TRUE(feld("StNr")->getWertParams("Annotation", schluessel).empty());
}

TEST(FormMetadataTest, AllowedCharactersAreThe188OfTheForm)
{
    const auto& erlaubt = getMetaInstanz().getRegelmengenMeta()->getErlaubteCodepoints();
    // The exact size catches additions that the two samples below do not name.
    EXPECT_EQ(erlaubt.size(), 188u);
    for (unsigned cp : {0x0Au, 0x0Du, 0x20u, 0x7Eu, 0xDFu, 0x20ACu, 0x152u, 0x17Eu}) {
        EXPECT_EQ(erlaubt.count(cp), 1u) << std::hex << cp;
    }
    // U+00A4, U+00A6, U+00A8, U+00B4 and U+00B8 sit in Latin-1 where ISO 8859-15 has the euro sign
    // and the letters S and Z with caron. The set holds code points, so the euro sign must be
    // present as U+20AC and not as 0xA4.
    for (unsigned cp : {0x09u, 0xA0u, 0xA4u, 0xA6u, 0xA8u, 0xA9u, 0xADu, 0xB4u, 0xB6u, 0xB8u, 0x7Fu, 0x100u}) {
        EXPECT_EQ(erlaubt.count(cp), 0u) << std::hex << cp;
    }
}

}  // namespace
}  // namespace tavo_q71_2023
