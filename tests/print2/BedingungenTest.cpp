/*
 * Checks the plug-in's print conditions by creating them by name, giving them a format state and
 * comparing what evaluate answers or throws. Most cases are rows of one table: Lage turns a row
 * into global variables, a current data field and a local level, and the parameterised test then
 * sets the parameters and evaluates. Separate tests cover what a row cannot express, such as a
 * null state, a missing service or a field of the wrong kind. The last test runs the engine itself
 * to show what becomes of an exception thrown by a condition.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "comp/tavooxa2/PrintUtils.h"
#include "host/HostLogger.h"
#include "platform/print2/DataField.h"
#include "platform/print2/DataSetServiceTAVODataImpl.h"
#include "platform/print2/FormatConditionalAssignmentPredicate.h"
#include "platform/print2/FormatFixationExternalClass.h"
#include "platform/print2/FormatState.h"
#include "platform/print2/ObjectFactory.h"
#include "platform/print2/PrintException.h"
#include "platform/print2/PrintKeys.h"
#include "platform/print2/PrintService.h"
#include "print2/EngineTestSupport.h"
#include "print2/FakePrintDaten.h"
#include "ustq71/UStQ71PrintKlassen.h"

namespace p2 = tavo::print2;
using tavo::host::HostLogger;
using tavo::host::ScopedLogging;
using testprint::hatZeile;

namespace {

// The conditions as the engine gets them: by name from the plug-in's table.
p2::BaseIntrusivePtr<p2::FormatConditionalAssignmentPredicate> bedingung(const std::string& name)
{
    // Shared by all calls in the test program, so the plug-in's classes are registered at the
    // first request and simply found after that.
    static p2::ObjectFactory factory;
    if (!factory.isRegistered(name)) {
        tavo::oxa2::PrintUtils::registerPrintClasses(factory, tavo::ustq71::getPrintKlassen());
    }
    auto b = p2::dynamicPointerCast<p2::FormatConditionalAssignmentPredicate>(factory.create(name));
    // EXPECT records the failure but does not return, so an unknown name still hands back a null
    // pointer; the table test asserts on it before use.
    EXPECT_TRUE(b) << name << " is not registered as a condition";
    return b;
}

// The defaults -1 for mzi and -2 for usb mean that the field has none: the cases "no repetition"
// and "no USB" rely on them and expect false. A field with just a USB is written feld("", "", -1,
// 3).
p2::DataFieldWerte feld(const std::string& kz, const std::string& sb = "", int mzi = -1, int usb = -2)
{
    p2::DataFieldWerte w;
    w.kennung = "/USt2A/Umsaetze/Tabelle/Ums_allg/E3003303";
    w.wert = "100";
    w.kennzahl = kz;
    w.sachbereich = sb;
    w.mzi = mzi;
    w.usb = usb;
    return w;
}

// One table row. Rows are filled by position, so a member added in the middle or moved shifts the
// values of the existing rows. An empty optional means that the value is not set in the state at
// all, which is a case of its own next to 0, as in "preview without print mode".
struct Fall {
    const char* name;
    const char* klasse;
    std::map<std::string, std::string> global;
    std::optional<int> druckmodus;
    std::optional<p2::DataFieldWerte> feld;
    std::map<std::string, std::string> parameter = {};
    std::optional<int> feldMitKzNummer = std::nullopt;
    std::map<std::string, std::string> lokal = {};
    bool erwartet = false;
};

// GoogleTest finds this overload through the namespace of Fall, so it has to stay beside the type;
// without it a failing row would be shown as raw bytes.
void PrintTo(const Fall& f, std::ostream* os) { *os << f.name; }

// A format state as the engine holds it while it prints one field.
struct Lage {
    p2::FormatState state;
    testprint::FakePrintDaten daten;
    HostLogger logger;

    explicit Lage(const Fall& f)
    {
        for (const auto& [n, v] : f.global) {
            state.global().setStringVariable(n, v);
        }
        if (f.druckmodus) {
            state.global().setIntVariable(p2::getTAVOPRINT2_CONTEXT_PRINT_MODE(), *f.druckmodus);
        }
        if (f.feldMitKzNummer) {
            state.global().setIntVariable(p2::getContext_KEY_FELDMITKZ_NUMMER(), *f.feldMitKzNummer);
        }
        // The service gets a pointer to the data, not a copy, so daten has to exist for as long as
        // conditions are evaluated.
        p2::BaseIntrusivePtr<p2::DataSetServiceTAVODataImpl> service(new p2::DataSetServiceTAVODataImpl(&daten));
        // Without a field the service is still registered. The case "no field" therefore tests an
        // empty service, while the missing service has its own test below.
        if (f.feld) {
            service->setCurrentDataField(new p2::DataItemDataField(*f.feld, nullptr));
        }
        state.setService(p2::DataSetServiceTAVODataImpl::getDataSetServiceName(), service);
        // Opened last, so that the row's local values land in the level the condition sees as the
        // current one.
        p2::FormatStateVariables& ebene = state.pushLevel(p2::FormatStateVariables::Ebene::Feld);
        for (const auto& [n, v] : f.lokal) {
            ebene.setStringVariable(n, v);
        }
    }
};

class BedingungTabelle : public ::testing::TestWithParam<Fall> {};

TEST_P(BedingungTabelle, AnswersAsTheTemplateExpects)
{
    const Fall& f = GetParam();
    Lage lage(f);
    ScopedLogging logging(&lage.logger, nullptr);
    auto b = bedingung(f.klasse);
    ASSERT_TRUE(b);
    b->setParameters(p2::FormatConditionalAssignmentPredicate::Parameters(f.parameter.begin(), f.parameter.end()));
    // The second argument is null, so the answer can come only from the state, the parameters and
    // the condition itself.
    EXPECT_EQ(b->evaluate(&lage.state, nullptr), f.erwartet) << f.name;
}

// Base for the preview, own-copy and transmission rows. Most of them change one key of it, so a
// different answer can be traced to that key.
const std::map<std::string, std::string> kClientSigniert = {{"export.tavoprint.betriebsmodus", "client"},
                                                            {"export.dokument.typ", "KE"},
                                                            {"export.steuerfall.istSigniert", "ja"}};
// Works on its own copy of the map, so the shared base stays as it is. An existing key is
// overwritten, like the operating mode, and a new one is added, like the transmission date.
std::map<std::string, std::string> mit(std::map<std::string, std::string> m, const std::string& n, const std::string& v)
{
    m[n] = v;
    return m;
}

// Compares the field's Sachbereich with the last one kept in the global store. With "3" stored, a
// field in "3" is no change and one in "4" is. With nothing stored a field in "3" counts as a
// change, but a field without a Sachbereich does not.
const char* const kSbWechsel = "Bedingung_hatKennzahl_istSachbereichswechsel";

// After name and class the positions are global variables, print mode, field, parameters, field
// number, local variables and the expected answer. The preview rows expect true for the modes 0, 1
// and unset, and false for mode 2, for the server and for FZD. The own copy needs mode 2, the
// client and a signature; FZD rules it out, FZDoMStB does not. The parameter negiert is read
// without regard to case, so "JA" turns the false for KE into true, while the document type and
// the help column's "ja" have to match exactly.
INSTANTIATE_TEST_SUITE_P(
    Bedingungen, BedingungTabelle,
    ::testing::Values(
        // document type
        Fall{"KE", "Bedingung_istFZDoderKEeU", {{"export.dokument.typ", "KE"}}, {}, {}, {}, {}, {}, false},
        Fall{"KE negated in capitals", "Bedingung_istFZDoderKEeU", {{"export.dokument.typ", "KE"}}, {}, {},
             {{"negiert", "JA"}}, {}, {}, true},
        Fall{"KEeU", "Bedingung_istFZDoderKEeU", {{"export.dokument.typ", "KEeU"}}, {}, {}, {}, {}, {}, true},
        Fall{"FZD", "Bedingung_istFZDoderKEeU", {{"export.dokument.typ", "FZD"}}, {}, {}, {}, {}, {}, true},
        Fall{"FZDoMStB", "Bedingung_istFZDoderKEeU", {{"export.dokument.typ", "FZDoMStB"}}, {}, {}, {}, {}, {}, true},
        Fall{"FZD negated", "Bedingung_istFZDoderKEeU", {{"export.dokument.typ", "FZD"}}, {}, {}, {{"negiert", "ja"}},
             {}, {}, false},
        Fall{"type is case-sensitive", "Bedingung_istFZDoderKEeU", {{"export.dokument.typ", "fzd"}}, {}, {}, {}, {},
             {}, false},
        Fall{"no type negated", "Bedingung_istFZDoderKEeU", {}, {}, {}, {{"negiert", "Ja"}}, {}, {}, true},
        Fall{"negiert other text", "Bedingung_istFZDoderKEeU", {{"export.dokument.typ", "FZD"}}, {}, {},
             {{"negiert", "nein"}}, {}, {}, true},
        // preview
        Fall{"preview client", "Bedingung_istVorschau", kClientSigniert, 1, {}, {}, {}, {}, true},
        Fall{"preview unknown mode", "Bedingung_istVorschau",
             mit(kClientSigniert, "export.tavoprint.betriebsmodus", "unbekannt"), 0, {}, {}, {}, {}, true},
        Fall{"preview server", "Bedingung_istVorschau", mit(kClientSigniert, "export.tavoprint.betriebsmodus", "server"),
             1, {}, {}, {}, {}, false},
        Fall{"preview of a live print", "Bedingung_istVorschau", kClientSigniert, 2, {}, {}, {}, {}, false},
        Fall{"preview of FZD", "Bedingung_istVorschau", mit(kClientSigniert, "export.dokument.typ", "FZD"), 1, {}, {},
             {}, {}, false},
        Fall{"preview without print mode", "Bedingung_istVorschau", kClientSigniert, {}, {}, {}, {}, {}, true},
        // the taxpayer's own copy
        Fall{"own copy", "Bedingung_nichtFuerFABestimmt", kClientSigniert, 2, {}, {}, {}, {}, true},
        Fall{"own copy of FZD", "Bedingung_nichtFuerFABestimmt", mit(kClientSigniert, "export.dokument.typ", "FZD"), 2,
             {}, {}, {}, {}, false},
        Fall{"own copy FZDoMStB", "Bedingung_nichtFuerFABestimmt",
             mit(kClientSigniert, "export.dokument.typ", "FZDoMStB"), 2, {}, {}, {}, {}, true},
        Fall{"own copy unsigned", "Bedingung_nichtFuerFABestimmt",
             mit(kClientSigniert, "export.steuerfall.istSigniert", "nein"), 2, {}, {}, {}, {}, false},
        Fall{"own copy server", "Bedingung_nichtFuerFABestimmt",
             mit(kClientSigniert, "export.tavoprint.betriebsmodus", "server"), 2, {}, {}, {}, {}, false},
        Fall{"own copy preview", "Bedingung_nichtFuerFABestimmt", kClientSigniert, 1, {}, {}, {}, {}, false},
        // signature with transmission time
        Fall{"sent authenticated", "Bedingung_mitSendAuthVersendet",
             mit(kClientSigniert, "export.meta.datenuebermittlung.datum", "01.02.2024"), 2, {}, {}, {}, {}, true},
        Fall{"sent without time", "Bedingung_mitSendAuthVersendet", kClientSigniert, 2, {}, {}, {}, {}, false},
        Fall{"sent unsigned", "Bedingung_mitSendAuthVersendet",
             {{"export.meta.datenuebermittlung.datum", "01.02.2024"}, {"export.steuerfall.istSigniert", "nein"}}, 2, {},
             {}, {}, {}, false},
        // Kennzahl
        Fall{"Kennzahl", "Bedingung_hatKennzahl", {}, {}, feld("81"), {}, {}, {}, true},
        Fall{"no Kennzahl", "Bedingung_hatKennzahl", {}, {}, feld(""), {}, {}, {}, false},
        Fall{"no field", "Bedingung_hatKennzahl", {}, {}, {}, {}, {}, {}, false},
        Fall{"first field with Kennzahl", "Bedingung_hatKennzahl_istErstesFeld", {}, {}, feld("81"), {}, 1, {}, true},
        Fall{"second field with Kennzahl", "Bedingung_hatKennzahl_istErstesFeld", {}, {}, feld("81"), {}, 2, {}, false},
        Fall{"field number unset", "Bedingung_hatKennzahl_istErstesFeld", {}, {}, feld("81"), {}, {}, {}, false},
        Fall{"first field without Kennzahl", "Bedingung_hatKennzahl_istErstesFeld", {}, {}, feld(""), {}, 1, {}, false},
        // change of Sachbereich
        Fall{"first Sachbereich of the run", kSbWechsel, {}, {}, feld("81", "3"), {}, {}, {}, true},
        Fall{"same Sachbereich", kSbWechsel, {{p2::getContext_KEY_LETZTER_SB(), "3"}}, {}, feld("81", "3"), {}, {}, {},
             false},
        Fall{"new Sachbereich", kSbWechsel, {{p2::getContext_KEY_LETZTER_SB(), "3"}}, {}, feld("81", "4"), {}, {}, {},
             true},
        Fall{"field without Sachbereich", kSbWechsel, {}, {}, feld("81"), {}, {}, {}, false},
        Fall{"Kennzahl in same Sachbereich", "Bedingung_hatKennzahl_keinSachbereichswechsel",
             {{p2::getContext_KEY_LETZTER_SB(), "3"}}, {}, feld("81", "3"), {}, {}, {}, true},
        Fall{"Kennzahl in new Sachbereich", "Bedingung_hatKennzahl_keinSachbereichswechsel",
             {{p2::getContext_KEY_LETZTER_SB(), "3"}}, {}, feld("81", "4"), {}, {}, {}, false},
        // repetitions
        Fall{"first entry", "Bedingung_hatMZI_1", {}, {}, feld("", "", 1), {}, {}, {}, true},
        Fall{"second entry", "Bedingung_hatMZI_1", {}, {}, feld("", "", 2), {}, {}, {}, false},
        Fall{"no repetition", "Bedingung_hatMZI_1", {}, {}, feld(""), {}, {}, {}, false},
        Fall{"first entry new Sachbereich", "Bedingung_hatMZI_1_istSachbereichswechsel", {}, {}, feld("", "2", 1), {},
             {}, {}, true},
        // Untersachbereich
        Fall{"USB", "Bedingung_hatUSB", {{"export.dokument.typ", "KE"}}, {}, feld("", "", -1, 3), {}, {}, {}, true},
        Fall{"no USB", "Bedingung_hatUSB", {{"export.dokument.typ", "KE"}}, {}, feld(""), {}, {}, {}, false},
        Fall{"USB on FZD", "Bedingung_hatUSB", {{"export.dokument.typ", "FZD"}}, {}, feld("", "", -1, 3), {}, {}, {},
             false},
        Fall{"USB on KEeU", "Bedingung_hatUSB", {{"export.dokument.typ", "KEeU"}}, {}, feld("", "", -1, 3), {}, {}, {},
             false},
        Fall{"USB and Kennzahl", "Bedingung_hatUSB_hatKennzahl", {}, {}, feld("81", "", -1, 3), {}, {}, {}, true},
        Fall{"USB without Kennzahl", "Bedingung_hatUSB_hatKennzahl", {}, {}, feld("", "", -1, 3), {}, {}, {}, false},
        Fall{"USB first entry new Sachbereich", "Bedingung_hatUSB_hatMZI_1_istSachbereichswechsel", {}, {},
             feld("", "2", 1, 3), {}, {}, {}, true},
        Fall{"no USB first entry new Sachbereich", "Bedingung_hatUSB_hatMZI_1_istSachbereichswechsel", {}, {},
             feld("", "2", 1), {}, {}, {}, false},
        // help column of a multiple-entry table
        Fall{"help column", "Bedingung_hatHilfsspalte", {}, {}, {}, {}, {}, {{"mehrfachangabe.hat.hilfsspalte", "ja"}},
             true},
        Fall{"help column Ja", "Bedingung_hatHilfsspalte", {}, {}, {}, {}, {}, {{"mehrfachangabe.hat.hilfsspalte", "Ja"}},
             false},
        Fall{"no help column", "Bedingung_hatHilfsspalte", {}, {}, {}, {}, {}, {}, false}),
    [](const ::testing::TestParamInfo<Fall>& info) {
        std::string n;
        for (const char* c = info.param.name; *c != '\0'; ++c) {
            // GoogleTest accepts just letters, digits and underscores here, so "own copy of FZD"
            // becomes own_copy_of_FZD. Names have to stay unique after that, so two rows must not
            // differ in punctuation alone. The cast is needed because isalnum is undefined for
            // negative char values.
            n += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
        }
        return n;
    });

TEST(Bedingungen, UsbOnAnFzdDocumentStopsBeforeTheField)
{
    Fall f{"", "Bedingung_hatUSB", {{"export.dokument.typ", "FZD"}}, {}, feld("", "", -1, 3)};
    Lage lage(f);
    ScopedLogging logging(&lage.logger, nullptr);
    EXPECT_FALSE(bedingung("Bedingung_hatUSB")->evaluate(&lage.state, nullptr));
    // The field does have a USB, 3, so the false above comes from the document type; a log without
    // a line on the USB shows that the condition ended before it looked at the field.
    EXPECT_FALSE(hatZeile(lage.logger, "USB"));
}

TEST(Bedingungen, UsbConditionsWithoutADeclarationFieldThrowIllegalState)
{
    for (const char* klasse : {"Bedingung_hatUSB", "Bedingung_hatUSB_hatKennzahl",
                               "Bedingung_hatUSB_hatMZI_1_istSachbereichswechsel"}) {
        // KE is a type for which Bedingung_hatUSB goes on to the field, so the early exit for FZD
        // cannot hide the exception.
        Fall f{"", klasse, {{"export.dokument.typ", "KE"}}, {}, {}};
        Lage lage(f);
        ScopedLogging logging(&lage.logger, nullptr);
        p2::BaseIntrusivePtr<p2::DataSetServiceTAVODataImpl> service;
        // Fetches the service that Lage registered, to swap its field. The new one has Kennzahl
        // 81, Sachbereich 2, entry 1 and USB 3, which would satisfy all three conditions by value;
        // its type alone is what makes them throw.
        ASSERT_TRUE(p2::findDataSetService(&lage.state, service));
        // A field of the engine's own kind, not a declaration field.
        service->setCurrentDataField(new p2::DataField(feld("81", "2", 1, 3)));
        try {
            bedingung(klasse)->evaluate(&lage.state, nullptr);
            ADD_FAILURE() << klasse << " did not throw";
        } catch (const p2::IllegalStateException& e) {
            EXPECT_EQ(e.getMessage(), "DataField scheint nicht vom Typ DataItemDataField zu sein!");
            // The exception names the condition that was asked for, even for the combined ones, so
            // the path ends in the class name of this pass.
            EXPECT_EQ(e.getSourceFile(), std::string("comp/tavooxa2/print/expressions/") + klasse);
            // Checked loosely, since the exact number would change with edits to the condition's
            // source.
            EXPECT_GT(e.getLine(), 0);
        }
    }
}

TEST(Bedingungen, PreviewConditionsWithoutGlobalStoreThrow)
{
    for (const char* klasse : {"Bedingung_istVorschau", "Bedingung_nichtFuerFABestimmt"}) {
        try {
            // A null state leaves no global store to read. Both conditions then give the same
            // message, the one about the preview, also when the own copy was asked for.
            bedingung(klasse)->evaluate(nullptr, nullptr);
            ADD_FAILURE() << klasse << " did not throw";
        } catch (const p2::PrintException& e) {
            EXPECT_EQ(e.getMessage(), "Keine globalen Variablen gefunden - Bedingung ist Voraschau wird abgebrochen.");
        }
    }
}

TEST(Bedingungen, MissingServiceIsLoggedAndAnsweredFalse)
{
    // A bare state: no service, no level and no variables.
    p2::FormatState state;
    HostLogger logger;
    ScopedLogging logging(&logger, nullptr);
    EXPECT_FALSE(bedingung("Bedingung_hatKennzahl")->evaluate(&state, nullptr));
    EXPECT_TRUE(hatZeile(logger, "4 Kann Service " + p2::DataSetServiceTAVODataImpl::getDataSetServiceName() +
                                     " zum Zugriff auf TAVOData nicht auffinden - Bedingung wird ignoriert"))
        << logger.lines().front();
    // Unlike the preview conditions, this one does not throw on a null state: it logs the store it
    // cannot reach and answers false.
    EXPECT_FALSE(bedingung("Bedingung_istFZDoderKEeU")->evaluate(nullptr, nullptr));
    EXPECT_TRUE(hatZeile(logger, "Kann auf den Variablenspeciher mit Gueltigkeitsbereich 1 nicht zugreifen"));
}

// Outside a field (a page template) the USB test finds no declaration field:
// the engine ends the block's print with a logged failure.
TEST(Bedingungen, EngineTurnsTheIllegalStateIntoAFailedPrint)
{
    testprint::Vorlagenteile t;
    t.ausgaben = "<ausgabe vorlageRef=\"kopf\"/>";
    t.formatvorlagen = "<bedingtevorlage id=\"kopf\"><alternativen><alternative><bedingung auswerten=\"Bedingung_hatUSB\"/>"
                       "<vorlage><HaruDruckText inhalt=\"usb\"/></vorlage></alternative></alternativen></bedingtevorlage>";
    testprint::FakePrintDaten daten;
    daten.setze("/USt2A/Allg/Unternehmen/E3000901", "Muster");
    p2::ObjectFactory factory;
    tavo::oxa2::PrintUtils::registerPrintClasses(factory, tavo::ustq71::getPrintKlassen());
    HostLogger logger;
    ScopedLogging logging(&logger, nullptr);
    p2::DruckAuftrag a;
    a.daten = &daten;
    a.factory = &factory;
    a.druckvorlage = testprint::baueVorlage(t);
    a.ohnePdfDatei = true;
    // The exception does not reach the caller: the engine turns it into the error code, and its
    // message is found in the log.
    EXPECT_EQ(p2::druckeNutzdatenblock(a), p2::kDruckFehler);
    EXPECT_TRUE(hatZeile(logger, "DataField scheint nicht vom Typ DataItemDataField zu sein!"));
}

}  // namespace
