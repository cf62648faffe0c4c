/*
 * Prints the data blocks of a delivery, with one call of the print service per block. printData
 * first settles the page template, taken from the settings or inflated from the embedded zlib
 * data, then registers the print classes and passes both to createPdf, which works out a file name
 * for each block. Tickets that go into file names are first checked for forbidden characters, then
 * converted to the code page of the Windows file functions. Nothing is kept between calls, and
 * failures come back as result codes with a log line.
 */
#include "comp/tavooxa2/PrintUtils.h"

#include <zlib.h>

#include <exception>
#include <memory>
#include <sstream>

#include "comp/tavooxa2/HostSettingsZugriff.h"
#include "comp/tavooxa2/OXANutzdatenListe.h"
#include "comp/tavooxa2/ResultCodes.h"
#include "comp/tavooxa2/print/PrintDaten.h"
#include "platform/print2/ObjectFactory.h"
#include "platform/tavoapi/FactoryRegistry.h"
#include "platform/tavoapi/IControlData.h"
#include "platform/tavoapi/IFileSystemObject.h"
#include "platform/tavoapi/IPrintService.h"
#include "platform/tavoapi/IProcessingData.h"
#include "platform/win32/Win32.h"
#include "util/LogText.h"
#include "util/Logging.h"
#include "util/Path.h"
#include "util/TavoException.h"
#include "util/TextRewrite.h"

namespace tavo::oxa2 {

namespace iface = plugin2::iface;

// "druckvorlage.extern", masked.
const char* const kEinstellungDruckvorlage = "5E0E6082510A7A93561D728414196D955F0E7B";

namespace {

// Returned by createPdf when a ticket cannot be part of a file name; at that point no block has
// been printed.
constexpr int kTicketNichtInDateinamen = 610301107;
// Stops Windows from choosing a similar-looking character, so that one without an exact match
// becomes the default character and is reported.
constexpr win32::DWORD kWcNoBestFitChars = 0x400;

void log(int level, const std::string& text)
{
    if (iface::IHostLogger* logger = util::getLogger()) {
        logger->log(level, text);
    }
}

std::string alsText(int zahl)
{
    std::ostringstream s;
    s << zahl;
    return s.str();
}

}  // namespace

int PrintUtils::printData(iface::IHostContext* hostContext, iface::IProcessingData* daten,
                          iface::ILandesDaten* landesDaten, iface::IPrintService* printService,
                          const iface::ProcessingInfoList& processingInfo,
                          const korvelrules_51_0::IQYValidator* validator, const EingebetteteDruckvorlage& vorlage,
                          const std::vector<PrintKlasse>& klassen)
{
    try {
        std::string druckvorlage;
        if (!getPageDescription(hostContext, vorlage.daten, vorlage.groesseGepackt, vorlage.groesse, druckvorlage)) {
            // An inflation that failed leaves no usable template.
            return code::kUnerwarteterFehler;
        }
        // Lives in this frame because createPdf gets its address and passes it to the print
        // service for each block.
        print2::ObjectFactory factory;
        registerPrintClasses(factory, klassen);
        return createPdf(hostContext, daten, printService, &factory, landesDaten, processingInfo, druckvorlage,
                         validator);
    } catch (const exception::TavoException& e) {
        // This exception type brings its own result code, which is passed on; the handlers below
        // fall through to the general error code.
        log(4, "Fehler beim Druck: " + util::escapeControlChars(e.what()));
        return e.getCode();
    } catch (const std::exception& e) {
        log(4, "Fehler beim Druck: " + util::escapeControlChars(e.what()));
    } catch (...) {
        log(4, "Fehler beim Druck: unbekannte Ausnahme");
    }
    return code::kUnerwarteterFehler;
}

void PrintUtils::registerPrintClasses(print2::ObjectFactory& factory, const std::vector<PrintKlasse>& klassen)
{
    for (const PrintKlasse& klasse : klassen) {
        // An entry without a maker function is skipped without a message.
        if (klasse.make != nullptr) {
            factory.registerClass(klasse.name, klasse.make());
        }
    }
}

// Looks for an external template first and falls back to the embedded one. Trouble with the
// settings is logged but does not end the search: druckvorlage is then empty and the embedded data
// are used. False means that these are missing or cannot be inflated.
bool PrintUtils::getPageDescription(iface::IHostContext* hostContext, const unsigned char* gepackt,
                                    int groesseGepackt, int groesse, std::string& druckvorlage)
{
    druckvorlage.clear();
    const iface::FactoryFunc einstellungen = iface::getFactoryFuncById(1);
    iface::ISettings* settings = nullptr;
    if (einstellungen == nullptr) {
        log(4, "Factory fuer TAVO-Einstellungen koennen nicht instanziiert werden");
    } else if ((settings = static_cast<iface::ISettings*>(einstellungen(hostContext))) == nullptr) {
        log(4, "Kann Objekt fuer TAVO-Einstellungen nicht instanziieren");
    }
    if (settings != nullptr) {
        if (settings->getEinstellungText(kEinstellungDruckvorlage, druckvorlage) != 0) {
            log(4, "Die in den Einstellungen uebergebene Druckvorlage konnte nicht ausgelesen werden");
            // A failed read may have left something in the text; emptying it makes sure the
            // embedded template is used.
            druckvorlage.clear();
        }
        // A text with an XML declaration anywhere in it is the template itself; any other text is
        // tried as a file path.
        if (!druckvorlage.empty() && druckvorlage.find("<?xml") == std::string::npos) {
            const iface::FactoryFunc dateisystem = iface::getFactoryFuncById(3);
            std::unique_ptr<iface::IFileSystemObject> datei(
                dateisystem == nullptr ? nullptr : static_cast<iface::IFileSystemObject*>(dateisystem(hostContext)));
            if (!datei) {
                log(4, "Interner Fehler: Die Klasse 'IFileSystemObject' konnte nicht instanziiert werden");
            } else {
                // druckvorlage is also the target of the read below, so the path is copied to keep
                // it for the error message.
                const std::string pfad = druckvorlage;
                datei->setPfad(pfad);
                if (util::getFileType(util::Path(pfad)) == util::kFileTypeFile) {
                    log(2, "Die in den Einstellungen uebergebene Druckvorlage enthaelt keine XML-Praeambel. "
                           "Interpretiere sie als Dateipfad.");
                    if (!datei->leseDatei(druckvorlage)) {
                        log(4, "Die Druckvorlage \"" + pfad + "\" konnte nicht gelesen werden");
                    }
                }
            }
        }
    }
    if (!druckvorlage.empty()) {
        log(2, "tavo::oxa2::PrintUtils::getPageDescription  Externe Druckvorlage verwendet");
        return true;
    }
    // The unpacked size is needed as well as the packed one, because uncompress does not grow its
    // target buffer.
    if (gepackt == nullptr || groesseGepackt <= 0 || groesse <= 0) {
        log(4, "Die eingebettete Druckvorlage fehlt");
        return false;
    }
    druckvorlage.assign(static_cast<std::size_t>(groesse), '\0');
    uLongf laenge = static_cast<uLongf>(groesse);
    // laenge goes in as the buffer's capacity and comes back as the number of bytes written. Data
    // that need more room than groesse make zlib return an error, so no cut-off template gets
    // through.
    const int ergebnis = uncompress(reinterpret_cast<Bytef*>(druckvorlage.data()), &laenge, gepackt,
                                    static_cast<uLong>(groesseGepackt));
    if (ergebnis != Z_OK) {
        log(4, "Die eingebettete Druckvorlage kann nicht entpackt werden (zlib-Fehler " + alsText(ergebnis) + ")");
        druckvorlage.clear();
        return false;
    }
    // With a groesse of 5000 and 4800 bytes written, this removes the 200 trailing zero bytes.
    druckvorlage.resize(laenge);
    return true;
}

// Works on the unconverted UTF-8 bytes: control characters and those Windows forbids in file names
// are refused, bytes from 0x80 up pass, and so does an empty ticket.
bool PrintUtils::isTicketDateinamenTauglich(const std::string& ticket)
{
    if (ticket == "." || ticket == "..") {
        return false;
    }
    for (const char c : ticket) {
        // Where char is signed, a UTF-8 byte such as 0xC3 would be negative and wrongly count as
        // below 0x20.
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x20 || b == 0x7F || std::string("<>?\":|\\/*").find(c) != std::string::npos) {
            return false;
        }
    }
    return true;
}

// Blocks are printed in list order, and the first failure ends the loop with its code; what was
// printed for earlier blocks is not undone. An empty list prints nothing and returns kOk.
int PrintUtils::createPdf(iface::IHostContext* hostContext, iface::IProcessingData* daten,
                          iface::IPrintService* printService, print2::ObjectFactory* factory,
                          iface::ILandesDaten* landesDaten, const iface::ProcessingInfoList& processingInfo,
                          const std::string& druckvorlage, const korvelrules_51_0::IQYValidator* validator)
{
    // A cast from null gives null, so missing data and data of another type share the error below.
    auto* liste = daten == nullptr ? nullptr : dynamic_cast<OXANutzdatenListe*>(daten->getNutzdaten());
    if (liste == nullptr) {
        log(4, "Keine Nutzdaten vorhanden");
        return code::kUnerwarteterFehler;
    }
    if (printService == nullptr) {
        log(4, "Keine Druckschnittstelle vorhanden");
        return code::kUnerwarteterFehler;
    }
    iface::IControlData* steuerung = daten->getControlData();
    // Without a control object the path is empty and output to a file is assumed.
    const std::string pdfPfad = steuerung == nullptr ? std::string() : steuerung->getPdfPfad();
    const bool ohnePdfDatei = steuerung != nullptr && steuerung->isOhnePdfDatei();
    const std::size_t anzahl = liste->size();
    const bool mehrere = anzahl > 1;
    // With several blocks the tickets become part of the file names: every
    // one is checked before anything is printed.
    if (mehrere && !ohnePdfDatei) {
        for (std::size_t i = 0; i < anzahl; ++i) {
            const std::string& ticket = liste->at(i).getNutzdatenTicket();
            if (!isTicketDateinamenTauglich(ticket)) {
                log(4, "Das NutzdatenTicket \"" + util::escapeControlChars(ticket) +
                           "\" enthaelt Zeichen, die in Dateinamen nicht erlaubt sind - es wird nicht gedruckt");
                return kTicketNichtInDateinamen;
            }
        }
    }
    log(2, "Beginne PDF-Erstellung von " + alsText(static_cast<int>(anzahl)) + " Nutzdatenbloecken");
    for (std::size_t i = 0; i < anzahl; ++i) {
        OXADaten& block = liste->at(i);
        // Converted after the check above, which saw the UTF-8 form; the conversion puts an
        // underscore for what the code page lacks.
        const std::string ticket = convertUtf8ToAnsi(block.getNutzdatenTicket());
        const std::string dateiname = getPdfFileName(hostContext, pdfPfad, ticket, ohnePdfDatei, mehrere);
        PrintDaten printDaten(&block, static_cast<int>(i), static_cast<int>(anzahl), validator, steuerung, dateiname,
                              landesDaten);
        int ergebnis = 0;
        try {
            log(1, "Beginn PDF-Erstellung des " + alsText(static_cast<int>(i)) + "-ten Nutzdatenblocks");
            ergebnis = printService->print(daten, &printDaten, factory, processingInfo, druckvorlage, mehrere, 0, 0);
        } catch (const std::exception& e) {
            log(4, "Es wurde eine Ausnahme beim Druck erzeugt und gefangen: " + util::escapeControlChars(e.what()));
            log(2, "Beende PDF-Erstellung: Fehler sind aufgetreten");
            return code::kUnerwarteterFehler;
        }
        if (ergebnis != 0) {
            log(4, "Aufruf der PDF-Erstellung ist gescheitert, Fehlercode = " + alsText(ergebnis));
            log(2, "Beende PDF-Erstellung: Fehler sind aufgetreten");
            // The print service's own code is returned unchanged, unlike an exception, which
            // becomes the general error code.
            return ergebnis;
        }
        log(1, "Beende PDF-Erstellung des " + alsText(static_cast<int>(i)) + "-ten Nutzdatenblocks: Keine Fehler");
    }
    log(2, "Beende PDF-Erstellung: Keine Fehler");
    return code::kOk;
}

// Without a PDF file the result is a bare name with no directory, the ticket or a fixed text. A
// single block uses the path as given and ignores the ticket. With several blocks the ticket has
// to keep the names apart.
std::string PrintUtils::getPdfFileName(iface::IHostContext*, const std::string& pdfPfad, const std::string& ticket,
                                       bool ohnePdfDatei, bool mehrereBloecke)
{
    if (ohnePdfDatei) {
        return ticket.empty() ? std::string("Uebertragungsprotokoll") : ticket;
    }
    const util::Path pfad(pdfPfad);
    if (!mehrereBloecke) {
        return pfad.str();
    }
    if (pfad.str().find("%t") != std::string::npos) {
        // Each "%t" is replaced: "%t.pdf" with ticket "42" gives "42.pdf".
        return util::replaceAll(pfad.str(), "%t", ticket);
    }
    std::string verzeichnis;
    std::string stamm;
    std::string endung;
    pfad.split(verzeichnis, stamm, endung);
    util::Path ergebnis(verzeichnis);
    // Without a placeholder the ticket goes between stem and ending: "antrag", "42" and ".pdf"
    // give "antrag_42.pdf" in the same directory.
    ergebnis /= stamm + "_" + ticket + endung;
    return ergebnis.str();
}

bool PrintUtils::isAscii(const std::string& text)
{
    for (const char c : text) {
        if ((static_cast<unsigned char>(c) & 0x80) != 0) {
            return false;
        }
    }
    return true;
}

// Windows converts between code pages by way of UTF-16, hence the two steps. If either fails, the
// caller gets the unchanged UTF-8 text and a warning in the log.
std::string PrintUtils::convertUtf8ToAnsi(const std::string& text)
{
    // Also catches the empty text, for which the Windows call below would report a failure.
    if (isAscii(text)) {
        return text;
    }
    // File functions may be set to the ANSI or the OEM code page, and the name has to match the
    // one in use.
    const bool ansi = win32::AreFileApisANSI() != win32::FALSE_VALUE;
    const win32::UINT ziel = ansi ? win32::CP_ACP : win32::CP_OEMCP;
    const std::string name = ansi ? "ANSI" : "OEM";
    const int laenge = static_cast<int>(text.size());
    // UTF-8 never needs more UTF-16 units than it has bytes, so twice the length is ample: "ü" has
    // two bytes and becomes one unit.
    std::u16string breit(static_cast<std::size_t>(laenge) * 2, u'\0');
    const int zeichen = win32::MultiByteToWideChar(win32::CP_UTF8, 0, text.data(), laenge, breit.data(),
                                                   static_cast<int>(breit.size()));
    std::string aus(static_cast<std::size_t>(laenge) * 2, '\0');
    win32::BOOL ersetzt = win32::FALSE_VALUE;
    const int bytes = zeichen <= 0 ? 0
                                   : win32::WideCharToMultiByte(ziel, kWcNoBestFitChars, breit.data(), zeichen,
                                                                aus.data(), static_cast<int>(aus.size()), "_", &ersetzt);
    if (zeichen <= 0 || bytes <= 0) {
        log(3, "Konvertierung von UTF-8 in die aktuelle " + name +
                   "-Codepage fehlgeschlagen: Es wird der Originalstring beibehalten");
        return text;
    }
    // The input length was passed explicitly, so the count includes no terminating zero and is the
    // exact text length.
    aus.resize(static_cast<std::size_t>(bytes));
    if (ersetzt != win32::FALSE_VALUE) {
        log(3, "Problem bei der Konvertierung von UTF-8 in die aktuelle " + name +
                   "-Codepage: Mindestens ein Zeichen konnte nicht konvertiert werden und wurde durch einen "
                   "Unterstrich ersetzt");
    }
    return aus;
}

// Joins both parts with an asterisk: "Antrag" and "3" give "Antrag*3".
std::string PrintUtils::makeDruckvorlageInformation(const std::string& name, const std::string& version)
{
    return name + "*" + version;
}

}  // namespace tavo::oxa2
