/*
 * Carries out the read, write, process and print operations for one form, each public method
 * running its private counterpart inside guarded(), which turns an exception into a result code.
 * Reading fills the delivery and then copies notice fields into its first block; processing runs a
 * pipeline over it. Calls share two things: a field table resolved once from the validator's
 * metadata, and a single slot for an idle pipeline. The table is published through a once flag and
 * the slot is an atomic pointer, so concurrent calls need no further lock for them.
 */
#include "ustq71/UStQ71DataProcessingService.h"

#include <exception>
#include <string>

#include "comp/tavooxa2/MetaZugriff.h"
#include "comp/tavooxa2/OXAErklDaten.h"
#include "comp/tavooxa2/OXANutzdatenListe.h"
#include "comp/tavooxa2/PfadTexte.h"
#include "comp/tavooxa2/PrintUtils.h"
#include "comp/tavooxa2/ProcessingContext.h"
#include "comp/tavooxa2/ResultCodes.h"
#include "comp/tavooxa2/TransferXmlReader.h"
#include "comp/tavooxa2/TransferXmlWriter.h"
#include "korvelrules/runtime/IMetaDatenartVZApp.h"
#include "platform/tavoapi/IProcessingData.h"
#include "ustq71/UStQ71Felder.h"
#include "ustq71/UStQ71PrintKlassen.h"
#include "ustq71/UStQ71ProcessingSteps.h"
#include "util/LogText.h"
#include "util/Logging.h"

namespace tavo::ustq71 {

namespace mr = korvelrules_51_0;

namespace {

// Without a host logger the message is dropped; the result code is then the only sign of a
// failure.
void log(int level, const std::string& text)
{
    if (plugin2::iface::IHostLogger* logger = util::getLogger()) {
        logger->log(level, text);
    }
}

// Runs one operation; whatever it throws stops here, is logged and answered
// with 610001001.
template <typename Operation>
int guarded(const char* name, Operation operation)
{
    try {
        return operation();
    } catch (const std::exception& e) {
        // The exception text can hold anything, so its control characters are escaped before it
        // reaches the log.
        log(4, std::string("Unerwarteter Fehler in ") + name + ": " + util::escapeControlChars(e.what()));
    } catch (...) {
        log(4, std::string("Unerwarteter Fehler in ") + name + ": unbekannte Ausnahme");
    }
    // Reached only after one of the handlers, since the try block itself always returns or throws.
    return oxa2::code::kUnerwarteterFehler;
}

}  // namespace

// The validator may be null: reading and writing then go on with null metadata, while processing
// answers kInkonsistenterZustand. The pointers are stored as they are, so validator and template
// must outlive the service.
UStQ71DataProcessingService::UStQ71DataProcessingService(const mr::IQYValidator* validator,
                                                         const unsigned char* druckvorlage,
                                                         int druckvorlageGroesseGepackt, int druckvorlageGroesse,
                                                         const oxa2::ProcessingInfoList& processingInfo,
                                                         plugin2::iface::IHostContext* hostContext)
    : KorvelDataProcessingService(processingInfo, hostContext),
      validator_(validator),
      druckvorlage_(druckvorlage),
      druckvorlageGroesseGepackt_(druckvorlageGroesseGepackt),
      druckvorlageGroesse_(druckvorlageGroesse)
{
}

UStQ71DataProcessingService::~UStQ71DataProcessingService()
{
    // Runs before the members are destroyed, so the idle pipeline goes while the field table it
    // was given still exists. No call may be running any more: a pipeline put back after this
    // exchange would never be deleted.
    delete freiePipeline_.exchange(nullptr);
}

const UStQ71Felder* UStQ71DataProcessingService::felder(const mr::IMetaDatenartVZApp& meta) const
{
    // The exception is caught inside the lambda, so call_once counts a failed attempt as done and
    // does not repeat it. Letting it escape would leave the flag unset and make the next call try
    // again.
    std::call_once(felderFlag_, [this, &meta] {
        try {
            felder_ = std::make_unique<const UStQ71Felder>(meta);
        } catch (const std::exception&) {
            felder_.reset();
        }
    });
    // Metadata are compared by address: a table resolved from one object is not handed out for
    // another, even one with equal content. Callers must therefore cope with null.
    return felder_ != nullptr && felder_->meta == &meta ? felder_.get() : nullptr;
}

int UStQ71DataProcessingService::readData(plugin2::iface::IProcessingData* daten, plugin2::iface::IResultCollector*)
{
    return guarded("readData", [&] { return doReadData(daten); });
}

int UStQ71DataProcessingService::readDataVariant(plugin2::iface::IProcessingData* daten,
                                                 plugin2::iface::IResultCollector* results)
{
    return readData(daten, results);
}

int UStQ71DataProcessingService::writeData(plugin2::iface::IProcessingData* daten, plugin2::iface::IResultCollector*,
                                           int)
{
    return guarded("writeData", [&] { return doWriteData(daten); });
}

int UStQ71DataProcessingService::processData(plugin2::iface::IProcessingData* daten,
                                             plugin2::iface::ILandesDaten* landesDaten,
                                             plugin2::iface::IResultCollector* results)
{
    return guarded("processData", [&] { return doProcessData(daten, landesDaten, results); });
}

int UStQ71DataProcessingService::printData(plugin2::iface::IProcessingData* daten,
                                           plugin2::iface::ILandesDaten* landesDaten,
                                           plugin2::iface::IPrintService* printService)
{
    return guarded("printData", [&] { return doPrintData(daten, landesDaten, printService); });
}

int UStQ71DataProcessingService::doReadData(plugin2::iface::IProcessingData* daten)
{
    // Null metadata are passed on to the reader; only the path setup and the copying of the notice
    // fields are left out.
    const mr::IMetaDatenartVZApp* meta = validator_ == nullptr ? nullptr : validator_->getMeta();
    if (meta != nullptr) {
        // Before the first values are stored, so that their identifiers share the form's paths.
        oxa2::PfadTexte::einrichten(*meta);
    }
    const int result = oxa2::readNutzdaten(getHostContext(), daten, oxa2::getXmlReader(meta), true);
    if (result != oxa2::code::kOk) {
        return result;
    }
    auto* liste = dynamic_cast<oxa2::OXANutzdatenListe*>(daten->getNutzdaten());
    // The size is checked before at(0), so an empty list ends in the same null as a list of
    // another type or a first entry of another type.
    auto* erster = liste == nullptr || liste->size() == 0 ? nullptr : dynamic_cast<oxa2::OXAErklDaten*>(&liste->at(0));
    // The result is kOk here, so a delivery without a usable first block still counts as read.
    if (erster == nullptr || meta == nullptr) {
        return result;
    }
    const UStQ71Felder* bekannt = felder(*meta);
    // Takes both a member pointer and a name for the same field: with the table the identifier is
    // used directly, without it the name is looked up on each call. That lookup throws if the
    // metadata lack the field, and guarded() then answers with an error although the delivery has
    // already been read in.
    const auto wert = [&](const oxa2::OXAIdentifier UStQ71Felder::*feld, const char* name) {
        if (bekannt != nullptr) {
            return erster->getWert(&(bekannt->*feld));
        }
        const oxa2::OXAIdentifier id = oxa2::createIdentifierByName(*meta, name);
        return erster->getWert(&id);
    };
    erster->setCopyright(wert(&UStQ71Felder::copyright, "Copyright"));
    erster->setBescheid(wert(&UStQ71Felder::bescheid, "Bescheid"));
    erster->setArtRueckuebermittlung(wert(&UStQ71Felder::artRueckuebermittlung, "ArtRueckuebermittlung"));
    erster->setAdresseRueckuebermittlung(wert(&UStQ71Felder::adresseRueckuebermittlung, "AdresseRueckuebermittlung"));
    erster->setSchluesselRueckuebermittlung(
        wert(&UStQ71Felder::schluesselRueckuebermittlung, "SchluesselRueckuebermittlung"));
    return oxa2::code::kOk;
}

int UStQ71DataProcessingService::doWriteData(plugin2::iface::IProcessingData* daten)
{
    auto* liste = daten == nullptr ? nullptr : dynamic_cast<oxa2::OXANutzdatenListe*>(daten->getNutzdaten());
    const mr::IMetaDatenartVZApp* meta = validator_ == nullptr ? nullptr : validator_->getMeta();
    std::string xml;
    const int result = oxa2::writeNutzdaten(getHostContext(), meta, liste, xml, true);
    // The XML is built in a local string and handed over only on success, so a failed write does
    // not replace the XML that daten already has.
    if (result == oxa2::code::kOk) {
        daten->setXml(xml);
    }
    return result;
}

int UStQ71DataProcessingService::doProcessData(plugin2::iface::IProcessingData* daten,
                                               plugin2::iface::ILandesDaten* landesDaten,
                                               plugin2::iface::IResultCollector* results)
{
    if (validator_ == nullptr) {
        log(4, "Inkonsistenter Zustand: Es liegt kein Validator vor");
        return oxa2::code::kInkonsistenterZustand;
    }
    const mr::IMetaDatenartVZApp* meta = validator_->getMeta();
    const UStQ71Felder* bekannt = meta == nullptr ? nullptr : felder(*meta);
    // The exchange takes the idle pipeline and empties the slot in one step, so two threads cannot
    // get the same one. If calls A and B overlap with one pipeline in the slot, A takes it and B
    // finds null and builds its own; whichever ends first fills the slot, and the other's pipeline
    // is deleted.
    std::unique_ptr<UStQ71ProcessingSteps> pipeline(freiePipeline_.exchange(nullptr));
    // Checked against the same three things a new pipeline is built from; one that does not fit is
    // deleted by the assignment in the else branch.
    if (pipeline != nullptr && pipeline->passtZu(*validator_, getDataProcessingInfo(), bekannt)) {
        pipeline->meldeAufbau();
    } else {
        pipeline = std::make_unique<UStQ71ProcessingSteps>(*validator_, getDataProcessingInfo(), bekannt);
    }
    oxa2::ProcessingContext context(getHostContext(), landesDaten);
    const int result = pipeline->process(daten, &context, results);
    // Back for the next call unless another call has put its own there meanwhile. A call that
    // throws leaves its pipeline to the unwinding.
    UStQ71ProcessingSteps* leer = nullptr;
    if (freiePipeline_.compare_exchange_strong(leer, pipeline.get())) {
        // Ownership is given up only after the slot has accepted the pointer. By then another
        // thread may already have taken the pipeline, so it must not be used from here on.
        pipeline.release();
    }
    return result;
}

int UStQ71DataProcessingService::doPrintData(plugin2::iface::IProcessingData* daten,
                                             plugin2::iface::ILandesDaten* landesDaten,
                                             plugin2::iface::IPrintService* printService)
{
    // Bundles the template pointer with its packed and unpacked sizes; the three values belong
    // together and come unchanged from the constructor.
    oxa2::EingebetteteDruckvorlage vorlage;
    vorlage.daten = druckvorlage_;
    vorlage.groesseGepackt = druckvorlageGroesseGepackt_;
    vorlage.groesse = druckvorlageGroesse_;
    return oxa2::PrintUtils::printData(getHostContext(), daten, landesDaten, printService,
                                       getDataProcessingInfo().getProcessingInfoList(), validator_, vorlage,
                                       getPrintKlassen());
}

}  // namespace tavo::ustq71
