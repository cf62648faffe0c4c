#pragma once

#include <string>
#include <vector>

#include "platform/tavoapi/ProcessingInfoList.h"

namespace korvelrules_51_0 {
class IQYValidator;
}

namespace tavo::print2 {
class ObjectAllocatorBase;
class ObjectFactory;
}  // namespace tavo::print2

namespace tavo::plugin2::iface {
class IHostContext;
class ILandesDaten;
class IPrintService;
class IProcessingData;
}  // namespace tavo::plugin2::iface

namespace tavo::oxa2 {

// Key of the host setting naming an external print template (an XML text or
// the path of a file), held masked and handed to the host as it stands.
extern const char* const kEinstellungDruckvorlage;

// One print class the print engine creates by name; make is null while the
// class is not part of the library.
struct PrintKlasse {
    const char* name;
    print2::ObjectAllocatorBase* (*make)();
};

// The embedded print template: its zlib stream and both sizes.
struct EingebetteteDruckvorlage {
    const unsigned char* daten = nullptr;
    int groesseGepackt = 0;
    int groesse = 0;
};

// The print run of a delivery: one PDF per data block through the host's
// print engine.
class PrintUtils {
public:
    // The operation printData of the data-processing service: template,
    // factory with the print classes, one print call per block. Nothing is
    // thrown: every failure is logged and answered with a code.
    static int printData(plugin2::iface::IHostContext* hostContext, plugin2::iface::IProcessingData* daten,
                         plugin2::iface::ILandesDaten* landesDaten, plugin2::iface::IPrintService* printService,
                         const plugin2::iface::ProcessingInfoList& processingInfo,
                         const korvelrules_51_0::IQYValidator* validator, const EingebetteteDruckvorlage& vorlage,
                         const std::vector<PrintKlasse>& klassen);

    // The external template of the settings, else the embedded one inflated;
    // false when neither could be had.
    static bool getPageDescription(plugin2::iface::IHostContext* hostContext, const unsigned char* gepackt,
                                   int groesseGepackt, int groesse, std::string& druckvorlage);

    static int createPdf(plugin2::iface::IHostContext* hostContext, plugin2::iface::IProcessingData* daten,
                         plugin2::iface::IPrintService* printService, print2::ObjectFactory* factory,
                         plugin2::iface::ILandesDaten* landesDaten,
                         const plugin2::iface::ProcessingInfoList& processingInfo, const std::string& druckvorlage,
                         const korvelrules_51_0::IQYValidator* validator);

    static std::string getPdfFileName(plugin2::iface::IHostContext* hostContext, const std::string& pdfPfad,
                                      const std::string& ticket, bool ohnePdfDatei, bool mehrereBloecke);

    // A ticket that goes into a file name must not name another folder or
    // file: no < > ? " : | \ / *, no control characters, not "." or "..".
    static bool isTicketDateinamenTauglich(const std::string& ticket);

    static std::string convertUtf8ToAnsi(const std::string& text);
    static bool isAscii(const std::string& text);
    static std::string makeDruckvorlageInformation(const std::string& name, const std::string& version);

    // Registers the classes that exist, in table order.
    static void registerPrintClasses(print2::ObjectFactory& factory, const std::vector<PrintKlasse>& klassen);
};

}  // namespace tavo::oxa2
