/*
 * Checks the error text lookups against the built-in catalogue and against small JSON documents
 * put together here. The built-in tests ask both the lookup objects and the free functions, and
 * pin texts as well as exception messages exactly. The FehlerKatalog tests pass in a callable that
 * supplies the document; the catalogue calls it on a lookup, so a bad document shows up as an
 * exception from the lookup and not from the constructor. Placeholder translation is tested by
 * itself and also shows in the texts the catalogue returns.
 */
#include "korvelrules/formats/FehlerLookup.h"

#include "ErwarteteKatalogTexte.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

using namespace korvelrules_51_0;

namespace {

// Turns the outcome of a call into a string, so one EXPECT_EQ covers both "it threw" and "with
// this message". A call that returns normally gives the sentinel text, which matches no expected
// message. Exceptions not derived from std::runtime_error pass through to the test framework.
std::string fehlerText(const std::function<void()>& aufruf)
{
    try {
        aufruf();
    } catch (const std::runtime_error& e) {
        return e.what();
    }
    return "(keine Ausnahme)";
}

// A catalogue document with the given entries; the reader needs 88 runtime entries.
std::string dokument(const std::string& zusatz, int laufzeitBis = 88)
{
    std::string text = "{\"formalErrors\": [";
    // Each generated entry ends with a comma, and text passed in zusatz has to bring its own
    // trailing comma too. With laufzeitBis at 87, id 88 is left out and the catalogue counts as
    // incomplete.
    for (int id = 1; id <= laufzeitBis; ++id) {
        text += "{\"runtimeFormalError\": " + std::to_string(id) + ", \"errorKey\": \"\", \"errorText\": \"t"
                + std::to_string(id) + "\"},";
    }
    // The closing entry carries neither kind of id. It needs no comma after it, so the array stays
    // valid JSON even when zusatz is empty.
    text += zusatz + "{\"errorKey\": \"ohneId\", \"errorText\": \"\"}], \"parameters\": []}";
    return text;
}

} // namespace

TEST(FehlerLookup, EveryRuntimeErrorHasItsTranslatedText)
{
    const DefaultFehlerLookup lookup;
    for (const auto& erwartet : kErwarteteLaufzeitTexte) {
        EXPECT_EQ(lookup.getFormalErrorText(erwartet.id), erwartet.text) << "runtime error " << erwartet.id;
        EXPECT_EQ(formalErrorText(erwartet.id), erwartet.text) << "runtime error " << erwartet.id;
    }
}

TEST(FehlerLookup, EveryPredefinedTypeEntryHasItsTranslatedText)
{
    const DefaultFehlerLookup lookup;
    for (const auto& erwartet : kErwarteteFeldtypTexte) {
        // A -1 entry answers every id of its key.
        const int id = erwartet.id == -1 ? 4711 : erwartet.id;
        EXPECT_EQ(lookup.getFieldTypeErrorText(erwartet.key, id), erwartet.text) << erwartet.key << " " << id;
        EXPECT_EQ(fieldTypeErrorText(erwartet.key, id), erwartet.text) << erwartet.key << " " << id;
    }
}

TEST(FehlerLookup, FallbackAndTestIdentificationNumber)
{
    EXPECT_EQ(fieldTypeErrorText("ungueltigeSteuernummer", 1003),
              "Feld '$<fieldName>$': Sie haben eine ungültige Steuernummer angegeben.");
    // Id 705 has different texts under the two keys, so a field type text is selected by key and
    // id together.
    EXPECT_EQ(fieldTypeErrorText("ungueltigeIDNummer", 705), "Feld '$<fieldName>$': Ungültige Identifikationsnummer.");
    EXPECT_EQ(fieldTypeErrorText("testIDNummer", 705),
              "Feld '$<fieldName>$' ist eine Test-Identifikationsnummer und nur für den Testbetrieb zugelassen.");
}

TEST(FehlerLookup, IdZeroIsEmptyEvenForUnknownKeys)
{
    // Id 0 is answered before the key matters: "gibtEsNicht" gives an empty text here but throws
    // with id 601 in the next test.
    EXPECT_EQ(formalErrorText(0), "");
    EXPECT_EQ(fieldTypeErrorText("gibtEsNicht", 0), "");
}

TEST(FehlerLookup, UnknownIdsThrowWithTheirMessage)
{
    // 89 is one past the last runtime entry, 88. The messages end with a line feed, which belongs
    // to the compared text.
    EXPECT_EQ(fehlerText([] { formalErrorText(89); }), "Unbekannte fehlerId '89'\n");
    EXPECT_EQ(fehlerText([] { fieldTypeErrorText("ungueltigeIBAN", 605); }),
              "Unbekannte Kombination aus errorKey 'ungueltigeIBAN' und fehlerId '605'\n");
    EXPECT_EQ(fehlerText([] { fieldTypeErrorText("gibtEsNicht", 601); }),
              "Unbekannte Kombination aus errorKey 'gibtEsNicht' und fehlerId '601'\n");
}

TEST(FehlerLookup, UtilLookupDropsTheFieldPrefixOnly)
{
    const UtilFehlerLookup lookup;
    // The stored text starts with "Feld '$<fieldName>$': ", and just that lead is cut off. In the
    // next case the field name stands inside the sentence, so the text stays whole.
    EXPECT_EQ(lookup.getFieldTypeErrorText("ungueltigesEinheitswertAktenzeichen", 1601),
              "Sie haben ein ungültiges Aktenzeichen angegeben.");
    EXPECT_EQ(lookup.getFieldTypeErrorText("ungueltigesDatumMMJJ", 401),
              "Das Datum im Feld '$<fieldName>$' ist nicht gültig. (Erforderliches Format: MM.JJ).");
    // The default lookup keeps the prefix.
    EXPECT_EQ(DefaultFehlerLookup().getFieldTypeErrorText("ungueltigesEinheitswertAktenzeichen", 1601),
              "Feld '$<fieldName>$': Sie haben ein ungültiges Aktenzeichen angegeben.");
}

TEST(FehlerLookup, DocumentIsJsonStartingWithALineFeed)
{
    const std::string json = buildFehlerkatalogJson();
    // compare returns 0 only if the first two characters are exactly a line feed and an opening
    // brace.
    EXPECT_EQ(json.compare(0, 2, "\n{"), 0);
    FehlerKatalog katalog([json] { return json; });
    EXPECT_EQ(katalog.getFormalErrorText(48), "Das Feld '$<fieldName>$' darf keine Zeilenumbrüche enthalten.");
}

TEST(TranslatePlaceholders, RewritesIntoTheEngineVocabulary)
{
    struct Fall {
        const char* text;
        const char* erwartet;
    };
    // The rows fix where replacement depends on context. Ending the first sentence with "!"
    // instead of "." leads to the general replacement. The dollar signs vanish around FeldPfadname
    // and KontextName but stay around FeldSchluessel. <DezimalTrenner> is rewritten after a 0 and
    // left alone when it stands by itself, while <NullWert> becomes a literal 0.
    const Fall faelle[] = {
        {"Das Feld '$<FeldName>$' enthält einen ungültigen Wert.", "Das Feld '$Feld$' enthält einen ungültigen Wert."},
        // Only the exact text takes the fixed form.
        {"Das Feld '$<FeldName>$' enthält einen ungültigen Wert!", "Das Feld '$<fieldName>$' enthält einen ungültigen Wert!"},
        {"'$<FeldName>.Wert$' und '$<FeldName>$'", "'$<fieldName>.Value$' und '$<fieldName>$'"},
        {"$<FeldSchluessel>$ $<FeldPfadname>$ $<KontextName>$", "$<fieldName>$ <fieldPathName> <groupName>"},
        {"<AnzahlNachkommastellen> bis <AnzahlNachkommastellenBis>",
         "<numberOfDecimalPlaces> bis <maxNumberOfDecimalPlaces>"},
        {"0<DezimalTrenner>00 0<DezimalTrenner><Nullen> <DezimalTrennerFalsch>",
         "0<decimalSeparator>00 0<decimalSeparator><zeros> <decimalSeparatorInvalid>"},
        {"Wert <NullWert>, allein <DezimalTrenner>", "Wert 0, allein <DezimalTrenner>"},
        {"<MinLaenge><MaxLaenge><MinWert><MaxWert><WahrWert><FalschWert><Datumformat><Datumsbereichsformat>",
         "<minLength><maxLength><minValue><maxValue><trueValue><falseValue><dateFormat><timeIntervalFormat>"},
    };
    for (const Fall& fall : faelle) {
        EXPECT_EQ(translatePlaceholders(fall.text), fall.erwartet) << fall.text;
    }
}

TEST(FehlerKatalog, BrokenDocumentFailsEveryLookupAndIsRetried)
{
    int aufrufe = 0;
    // The first call supplies a document cut off inside the array, each later call a complete one.
    FehlerKatalog katalog([&aufrufe] { return ++aufrufe == 1 ? std::string("{\"formalErrors\": [") : dokument(""); });
    const std::string meldung = fehlerText([&katalog] { katalog.getFormalErrorText(1); });
    // rfind with position 0 tests for a prefix. The rest of the message depends on the parse error
    // and is left open.
    EXPECT_EQ(meldung.rfind("Fehler beim Initialisieren der Fehlertexte: ", 0), 0u) << meldung;
    EXPECT_EQ(katalog.getFormalErrorText(1), "t1");
    EXPECT_EQ(katalog.getFormalErrorText(88), "t88");
    // One call for the failed load and one for the retry. The lookup of 88 adds none, so a
    // successful load is kept while a failed one is not.
    EXPECT_EQ(aufrufe, 2);
}

TEST(FehlerKatalog, InconsistentDocumentsAreRejected)
{
    struct Fall {
        std::string dokument;
        const char* meldung;
    };
    // The last two rows hold the same conflict in both orders: an entry with -1 must be the sole
    // one of its key, whether the specific id comes before or after it.
    const Fall faelle[] = {
        {dokument("", 87), "Nicht für alle RuntimeFormalErrorEnum ist ein Eintrag vorhanden."},
        {dokument("{\"runtimeFormalError\": 5, \"errorKey\": \"\", \"errorText\": \"x\"},"),
         "Mehrmals verwendeter runtimeFormalError 5"},
        {dokument("{\"feldTypVordefiniertFehlerId\": 601, \"errorKey\": \"k\", \"errorText\": \"a\"},"
                  "{\"feldTypVordefiniertFehlerId\": 601, \"errorKey\": \"k\", \"errorText\": \"b\"},"),
         "Mehrmals verwendete feldTypVordefiniertFehlerId 601"},
        {dokument("{\"feldTypVordefiniertFehlerId\": 601, \"errorKey\": \"k\", \"errorText\": \"a\"},"
                  "{\"feldTypVordefiniertFehlerId\": -1, \"errorKey\": \"k\", \"errorText\": \"b\"},"),
         "feldTypVordefiniertFehlerId ERRORKEY_VERWENDET_KEINE_FEHLERIDS muß einziger Eintrag in der "
         "FehlerIdZuFehlertextMap sein"},
        {dokument("{\"feldTypVordefiniertFehlerId\": -1, \"errorKey\": \"k\", \"errorText\": \"a\"},"
                  "{\"feldTypVordefiniertFehlerId\": 602, \"errorKey\": \"k\", \"errorText\": \"b\"},"),
         "feldTypVordefiniertFehlerId ERRORKEY_VERWENDET_KEINE_FEHLERIDS muß einziger Eintrag in der "
         "FehlerIdZuFehlertextMap sein"},
    };
    for (const Fall& fall : faelle) {
        FehlerKatalog katalog([&fall] { return fall.dokument; });
        // The first two documents have no key "k" at all, yet the message is about the document,
        // because loading fails before the key is searched.
        EXPECT_EQ(fehlerText([&katalog] { katalog.getFieldTypeErrorText("k", 601); }),
                  std::string("Fehler beim Initialisieren der Fehlertexte: ") + fall.meldung);
    }
}

TEST(FehlerKatalog, KeysOfOtherKindsStayApart)
{
    FehlerKatalog katalog([] {
        return dokument("{\"feldTypVordefiniertFehlerId\": -1, \"errorKey\": \"k\", \"errorText\": \"$<FeldSchluessel>$\"},");
    });
    // The -1 entry answers 1234, an id named nowhere in the document, and its placeholder comes
    // back translated. "ohneId" is accepted on loading but cannot be reached through a field type
    // lookup.
    EXPECT_EQ(katalog.getFieldTypeErrorText("k", 1234), "$<fieldName>$");
    EXPECT_THROW(katalog.getFieldTypeErrorText("ohneId", 1), std::runtime_error);
}
