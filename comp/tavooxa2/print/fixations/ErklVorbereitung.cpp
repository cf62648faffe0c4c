/*
 * Turns the declaration behind the print data view into export variables for the print. The path
 * starts in prepare, which checks service, view and payload type, runs a BaseFixation2 on the same
 * export variables and then adds its own values. Some steps read back what earlier ones exported,
 * so their order matters. The class adds no fields: the helpers get service, view or declaration
 * as arguments. Missing data is logged in most steps and leaves the affected variables unset.
 */
#include "comp/tavooxa2/print/fixations/ErklVorbereitung.h"

#include "comp/tavooxa2/OXAErklDaten.h"
#include "comp/tavooxa2/OXAIdentifier.h"
#include "comp/tavooxa2/print/PrintLog.h"
#include "comp/tavooxa2/print/fixations/BaseFixation2.h"
#include "platform/tavoapi/IControlData.h"
#include "platform/tavoapi/ILandesDaten.h"
#include "platform/tavoapi/IPrintDaten.h"
#include "platform/tavoapi/IUebertragungsdaten.h"
#include "util/Number.h"
#include "util/TavoDate.h"
#include "util/TextSearch.h"

namespace tavo::print2 {

namespace iface = plugin2::iface;
using businesslogic::BaseFixation2;
using businesslogic::getItemWert;
using businesslogic::textVariable;

namespace {

const char* const kKeineDaten =
    "Keine Steuerfalldaten vorhanden. Besteht eine TAVOData Anbindung? Klasse nicht funktionsfaehig!";

// The cast gives null for a view without payload block as well as for a block of another type, so
// one null check covers both.
const oxa2::OXAErklDaten* alsErklaerung(const iface::IPrintDaten& daten)
{
    return dynamic_cast<const oxa2::OXAErklDaten*>(daten.getNutzdatenblock());
}

}  // namespace

ErklVorbereitung::ErklVorbereitung() = default;
ErklVorbereitung::~ErklVorbereitung() = default;

void ErklVorbereitung::prepare(FormatState* state, std::vector<std::string> names,
                               const SimplyTypedMap& classVariables, SimplyTypedMap& exportVariables)
{
    BaseIntrusivePtr<DataSetServiceTAVODataImpl> service;
    // This check and the next come before the base fixation runs, because its prepare throws
    // PrintException without service or view. Here the same gaps end the preparation with the
    // export variables untouched. A missing global store still throws.
    if (!getDataSetService(state, service)) {
        return;
    }
    const iface::IPrintDaten* daten = service->getPrintDaten();
    if (daten == nullptr) {
        printLog(4, kKeineDaten);
        return;
    }
    const oxa2::OXAErklDaten* erklaerung = alsErklaerung(*daten);
    if (erklaerung == nullptr) {
        printLog(4, "Steuerfalldaten liegen in einem unbekannten Format vor");
        return;
    }
    BaseIntrusivePtr<BaseFixation2> basis(new BaseFixation2());
    // names is moved away here and must not be read afterwards.
    basis->prepare(state, std::move(names), classVariables, exportVariables);
    basis->exportFinanzamtname(daten, exportVariables);
    basis->exportSteuernamen(service.get(), classVariables, exportVariables);
    basis->exportUnterfallart(erklaerung->getUnterfallart(), exportVariables);

    // Read back from the export variables, so it can only be found after the base fixation has
    // run. An absent and an empty date count alike, and both fall back to today's date.
    std::string ausfertigung = textVariable(exportVariables, "export.meta.datenuebermittlung.datum");
    if (ausfertigung.empty()) {
        printLog(2, "Lokale Rechnerzeit ermitteln.");
        ausfertigung = util::TavoDate().format("%d.%m.%Y");
    }
    exportVariables.setStringVariable("export.meta.ausfertigungsdatum", ausfertigung);

    std::string bescheidFeld;
    // The field counts only when it holds exactly "1". The declaration's own entry below is also
    // accepted as "ja"; one match in either place is enough for the long text.
    const bool bescheidFeldGesetzt = getFeldwert(state, "0100076", bescheidFeld) && bescheidFeld == "1";
    const bool langtext = erklaerung->getBescheid() == "ja" || erklaerung->getBescheid() == "1" || bescheidFeldGesetzt;
    const iface::IUebertragungsdaten* uebertragung = businesslogic::getUebertragungsdaten(daten);
    // Without transmission data the block is exported as not authenticated.
    basis->exportBlock103031(uebertragung != nullptr && uebertragung->isAuthentifiziert(), langtext, "1031_lang",
                             "1031_kurz", "1030_lang", "1030_kurz", "1030_unterschriftlinie", classVariables,
                             exportVariables);
    exportSteuernummerOderOrdnungsbegriff(*service, *daten, classVariables, exportVariables);
    exportVariables.setStringVariable("export.meta.telenummer", erklaerung->getTeleNummer());
    exportVariables.setStringVariable("export.meta.vorgang", erklaerung->getVorgang());
    exportVeranlagungszeitraumKurzform(erklaerung->getZeitraum(), exportVariables);
    exportMitwirkungTelefon(*service, classVariables, exportVariables);
    exportVariables.setStringVariable("export.meta.copyright", erklaerung->getCopyright());
    exportAusgabedatei(daten->getPrintParameters(), *erklaerung, exportVariables);
}

void ErklVorbereitung::finish(FormatState* /*state*/) {}

// Fetches the service from the state again, so it does not depend on prepare. The short circuit
// skips the field lookup when there is no service; rely on wert only when the result is true.
bool ErklVorbereitung::getFeldwert(FormatState* state, const std::string& key, std::string& wert)
{
    BaseIntrusivePtr<DataSetServiceTAVODataImpl> service;
    return getDataSetService(state, service) && getItemWert(service.get(), key, wert);
}

// The declaration's kind code decides where the number comes from. A successful case sets the
// three page variables together; an unknown kind, a foreign payload or a failed conversion of kind
// "A" is logged and sets none of them.
void ErklVorbereitung::exportSteuernummerOderOrdnungsbegriff(const DataSetServiceTAVODataImpl& /*service*/,
                                                             const iface::IPrintDaten& daten,
                                                             const SimplyTypedMap& classVariables,
                                                             SimplyTypedMap& exportVariables)
{
    const oxa2::OXAErklDaten* erklaerung = alsErklaerung(daten);
    if (erklaerung == nullptr) {
        printLog(4, "Steuerfalldaten liegen in einem unbekannten Format vor");
        return;
    }
    auto setzeAlle = [&](const std::string& seite1, const std::string& seite1Sb, const std::string& seite2ff) {
        exportVariables.setStringVariable("steuernummer_oder_ordnungsbegriff_seite1", seite1);
        exportVariables.setStringVariable("steuernummer_oder_ordnungsbegriff_seite1_sb", seite1Sb);
        exportVariables.setStringVariable("steuernummer_oder_ordnungsbegriff_seite2ff", seite2ff);
    };
    const iface::ILandesDaten* landesDaten = daten.getLandesDaten();
    const std::string art = erklaerung->getOrdNrArt();
    if (art == "S") {
        std::string bescheidForm;
        // Without a converter the number stays empty, and the three variables hold the prefix
        // alone.
        if (landesDaten != nullptr) {
            landesDaten->convertToBescheidSteuernummer(erklaerung->getStNr(), bescheidForm);
        }
        const std::string text = textVariable(classVariables, "prefix.steuernummer") + util::trim(bescheidForm);
        setzeAlle(text, text, text);
        return;
    }
    if (art == "O") {
        const std::string prefix = textVariable(classVariables, "prefix.ordnungsbegriff");
        const std::string ersteSeite = textVariable(classVariables, "ordnungsbegriff.text.stb_erste_seite_druck");
        const std::string nummer = prefix + erklaerung->getStNr();
        // The first page may show a substitute text, the following pages show the number. With
        // prefix "Ref. ", number "123" and substitute "siehe Anlage", page one gets "Ref. siehe
        // Anlage" and the others "Ref. 123"; without a substitute both get "Ref. 123". The _sb
        // variable gets a single blank, not an empty text.
        setzeAlle(ersteSeite.empty() ? nummer : prefix + ersteSeite, " ", nummer);
        return;
    }
    if (art == "A") {
        const oxa2::OXAIdentifier id("/Vorsatz/Aktenzeichen", true);
        std::string bescheidForm;
        // Zero means success. The null test must stay first, since the conversion is called
        // through the pointer.
        if (landesDaten == nullptr ||
            landesDaten->convertToBescheidEWAz(erklaerung->getWert(&id), bescheidForm) != 0) {
            printLog(4, "convertToBescheidEWAz: ");
            return;
        }
        const std::string text = "Aktenzeichen: " + bescheidForm;
        setzeAlle(text, text, text);
        return;
    }
    printLog(4, "Weder Steuernummer oder Einheitswert-Aktenzeichen noch Ordnungsbegriff sind verfuegbar!");
}

void ErklVorbereitung::exportVeranlagungszeitraumKurzform(const std::string& zeitraum,
                                                          SimplyTypedMap& exportVariables)
{
    exportVariables.setStringVariable("export.meta.veranlagungszeitraum", zeitraum);
    // Characters, not bytes: a stray multi-byte character is never cut.
    exportVariables.setStringVariable("export.meta.veranlagungszeitraum.kurzform",
                                      util::leftChars(util::dropChars(zeitraum, 2), 2));
}

void ErklVorbereitung::exportMitwirkungTelefon(const DataSetServiceTAVODataImpl& service,
                                               const SimplyTypedMap& classVariables, SimplyTypedMap& exportVariables)
{
    const std::string key = textVariable(classVariables, "mitwirkung.telefon.feldid");
    std::string wert;
    // The field to read is configured in the class variables. An empty key is caught before the
    // lookup, and nothing is exported in either case.
    if (key.empty() || !getItemWert(&service, key, wert)) {
        printLog(1, "Daten für das Feld " + key + " (Telefonnummer im Bereich Mitwirkung) wurden nicht gefunden.");
        return;
    }
    const std::string prefix = textVariable(classVariables, "mitwirkung.telefon.prefixWennNumerisch");
    const std::string typ = textVariable(exportVariables, "export.dokument.typ");
    // The document type must already be among the export variables. It selects which of the two
    // variables is set; the other is not touched.
    const bool ende = typ == "FZD" || typ == "FZDoMStB" || typ == "KEeU";
    exportVariables.setStringVariable(
        ende ? "export.mitwirkung.aufbereiteteTelefonNr.ende" : "export.mitwirkung.aufbereiteteTelefonNr",
        !prefix.empty() && util::isInteger(wert) ? prefix + wert : wert);
}

void ErklVorbereitung::exportAusgabedatei(const iface::IControlData* controlData,
                                          const oxa2::OXAErklDaten& erklaerung, SimplyTypedMap& exportVariables)
{
    // Empty IDs are left out together with their underscore: number "123" with IDs "7" and "8"
    // gives "123_7_8", with only the second ID "123_8".
    std::string fall = erklaerung.getStNr();
    if (!erklaerung.getID().empty()) {
        fall += "_" + erklaerung.getID();
    }
    if (!erklaerung.getIDEhefrau().empty()) {
        fall += "_" + erklaerung.getIDEhefrau();
    }
    // A temporary is enough because BaseFixation2 keeps no state, so this also works without a
    // preceding prepare.
    BaseFixation2().exportAusgabedatei(controlData, erklaerung.getZeitraum(), fall, exportVariables);
}

}  // namespace tavo::print2
