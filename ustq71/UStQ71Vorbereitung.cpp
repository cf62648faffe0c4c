/*
 * Fills the variables a print template works with from the data of the current print job. prepare
 * fetches the data service and checks the data, then works out one document type from the adviser
 * field, the print parameters and the transfer data; that type selects the variable names under
 * which the cooperation fields are exported. ErklVorbereitung runs last on the same variable maps.
 * If the service, the print data or the expected data format is missing, prepare returns early,
 * without a document type and without running ErklVorbereitung.
 */
#include "ustq71/UStQ71Vorbereitung.h"

#include <memory>

#include "comp/tavooxa2/OXAErklDaten.h"
#include "comp/tavooxa2/print/PrintLog.h"
#include "comp/tavooxa2/print/fixations/BaseFixation2.h"
#include "comp/tavooxa2/print/fixations/ErklVorbereitung.h"
#include "platform/tavoapi/IControlData.h"
#include "platform/tavoapi/IPrintDaten.h"
#include "platform/tavoapi/IUebertragungsdaten.h"
#include "util/Path.h"
#include "util/Version.h"

namespace tavo::ustq71 {

namespace iface = plugin2::iface;
using print2::printLog;

namespace {

// A cooperation field and the variables it goes to.
struct MitwirkungsFeld {
    const char* pfad;
    const char* variable;
};

// Order of the plain variables.
constexpr MitwirkungsFeld kMitwirkung[] = {
    {"/USt2A/Mitwirk/Bearb/E3002501", "export.mitwirkung.nachname"},
    {"/USt2A/Mitwirk/Bearb/E3002502", "export.mitwirkung.vorname"},
    {"/USt2A/Mitwirk/Adr/E3002503", "export.mitwirkung.strasse"},
    {"/USt2A/Mitwirk/Adr/E3002504", "export.mitwirkung.ort"},
    {"/USt2A/Mitwirk/Kanzlei/E3002506", "export.mitwirkung.mandantennummer"},
    {"/USt2A/Mitwirk/Kontakt/E3002508", "export.mitwirkung.freitext"},
    {"/USt2A/Mitwirk/Kanzlei/E3002509", "export.mitwirkung.bearbeiterk"},
};
// Order of the ".ende" variables.
constexpr MitwirkungsFeld kMitwirkungEnde[] = {
    {"/USt2A/Mitwirk/Bearb/E3002501", "export.mitwirkung.nachname.ende"},
    {"/USt2A/Mitwirk/Bearb/E3002502", "export.mitwirkung.vorname.ende"},
    {"/USt2A/Mitwirk/Adr/E3002503", "export.mitwirkung.strasse.ende"},
    {"/USt2A/Mitwirk/Adr/E3002504", "export.mitwirkung.ort.ende"},
    {"/USt2A/Mitwirk/Kontakt/E3002508", "export.mitwirkung.freitext.ende"},
    {"/USt2A/Mitwirk/Kanzlei/E3002509", "export.mitwirkung.bearbeiterk.ende"},
    {"/USt2A/Mitwirk/Kanzlei/E3002506", "export.mitwirkung.mandantennummer.ende"},
};

const char* const kBeraterFeld = "/USt2A/Mitwirk/Mitwirk_Erkl/E3002602";

std::string pluginName()
{
    return util::getModulePath().stem();
}

}  // namespace

UStQ71Vorbereitung::UStQ71Vorbereitung() = default;
UStQ71Vorbereitung::~UStQ71Vorbereitung() = default;

void UStQ71Vorbereitung::prepare(print2::FormatState* state, std::vector<std::string> names,
                                 const print2::SimplyTypedMap& classVariables,
                                 print2::SimplyTypedMap& exportVariables)
{
    print2::BaseIntrusivePtr<print2::DataSetServiceTAVODataImpl> service;
    if (!getDataSetService(state, service)) {
        return;
    }
    print2::BaseIntrusivePtr<print2::FormatStateVariables> global;
    // Set before the data checks, so plugin name and version are there even when prepare gives up
    // below. Without global variables only these two are skipped.
    if (getVariables(state, print2::FormatState::SCOPE_GLOBAL, global)) {
        global->setStringVariable("tavo.print.PluginName", pluginName());
        global->setStringVariable("tavo.print.PluginVersion", util::kFileVersion);
    }
    iface::IPrintDaten* daten = service->getPrintDaten();
    if (daten == nullptr) {
        printLog(4, "Keine Steuerfalldaten vorhanden. Besteht eine TAVOData Anbindung? Klasse nicht funktionsfaehig!");
        return;
    }
    // A null data block also ends here, because dynamic_cast of a null pointer yields null.
    if (dynamic_cast<const oxa2::OXAErklDaten*>(daten->getNutzdatenblock()) == nullptr) {
        printLog(4, "Steuerfalldaten liegen nicht im erwarteten Format vor");
        return;
    }
    std::string beraterWert;
    // Only the exact text 1 counts as adviser; a field that cannot be read counts as none.
    const bool berater = print2::businesslogic::getItemWert(service.get(), kBeraterFeld, beraterWert) &&
                         beraterWert == "1";
    if (berater) {
        exportVariables.setStringVariable("export.mitwirkung.berater",
                                          print2::businesslogic::textVariable(classVariables, "mitwirkung.berater"));
    }
    const iface::IControlData* control = daten->getPrintParameters();
    const iface::IUebertragungsdaten* uebertragung = print2::businesslogic::getUebertragungsdaten(daten);
    std::string typ;
    // The first match wins: suppressing the document type beats the adviser, and the adviser beats
    // an authenticated transfer. berater stays true even when the type is emptied, so the adviser
    // text above and the empty addition below do not depend on typ. Null print parameters or
    // transfer data simply fail their test, which leaves KE if there is no adviser.
    if (control != nullptr && control->isOhneDokumenttyp()) {
        typ.clear();
    } else if (berater) {
        typ = "FZD";
    } else if (uebertragung != nullptr && uebertragung->isAuthentifiziert()) {
        typ = "FZDoMStB";
    } else {
        typ = "KE";
    }
    if (typ == "FZD" || typ == "FZDoMStB") {
        // Adviser print-outs show neither Sachbereich nor Kennzahl.
        daten->setStatus(true);
    }
    exportVariables.setStringVariable(
        "export.block103031.beschreibung.zusatz",
        berater ? std::string() : print2::businesslogic::textVariable(classVariables, "block103031_beschreibung_zusatz"));
    exportVariables.setStringVariable("export.dokument.typ", typ);
    if (typ == "FZD" || typ == "FZDoMStB" || typ == "KEeU") {
        bool exportiert = false;
        for (const MitwirkungsFeld& f : kMitwirkungEnde) {
            // The call stands left of the "or" so that it runs for each field. The other way
            // round, a successful nachname would short-circuit the export of vorname and the
            // fields after it.
            exportiert = exportDataField(state, f.pfad, exportVariables, f.variable, true, "") || exportiert;
        }
        // FZD gets the end marker even with no field exported, FZDoMStB only when at least one
        // export returned true.
        if (typ == "FZD" || exportiert) {
            exportVariables.setStringVariable("export.mitwirkung.ende", "ja");
        }
    } else {
        // Reached for KE and for the empty type; no result is collected and no end marker is set.
        for (const MitwirkungsFeld& f : kMitwirkung) {
            exportDataField(state, f.pfad, exportVariables, f.variable, true, "");
        }
    }
    print2::BaseIntrusivePtr<print2::ErklVorbereitung> erklaerung(new print2::ErklVorbereitung());
    erklaerung->prepare(state, names, classVariables, exportVariables);
}

// The class has no fields of its own, so prepare leaves nothing here to undo.
void UStQ71Vorbereitung::finish(print2::FormatState* /*state*/) {}

}  // namespace tavo::ustq71
