// The form's own print template: structure, names shared with the plug-in, and a print of every field.

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <zlib.h>

#include <functional>
#include <map>
#include <set>

#include "comp/tavooxa2/MetaZugriff.h"
#include "comp/tavooxa2/print/EingebetteteDruckvorlage.h"
#include "generated/tavo_q71_2023/QYValidator_tavo_q71_2023.h"
#include "platform/print2/ObjectFactory.h"
#include "platform/print2/engine/TemplateDokument.h"
#include "print2/EngineTestSupport.h"
#include "print2/FakePrintDaten.h"
#include "ustq71/UStQ71PrintKlassen.h"

using tavo::print2::TemplateDokument;
using tavo::print2::TemplateKnoten;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

namespace {

// Inflates the first embedded template into a buffer of the recorded size. If that size is too
// small, uncompress does not answer Z_OK; if it is too large, laenge comes back smaller than the
// buffer and the second check fails. The checks are EXPECT because ASSERT cannot be used in a
// function that returns a value.
std::string entpackt()
{
    std::string text(tavo::oxa2::kDruckvorlageGroessen[0], '\0');
    uLongf laenge = text.size();
    EXPECT_EQ(Z_OK, uncompress(reinterpret_cast<Bytef*>(text.data()), &laenge, tavo::oxa2::kDruckvorlageDaten[0],
                               tavo::oxa2::kDruckvorlageGroessenGepackt[0]));
    EXPECT_EQ(text.size(), laenge) << "the recorded size is the inflated size";
    return text;
}

// Parsed at the first call and then shared by the tests of this program, so the nodes they refer
// to stay valid until it ends.
const TemplateDokument& dokument()
{
    static const TemplateDokument d(entpackt());
    return d;
}

// Visits the node itself first and then its children in document order, down to the leaves. The
// print test numbers its values in this order.
void besuche(const TemplateKnoten& k, const std::function<void(const TemplateKnoten&)>& f)
{
    f(k);
    for (const auto& kind : k.kinder) {
        besuche(*kind, f);
    }
}

// Looks at direct children only and keeps their order and duplicates, so the size of the result is
// also the number of children with that name.
std::vector<std::string> kinderAttribut(const TemplateKnoten& k, const std::string& name, const std::string& attribut)
{
    std::vector<std::string> werte;
    for (const auto& kind : k.kinder) {
        if (kind->name == name) werte.push_back(kind->attribut(attribut));
    }
    return werte;
}

// The classes the engine brings itself; every other class the template names is the plug-in's.
const std::set<std::string> kEngineKlassen = {
    "XMLHaruDruckText", "XMLHaruDruckTextFrei", "XMLHaruDruckZeile", "XMLHaruLaufdatenbereich", "XMLHaruDruckRechteck",
    "XMLHaruDruckLinie", "XMLHaruDruckTrennlinie", "XMLHaruErstelleDokument", "XMLHaruTabellenZeile",
    "XMLHaruDruckSpalte", "XMLHaruDruckSpalteDef", "FormatTemplateRendererIndexed", "Bedingung_istWahr",
    "Bedingung_istGesetzt", "Bedingung_variablenWert", "Bedingung_einmaligWahr", "Bedingung_arithmetisch"};

}  // namespace

TEST(Druckvorlage, IsEmbeddedWholeWithItsDeclarationAndRootAttributes)
{
    const std::string text = entpackt();
    EXPECT_EQ(0u, text.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>", 0));
    // The other tests dereference wurzel() without a check of their own; a template that cannot be
    // parsed is reported here with the parser's message.
    ASSERT_NE(nullptr, dokument().wurzel()) << dokument().fehler();
    const TemplateKnoten& w = *dokument().wurzel();
    EXPECT_EQ("ust", w.attribut("template"));
    EXPECT_EQ("2023", w.attribut("qy-veranlagungszeitraum"));
    EXPECT_EQ("Q71", w.attribut("qy-datenart"));
    EXPECT_EQ("10.0", w.attribut("qy-label"));
    std::vector<std::string> reihenfolge;
    for (const auto& k : w.kinder) {
        // Notes a name only where it differs from the one before, which folds a run of equal
        // elements into one entry. A group that is split by another element would appear twice and
        // break the comparison.
        if (reihenfolge.empty() || reihenfolge.back() != k->name) reihenfolge.push_back(k->name);
    }
    EXPECT_THAT(reihenfolge, ElementsAre("registrierklasse", "konfigurationen", "fixierungen", "globalevariablen",
                                         "ausgabe", "laufdaten", "formatvorlagen"));
}

TEST(Druckvorlage, HoldsTheFixedListsOfRegistrationsOutputsTriggersAndTheFixation)
{
    const TemplateKnoten& w = *dokument().wurzel();
    EXPECT_EQ(12u, kinderAttribut(w, "registrierklasse", "klassenname").size());
    for (const auto& k : w.kinder) {
        if (k->name == "registrierklasse" && k->attribut("klassenname") != "XMLHaruDruckUStQ71Bearbeitungshinweis") {
            // The element name is the class name without its first three letters:
            // "XMLHaruDruckText" would be used as "HaruDruckText". One class is exempt from this
            // rule.
            EXPECT_EQ(k->attribut("klassenname").substr(3), k->attribut("elementname"));
        }
    }
    // ElementsAre compares the order too, so moving an output in the template fails here just like
    // removing one.
    EXPECT_THAT(kinderAttribut(w, "ausgabe", "vorlageRef"),
                ElementsAre("vorlage_nichtFA_hinweis", "vorlage_komperkl_seite1_schluesselbereich",
                            "Datenuebermittlung_Eingangsstempel", "Datenuebermittlung_Schluesselbereich",
                            "vorlage_telenummer", "vorlage_seitenraender", "vorlage_entwurfsmarkierung",
                            "vorlage_copyright_fusstext_version", "vorlage_steuernummer_oder_ordnungsbegriff",
                            "vorlage_Testfall_hinweis", "vorlage_kopfzeile_seitenzahlen", "vorlage_leereSeiteHinweis",
                            "vorlage_unterschrift", "vorlage_unterschriftlinie", "vorlage_kopfzeile_links",
                            "vorlage_ust_seite1_eingangsstempel_kz121", "vorlage_block1030_31", "vorlage_block1040",
                            "vorlage_hashcode"));
    const std::vector<std::string> trigger = kinderAttribut(*w.kind("laufdaten"), "vorlagentrigger", "name");
    // Stops the test before the fixed positions below are read. The eight descriptions run from
    // index 1 to 8, so the numbers 0 to 7 in their names are one behind their position.
    ASSERT_EQ(22u, trigger.size());
    EXPECT_EQ("block103031.beschreibung.0", trigger[1]);
    EXPECT_EQ("block103031.beschreibung.7", trigger[8]);
    // Counts the names that begin with "mitwirkung.", wherever they stand in the list.
    EXPECT_EQ(10, std::count_if(trigger.begin(), trigger.end(), [](const std::string& n) { return n.rfind("mitwirkung.", 0) == 0; }));
    EXPECT_THAT(std::vector<std::string>(trigger.end() - 3, trigger.end()),
                ElementsAre("Bearbeitungshinweis", "DatenuebermittlungsZeile", "EndeDesAusdrucksZeile"));

    const TemplateKnoten* fix = w.kind("fixierungen")->kind("fixierungsklasse");
    ASSERT_NE(nullptr, fix);
    EXPECT_EQ("UStQ71Vorbereitung", fix->attribut("klassenname"));
    // The list is a single attribute value, so the comparison covers the order of the names and
    // the commas without blanks as well.
    EXPECT_EQ("export.meta.programmversion,steuernummer_oder_ordnungsbegriff_seite1,"
              "steuernummer_oder_ordnungsbegriff_seite1_sb,steuernummer_oder_ordnungsbegriff_seite2ff,"
              "export.steuernamen,export.meta.telenummer,export.meta.copyright,export.meta.veranlagungszeitraum,"
              "export.meta.unterfallart,export.meta.veranlagungszeitraum.kurzform,export.meta.vorgang,"
              "export.meta.finanzamtname,export.block103031.beschreibung",
              fix->attribut("exportvariablen"));
    EXPECT_THAT(kinderAttribut(*fix, "variable", "varname"),
                ElementsAre("1030_lang", "1030_kurz", "1030_unterschriftlinie", "1031_lang", "1031_kurz",
                            "feldid.stpfl1.vorname", "feldid.stpfl1.nachname", "prefix.steuernummer",
                            "prefix.ordnungsbegriff", "prefix.programmversion",
                            "schluesselbereich.prefixFuerSteuerIds", "mitwirkung.telefon.feldid",
                            "mitwirkung.telefon.prefixWennNumerisch", "ordnungsbegriff.text.stb_erste_seite_druck",
                            "mitwirkung.berater", "block103031_beschreibung_zusatz"));
    // Each configuration has to name the same three attendants in the same order, so a new
    // configuration in the template is checked without a change here.
    for (const auto& k : w.kind("konfigurationen")->kinder) {
        const TemplateKnoten* renderer = k->kind("komponente");
        ASSERT_NE(nullptr, renderer);
        EXPECT_EQ("PropertyPublisherAttendant,MainIteratorAttendant,BlockVariableAttendant",
                  renderer->kind("variable")->attribut("varstringwert"));
    }
}

TEST(Druckvorlage, NamesOnlyClassesThatThePlugInRegistersOrTheEngineBrings)
{
    std::set<std::string> registriert;
    for (const auto& k : tavo::ustq71::getPrintKlassen()) registriert.insert(k.name);
    std::set<std::string> genannt;
    // Classes are named in two ways: by "klassenname" on three kinds of elements, and by
    // "auswerten" on a condition. The set keeps one entry per name, so a wrong name is reported
    // once however often the template uses it.
    besuche(*dokument().wurzel(), [&](const TemplateKnoten& k) {
        if (k.name == "registrierklasse" || k.name == "komponente" || k.name == "fixierungsklasse") {
            genannt.insert(k.attribut("klassenname"));
        } else if (k.name == "bedingung") {
            genannt.insert(k.attribut("auswerten"));
        }
    });
    for (const auto& name : genannt) {
        EXPECT_TRUE(kEngineKlassen.count(name) != 0 || registriert.count(name) != 0) << name;
    }
    EXPECT_EQ(0u, genannt.count("MainIteratorAttendant")) << "a component name only";
}

TEST(Druckvorlage, PrintsEachOfTheFormsPrintedFieldsOnceAndNoHeaderOrCooperationField)
{
    tavo_q71_2023::QYValidator_tavo_q71_2023 validator;
    // A multiset, because a plain set would swallow the second mention of a field and the check
    // for exactly one could not fail.
    std::multiset<std::string> ids;
    besuche(*dokument().wurzel()->kind("laufdaten"), [&](const TemplateKnoten& k) {
        if (k.name == "feld" || k.name == "angabe") ids.insert(k.attribut("id"));
    });
    EXPECT_EQ(189u, ids.size());
    for (const auto& id : ids) {
        EXPECT_EQ(1u, ids.count(id)) << id;
        // The id in the template has to be known to the validator's metadata, which catches a
        // misspelt path that would otherwise just never find a value.
        EXPECT_NE(nullptr, tavo::oxa2::findMetaFeld(*validator.getMeta(), id)) << id;
        // rfind with start position 0 answers 0 exactly when the id begins with the text, so NE 0
        // keeps the fields of these two branches out.
        EXPECT_NE(0u, id.rfind("/Vorsatz", 0)) << id;
        EXPECT_NE(0u, id.rfind("/USt2A/Mitwirk", 0)) << id;
    }
}

TEST(Druckvorlage, ResolvesEveryReferenceAndEndsEveryConditionalTemplateWithAnAlwaysTrueAlternative)
{
    // Filled completely before the references are checked, because an element may refer to a
    // template that is defined further down.
    std::set<std::string> ids;
    for (const auto& v : dokument().wurzel()->kind("formatvorlagen")->kinder) {
        // insert answers false in second when the id is already there, which is how a double
        // definition shows.
        EXPECT_TRUE(ids.insert(v->attribut("id")).second) << "defined twice: " << v->attribut("id");
        if (v->name != "bedingtevorlage") continue;
        const TemplateKnoten* alternativen = v->kind("alternativen");
        ASSERT_NE(nullptr, alternativen) << v->attribut("id");
        ASSERT_FALSE(alternativen->kinder.empty());
        // The condition of the last alternative is always true, so it serves as the default when
        // none of the earlier ones holds.
        EXPECT_EQ("Bedingung_istWahr", alternativen->kinder.back()->kind("bedingung")->attribut("auswerten"))
            << v->attribut("id");
    }
    besuche(*dokument().wurzel(), [&](const TemplateKnoten& k) {
        // Covers the whole document, whatever the element is called, so a reference in a new kind
        // of element is checked too.
        if (k.hatAttribut("vorlageRef")) {
            EXPECT_EQ(1u, ids.count(k.attribut("vorlageRef"))) << k.name << " -> " << k.attribut("vorlageRef");
        }
    });
}

TEST(Druckvorlage, PrintsTheValueOfEveryFieldAndOnlyTheHeadingsOfFilledBlocks)
{
    testprint::FakePrintDaten daten;
    std::vector<std::string> werte;
    besuche(*dokument().wurzel()->kind("laufdaten"), [&](const TemplateKnoten& k) {
        if (k.name == "feld" || k.name == "angabe") {
            // Gives each field a value of its own, starting with W1000 and counting up in document
            // order; 189 fields would end at W1188. A value that is missing from the print
            // therefore points to exactly one field.
            werte.push_back("W" + std::to_string(1000 + werte.size()));
            daten.setze(k.attribut("id"), werte.back());
        }
    });
    tavo::print2::ObjectFactory factory;
    tavo::print2::DruckProtokoll protokoll;
    tavo::host::HostLogger logger;
    tavo::host::ScopedLogging logging(&logger, nullptr);
    tavo::print2::DruckAuftrag a;
    a.daten = &daten;
    a.factory = &factory;
    a.druckvorlage = entpackt();
    a.protokoll = &protokoll;
    a.ohnePdfDatei = true;
    ASSERT_EQ(0, tavo::print2::druckeNutzdatenblock(a));
    // Collects the texts of all pages and keeps duplicates, so a value printed twice fails the
    // check for exactly one, even when the two stand on different pages.
    std::multiset<std::string> gedruckt;
    for (const auto& seite : protokoll.seiten) gedruckt.insert(seite.begin(), seite.end());
    for (const auto& w : werte) {
        EXPECT_EQ(1u, gedruckt.count(w)) << w;
    }
    const std::string alle = testprint::alleTexte(protokoll);
    // The bar closes a text in the joined string, so the heading has to end there. The repetition
    // heading below is searched from its dot onwards, which leaves the number in front of it open.
    EXPECT_NE(std::string::npos, alle.find("Anlage UN 2023|"));
    EXPECT_NE(std::string::npos, alle.find(". Unternehmer|")) << "the heading of a repetition";

    // A block without values prints nothing.
    testprint::FakePrintDaten wenig;
    wenig.setze("/USt2A/Allg/Unternehmen/E3000901", "Muster");
    a.daten = &wenig;
    // Runs with the same protokoll as before. "Anlage UN" was found after the first run and must
    // be absent now, so the check also needs the second run to replace the recorded pages, not add
    // to them.
    ASSERT_EQ(0, tavo::print2::druckeNutzdatenblock(a));
    const std::string wenige = testprint::alleTexte(protokoll);
    EXPECT_NE(std::string::npos, wenige.find("A. Allgemeine Angaben|"));
    EXPECT_EQ(std::string::npos, wenige.find("B. Angaben zur Besteuerung")) << wenige;
    EXPECT_EQ(std::string::npos, wenige.find("Anlage UN")) << wenige;
    EXPECT_EQ(std::string::npos, wenige.find("$")) << wenige;
}
