// The predefined-type format: reporting of verifier ids, the e-mail length test, the
// plain test of the rule operations and the display conversion gate.

#include "korvelrules/formats/FormatDefinitionVordefiniert.h"

#include "korvelrules/engine/DarstellungsInformation.h"
#include "korvelrules/engine/IDaten.h"
#include "korvelrules/engine/IErgebnis.h"
#include "korvelrules/engine/IIdentifier.h"
#include "korvelrules/formats/DarstellungsOptionen.h"
#include "korvelrules/formats/FormatCheckContext.h"
#include "korvelrules/formats/FormatDef.h"
#include "korvelrules/formats/FormatFactory.h"
#include "korvelrules/verifiers/FakeDefdaten.h"

#include <gtest/gtest.h>

#include <boost/any.hpp>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace korvelrules_51_0 {
namespace {

struct Meldung {
    std::string regelPfad, regelId, text;
};

// Keeps errors in the order they arrive and drops infos and hints. The count is taken from the
// vector, so clearing the vector between two checks resets both.
class SammelErgebnis : public IErgebnis {
public:
    std::vector<Meldung> fehler;
    void addInfo(const std::string&, const std::string&, const IIdentifier*, const std::string&) override {}
    void addHinweis(const std::string&, const std::string&, const IIdentifier*, const std::string&) override {}
    void addFehler(const std::string& pfad, const std::string& id, const IIdentifier*, const std::string& text) override {
        fehler.push_back({pfad, id, text});
    }
    int getAnzahlFehler() const override { return static_cast<int>(fehler.size()); }
};

class Feld : public IIdentifier {
public:
    const std::string& getName() const override { return name_; }
    const std::vector<long>& getIndices() const override { return indices_; }
    int getUsb() const override { return -2; }
    // Hands out a new object that the caller has to delete.
    IIdentifier* clone() const override { return new Feld(*this); }

private:
    std::string name_ = "/USt2A/Feld";
    std::vector<long> indices_{1};
};

// Supplies only the path that ends up in the message texts. The value under test travels in the
// check context, so getWert can stay empty.
class Daten : public IDaten {
public:
    std::string getWert(const IIdentifier*) const override { return std::string(); }
    std::string getPfad(const IIdentifier*) const override { return "Feld[1]"; }
    IDatenIterator* createIterator() const override { return nullptr; }
};

// The option is either set to "j" or left out altogether, so the tests with false cover a missing
// entry.
DarstellungsOptionen optionen(bool konvertiereSteuernummer) {
    DarstellungsInformation information;
    if (konvertiereSteuernummer)
        information.add("KonvertiereSteuernummer", "j");
    return DarstellungsOptionen(',', information, 2023);
}

// GoogleTest builds a new fixture for each test, so the collected errors start empty there. Within
// one test they add up over several pruefe calls, which is why tests clear the list or look at its
// last entry.
class FormatDefinitionVordefiniertTest : public ::testing::Test {
protected:
    int pruefe(const FormatDefinitionVordefiniert& format, const std::string& wert, bool konvertiere = false,
               IDefdatenSteuernummer* daten = nullptr) {
        // The context receives the address of these options, so they need a name and must live
        // until check has returned.
        const DarstellungsOptionen opts = optionen(konvertiere);
        return format.check(FormatCheckContext(wert, &feld_, &ergebnis_, false, &opts, daten, nullptr, &daten_),
                            nullptr);
    }

    Feld feld_;
    Daten daten_;
    SammelErgebnis ergebnis_;
};

TEST_F(FormatDefinitionVordefiniertTest, ReportsVerifierIdWithTheCatalogueTextOfItsKey) {
    // The check digits of this IBAN do fit: 370400440000000000131468 leaves remainder 1 when
    // divided by 97. The rejection therefore has to come from another test than the checksum.
    const FormatDefinitionVordefiniert iban(5, 34, "IBAN");
    EXPECT_EQ(pruefe(iban, "DE68370400440000000000"), 1);
    // An ASSERT rather than an EXPECT, because the next lines index the first entry and must not
    // run on an empty list.
    ASSERT_EQ(ergebnis_.fehler.size(), 1u);
    EXPECT_EQ(ergebnis_.fehler[0].regelPfad, "formalePruefung");
    EXPECT_EQ(ergebnis_.fehler[0].regelId, "ungueltigeIBAN");
    EXPECT_EQ(ergebnis_.fehler[0].text, "Feld '$Feld[1]$': Ungültige IBAN: Die angegebene IBAN entspricht nicht dem "
                                        "für das angegebene Land definierten formalen Aufbau der IBAN.");
    // Same verdicts without a result object: 1 for the rejected value, 0 for the accepted one, and
    // the error count stays at the one entry from above.
    EXPECT_EQ(iban.checkWert("DE68370400440000000000", nullptr), 1);
    EXPECT_EQ(iban.checkWert("DE89370400440532013000", nullptr), 0);
    EXPECT_EQ(ergebnis_.fehler.size(), 1u) << "checkWert must not report";
}

TEST_F(FormatDefinitionVordefiniertTest, TestIdentificationNumberIsAWarning) {
    const FormatDefinitionVordefiniert idnr(11, 11, "IDNr");
    // The return value 2 is what marks the warning. The message itself still arrives through
    // addFehler, so it counts as an entry in the error list.
    EXPECT_EQ(pruefe(idnr, "00234567895"), 2);
    ASSERT_EQ(ergebnis_.fehler.size(), 1u);
    EXPECT_EQ(ergebnis_.fehler[0].regelId, "testIDNummer");
    // No length test for an accepted identification number.
    const FormatDefinitionVordefiniert kurz(20, 30, "IDNr");
    // The value has 11 characters and the minimum is 20, yet the answer is 0.
    EXPECT_EQ(pruefe(kurz, "11234567890"), 0);
}

TEST_F(FormatDefinitionVordefiniertTest, AcceptedEMailAddressIsTestedForItsLength) {
    const FormatDefinitionVordefiniert email(1, 290, "EMail");
    // Every part stays within the usual mail limits (64 characters before the @, 63 per domain
    // label), so only the total can be at fault: 64 + 1 + 60 + 1 + 60 + 1 + 60 + 1 + 40 + 3 = 291,
    // one more than allowed.
    const std::string lang = std::string(64, 'a') + "@" + std::string(60, 'b') + "." + std::string(60, 'c') + "." +
                             std::string(60, 'd') + "." + std::string(40, 'e') + ".de";
    ASSERT_EQ(lang.size(), 291u);
    EXPECT_EQ(pruefe(email, lang), 1);
    ASSERT_EQ(ergebnis_.fehler.size(), 1u);
    EXPECT_EQ(ergebnis_.fehler[0].regelId, "stringZuLang");
    EXPECT_EQ(ergebnis_.fehler[0].text, "Das Feld '$Feld[1]$' darf maximal 290 Zeichen enthalten.");
    const FormatDefinitionVordefiniert mindestens(20, 290, "EMail");
    EXPECT_EQ(pruefe(mindestens, "a@b.de"), 1);
    // The list now holds two entries, the one for the long address and this one, so the newest is
    // read with back().
    EXPECT_EQ(ergebnis_.fehler.back().regelId, "stringZuKurz");
    EXPECT_EQ(ergebnis_.fehler.back().text, "Das Feld '$Feld[1]$' muss mindestens 20 Zeichen enthalten.");
}

TEST_F(FormatDefinitionVordefiniertTest, TaxNumberIsConvertedFromDisplayFormOnlyWhenAsked) {
    testing::FakeDefdaten daten;
    const FormatDefinitionVordefiniert steuernummer(13, 13, "Steuernummer");
    // The display text is first turned into 2812034567890 and then checked. Its 15 characters
    // exceed the maximum of 13 without causing an error.
    EXPECT_EQ(pruefe(steuernummer, "12/345/67890@28", true, &daten), 0);
    EXPECT_TRUE(ergebnis_.fehler.empty());
    // Without the option the display text goes to the verifier as it stands and fails there,
    // because it is not thirteen digits.
    EXPECT_EQ(pruefe(steuernummer, "12/345/67890@28", false, &daten), 1);
    ASSERT_EQ(ergebnis_.fehler.size(), 1u);
    EXPECT_EQ(ergebnis_.fehler[0].text, "Feld '$Feld[1]$': Sie haben eine ungültige Steuernummer angegeben.");

    // A failed conversion reports its own message once and no verifier error.
    ergebnis_.fehler.clear();
    EXPECT_EQ(pruefe(steuernummer, "12/345/67890@", true, &daten), 1);
    ASSERT_EQ(ergebnis_.fehler.size(), 1u);
    EXPECT_EQ(ergebnis_.fehler[0].regelId, "ungueltigeSteuernummer");
    EXPECT_EQ(ergebnis_.fehler[0].text, "Feld '$Feld[1]$': Sie haben eine ungültige Steuernummer angegeben.");

    // The third argument gives the direction: true converts to the display form, false back to the
    // stored one.
    EXPECT_EQ(steuernummer.convert("2812034567890", optionen(true), true, &daten), "12/345/67890@28");
    EXPECT_EQ(steuernummer.convert("12/345/67890@28", optionen(true), false, &daten), "2812034567890");
    // With the option absent the number comes back unchanged, although it is valid and could be
    // converted.
    EXPECT_EQ(steuernummer.convert("2812034567890", optionen(false), true, &daten), "2812034567890");
}

TEST_F(FormatDefinitionVordefiniertTest, EinheitswertReferenceConversionFailureIsReportedUnderItsKey) {
    testing::FakeDefdaten daten;
    const FormatDefinitionVordefiniert aktenzeichen(13, 19, "EinheitswertAktenzeichen");
    // The option named after the tax number opens the conversion for this type too. The display
    // text has 25 characters against a maximum of 19; the stored form has exactly 19.
    EXPECT_EQ(pruefe(aktenzeichen, "123-123-4567-890-123-4@BY", true, &daten), 0);
    EXPECT_TRUE(ergebnis_.fehler.empty());
    EXPECT_EQ(pruefe(aktenzeichen, "12312345678901234@XY", true, &daten), 1);
    ASSERT_EQ(ergebnis_.fehler.size(), 1u);
    EXPECT_EQ(ergebnis_.fehler[0].regelId, "ungueltigesEinheitswertAktenzeichen");
    // Unlike the tax-number text, this one carries no field path in front.
    EXPECT_EQ(ergebnis_.fehler[0].text, "Sie haben ein ungültiges Aktenzeichen angegeben.");
    // The leading 9 turns into "@BY" and the kind digit 4 after the office 123 is dropped, which
    // takes 19 digits down to 17.
    EXPECT_EQ(aktenzeichen.convert("9123412345678901234", optionen(true), true, &daten), "12312345678901234@BY");
}

TEST(FeldtypVordefiniertInfo, ConversionGateAndErrorKeys) {
    const FeldtypVordefiniertInfo iban("IBAN");
    // Id 705 has its own key even when asked of the IBAN type, while 603 yields the key of the
    // type.
    EXPECT_EQ(iban.getErrorKey(705), "testIDNummer");
    EXPECT_EQ(iban.getErrorKey(603), "ungueltigeIBAN");
    // A type without a display form passes its value through with an empty message, even with the
    // option set, and needs no state data for that.
    EXPECT_EQ(iban.convert("DE89370400440532013000", optionen(true), true, nullptr),
              KonvertierungsErgebnis("DE89370400440532013000", ""));
    // The empty value is answered before state data is needed: the tax number gets the same
    // message as the IBAN here despite the null pointer, where its verifier would throw.
    for (const char* typ : {"IBAN", "Steuernummer"})
        EXPECT_EQ(FeldtypVordefiniertInfo(typ).convert("", optionen(true), true, nullptr),
                  KonvertierungsErgebnis("", "Wert mit der Laenge 0 wird nicht konvertiert."));
    // Type names are case-sensitive, and an unknown one fails on construction.
    EXPECT_THROW(FeldtypVordefiniertInfo("iban"), std::runtime_error);
}

TEST(FormatDefinitionVordefiniert, AnswersParametersAndComparesIgnoringCase) {
    const FormatDefVordefiniert record{{}, 5, 34, "IBAN"};
    const FormatDefinitionVordefiniert format(record);
    EXPECT_EQ(format.getFormatTyp(), 6);
    // any_cast throws when the stored type differs, so these lines fix the type of each parameter
    // as well as its value.
    EXPECT_EQ(boost::any_cast<int>(*format.getParameter("MinLaenge")), 5);
    EXPECT_EQ(boost::any_cast<int>(*format.getParameter("MaxLaenge")), 34);
    EXPECT_EQ(boost::any_cast<std::string>(*format.getParameter("Feldtyp")), "IBAN");
    // An unknown parameter yields an empty any, not a null pointer, so the result can be
    // dereferenced without a test.
    EXPECT_TRUE(format.getParameter("Nachkommastellen")->empty());
    // The result is exactly -1, 0 or 1, and a value that is the beginning of another sorts before
    // it.
    EXPECT_EQ(format.compare("de89", "DE89"), 0);
    EXPECT_EQ(format.compare("AB", "ac"), -1);
    EXPECT_EQ(format.compare("b", "A"), 1);
    EXPECT_EQ(format.compare("a", "ab"), -1);
}

TEST(FormatDefinitionVordefiniert, IsBuiltForFormatRecordsOfTypeSix) {
    const FormatDefVordefiniert record{{}, 8, 11, "BIC"};
    // The unique_ptr takes over the object that the factory returns.
    const std::unique_ptr<IFormatDefinition> format(createFormatDefinition(6, &record, {}));
    ASSERT_NE(format, nullptr);
    EXPECT_EQ(format->getFormatTyp(), 6);
    EXPECT_EQ(boost::any_cast<std::string>(*format->getParameter("Feldtyp")), "BIC");
    // The factory lets the exception for the unknown type name through instead of returning null.
    const FormatDefVordefiniert unbekannt{{}, 1, 2, "iban"};
    EXPECT_THROW(createFormatDefinition(6, &unbekannt, {}), std::runtime_error);
}

} // namespace
} // namespace korvelrules_51_0
