/*
 * Tests a delivery before its blocks are processed: how many there are, whether the tickets are
 * usable, whether the PDF files can be written and whether header texts collide with the mapping
 * prefix. The three delivery steps cast the payload to the plug-in's own list and fail with the
 * inconsistent-state code if it is something else. Each step stops at its first finding. The PDF
 * step also touches the disk, since it creates missing files and removes them again.
 */
#include "comp/tavooxa2/DeliveryChecks.h"

#include <memory>
#include <set>
#include <string>

#include "comp/tavooxa2/OXANutzdatenListe.h"
#include "comp/tavooxa2/PrintUtils.h"
#include "comp/tavooxa2/ProcessingContext.h"
#include "comp/tavooxa2/ResultCodes.h"
#include "comp/tavooxa2/StepLog.h"
#include "platform/tavoapi/FactoryRegistry.h"
#include "platform/tavoapi/IControlData.h"
#include "platform/tavoapi/IFileSystemObject.h"
#include "platform/tavoapi/IProcessingData.h"
#include "platform/tavoapi/IResultCollector.h"
#include "platform/win32/Win32.h"
#include "util/LogText.h"

namespace tavo::oxa2 {

namespace {

namespace iface = plugin2::iface;

constexpr int kZuVieleNutzdaten = 610301110;
constexpr int kZuVieleSammeldaten = 610301115;
constexpr int kTicketMehrfach = 610001865;
constexpr int kTicketNichtInDateinamen = 610301107;
constexpr int kPdfNichtSchreibbar = 610501004;
constexpr int kZusatzInfoMitMappingPraefix = 610301006;
constexpr int kDateisystemFactoryId = 3;

const char* const kListeFalsch = "Inkonsistenter Zustand: Nutzdaten liegen nicht im erwarteten Format vor";

OXANutzdatenListe* liste(iface::IProcessingData* daten)
{
    // Null covers both cases, no payload and a payload of another type, as dynamic_cast answers
    // null for either.
    return daten == nullptr ? nullptr : dynamic_cast<OXANutzdatenListe*>(daten->getNutzdaten());
}

// 0 with the plug-in's list of at least one block, else the failure code (logged).
int nichtLeereListe(iface::IProcessingData* daten, const char* leerText, OXANutzdatenListe*& bloecke)
{
    bloecke = liste(daten);
    if (bloecke == nullptr) {
        logStep(4, kListeFalsch);
        return code::kInkonsistenterZustand;
    }
    if (bloecke->size() == 0) {
        logStep(4, leerText);
        return code::kValidatorFehler;
    }
    return code::kOk;
}

// An existing PDF that another program holds open (a viewer, most often)
// would make the print run fail only after the whole delivery was processed.
bool isExklusivZuOeffnen(const std::string& name)
{
    // Share mode 0 makes the call fail while another handle to the file is open. OPEN_EXISTING
    // neither creates nor truncates, so the content of an existing PDF survives the test. Any
    // other reason for a failed opening counts the same.
    const win32::HANDLE datei = win32::CreateFileA(name.c_str(), win32::GENERIC_READ | win32::GENERIC_WRITE, 0,
                                                   nullptr, win32::OPEN_EXISTING, 0, nullptr);
    if (datei == win32::invalidHandleValue()) {
        return false;
    }
    win32::CloseHandle(datei);
    return true;
}

}  // namespace

CheckMaxNumSammeldaten::CheckMaxNumSammeldaten(const DataProcessingInfo& info, int meldungsNummer)
    : CheckMaxNumSammeldaten(info.isAllowMultipleData(), meldungsNummer)
{
}
CheckMaxNumSammeldaten::CheckMaxNumSammeldaten(unsigned int maxAnzahl, int meldungsNummer)
    : maxAnzahl_(maxAnzahl), meldungsNummer_(meldungsNummer)
{
}
CheckMaxNumSammeldaten::~CheckMaxNumSammeldaten() = default;

int CheckMaxNumSammeldaten::process(iface::IProcessingData* daten, ProcessingContext*,
                                    iface::IResultCollector* results)
{
    OXANutzdatenListe* bloecke = nullptr;
    if (const int fehler = nichtLeereListe(daten, "Inkonsistenter Zustand: Es sind keine Nutzdaten vorhanden", bloecke)) {
        return fehler;
    }
    const std::size_t anzahl = bloecke->size();
    if (anzahl <= maxAnzahl_) {
        return code::kOk;
    }
    // Tested before the report number, so with a limit of 1 the collector gets nothing even if a
    // number was given.
    if (maxAnzahl_ == 1) {
        return kZuVieleNutzdaten;
    }
    if (meldungsNummer_ != 0 && results != nullptr) {
        // Positions count from 0, so the limit itself is the position of the first block too many:
        // with a limit of 3 and 5 blocks, at(3) is the fourth. It exists because the count is
        // greater than the limit here.
        results->addFehlerNummer(bloecke->at(maxAnzahl_).getNutzdatenTicket(), meldungsNummer_);
        return code::kPlausibilisierungsfehler;
    }
    return kZuVieleSammeldaten;
}

CheckNutzdatenTickets::CheckNutzdatenTickets() = default;
CheckNutzdatenTickets::~CheckNutzdatenTickets() = default;

int CheckNutzdatenTickets::process(iface::IProcessingData* daten, ProcessingContext*, iface::IResultCollector*)
{
    OXANutzdatenListe* bloecke = nullptr;
    if (const int fehler = nichtLeereListe(daten, "Interner Fehler: Es liegen keine Nutzdaten vor", bloecke)) {
        return fehler;
    }
    const std::size_t anzahl = bloecke->size();
    logStep(1, "NutzdatenTickets-Checks");
    std::set<std::string> gesehen;
    for (std::size_t i = 0; i < anzahl; ++i) {
        const std::string& ticket = bloecke->at(i).getNutzdatenTicket();
        // The insertion answers false for a ticket already seen, so the second block with the same
        // ticket ends the step.
        if (!gesehen.insert(ticket).second) {
            logStep(4, "Nutzdatenticket " + util::escapeControlChars(ticket) + " kommt mehrfach vor");
            return kTicketMehrfach;
        }
        // Besides the characters Windows forbids in file names, control
        // characters and the names "." and ".." would let a ticket leave or
        // name the PDF folder.
        if (anzahl > 1 && !PrintUtils::isTicketDateinamenTauglich(ticket)) {
            logStep(4, "Bei Sammeldaten duerfen die Nutzdatentickets keine Zeichen enthalten, die in Dateinamen nicht "
                       "zulaessig sind. Unzulaessig: <>?\":|\\/*");
            return kTicketNichtInDateinamen;
        }
    }
    return code::kOk;
}

CheckPrintWriteAccess::CheckPrintWriteAccess() = default;
CheckPrintWriteAccess::~CheckPrintWriteAccess() = default;

int CheckPrintWriteAccess::process(iface::IProcessingData* daten, ProcessingContext* context,
                                   iface::IResultCollector*)
{
    iface::IControlData* steuerung = daten == nullptr ? nullptr : daten->getControlData();
    // Without a PDF file to write there is nothing to test, so the step passes before it looks at
    // the payload.
    if (steuerung == nullptr || !steuerung->isPdfAusdruck() || steuerung->isOhnePdfDatei()) {
        return code::kOk;
    }
    OXANutzdatenListe* bloecke = liste(daten);
    if (bloecke == nullptr) {
        logStep(4, kListeFalsch);
        return code::kInkonsistenterZustand;
    }
    const iface::FactoryFunc erzeuge = iface::getFactoryFuncById(kDateisystemFactoryId);
    if (erzeuge == nullptr) {
        logStep(4, "Factory fuer Dateisystemobjekt kann nicht instanziiert werden");
        return code::kValidatorFehler;
    }
    iface::IHostContext* hostContext = context == nullptr ? nullptr : context->getHostContext();
    // The factory's object is owned here. The cast is unchecked, so the factory id and the
    // interface must belong together.
    std::unique_ptr<iface::IFileSystemObject> datei(static_cast<iface::IFileSystemObject*>(erzeuge(hostContext)));
    if (datei == nullptr) {
        logStep(4, "Dateisystemobjekt kann nicht instanziiert werden");
        return code::kValidatorFehler;
    }
    const std::size_t anzahl = bloecke->size();
    const std::string pdfPfad = steuerung->getPdfPfad();
    for (std::size_t i = 0; i < anzahl; ++i) {
        // The ticket as the print run turns it into a file name, so that the very files it writes are tested.
        const std::string ticket = PrintUtils::convertUtf8ToAnsi(bloecke->at(i).getNutzdatenTicket());
        const std::string name = PrintUtils::getPdfFileName(hostContext, pdfPfad, ticket, false, anzahl > 1);
        if (name.empty()) {
            logStep(4, "Vollstaendiger PDF-Dateiname kann nicht bestimmt werden");
            return code::kValidatorFehler;
        }
        datei->setPfad(name);
        // An existing file is tested in two ways, since one that is writable by its attributes can
        // still be held open by another program.
        if (datei->pruefeZugriff(iface::IFileSystemObject::kZugriffExistiert)) {
            if (!datei->pruefeZugriff(iface::IFileSystemObject::kZugriffSchreibbar) || !isExklusivZuOeffnen(name)) {
                logStep(4, "PDF-Datei fuer Ausdruck kann nicht beschrieben werden: " + name);
                return kPdfNichtSchreibbar;
            }
            // Keeps an existing PDF away from the creation and removal below, which would delete
            // it.
            continue;
        }
        // For a missing file the creation itself is the test, as it also fails when the folder is
        // missing or write-protected.
        if (!datei->anlegen()) {
            logStep(4, "PDF-Datei fuer Ausdruck kann nicht angelegt werden: " + name);
            return kPdfNichtSchreibbar;
        }
        // Removed at once, so that no empty PDF is left behind if a later step stops the delivery.
        datei->entfernen();
    }
    return code::kOk;
}

CheckNdhZusatzInfo::CheckNdhZusatzInfo() = default;
CheckNdhZusatzInfo::~CheckNdhZusatzInfo() = default;

int CheckNdhZusatzInfo::process(iface::IControlData*, OXADaten* block, ProcessingContext*, iface::IResultCollector*)
{
    if (block == nullptr) {
        return code::kInkonsistenterZustand;
    }
    for (const std::string& info : block->getZusatzInfos()) {
        // Texts shorter than two characters, even empty ones, are compared as far as they go and
        // do not match. This step has to run before AnreichernMappingInfos, which adds a text with
        // this very prefix to the same list.
        if (info.compare(0, 2, "#!") == 0) {
            logStep(4, "In einem NutzdatenHeader beginnt der Inhalt eines Zusatz/Info-Elements mit der Zeichenfolge "
                       "\"#!\".");
            return kZusatzInfoMitMappingPraefix;
        }
    }
    return code::kOk;
}

}  // namespace tavo::oxa2
