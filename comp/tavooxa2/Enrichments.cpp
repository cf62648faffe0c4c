/*
 * Adds values to blocks, tax returns and the transfer header that the delivery does not bring in
 * that form. Some are copied or fixed texts, others are generated: the mapping text, the
 * TeleNummer and the order key. Generated numbers also go to the result collector with the block's
 * ticket, so that the caller can match them. The receiver step works once per delivery and takes
 * its values from the first block.
 */
#include "comp/tavooxa2/Enrichments.h"

#include <utility>

#include <set>
#include <stdexcept>

#include <boost/any.hpp>

#include "comp/tavooxa2/MetaZugriff.h"
#include "comp/tavooxa2/OXAErklDaten.h"
#include "comp/tavooxa2/OXANutzdatenListe.h"
#include "comp/tavooxa2/ProcessingContext.h"
#include "comp/tavooxa2/ResultCodes.h"
#include "comp/tavooxa2/StepLog.h"
#include "korvelrules/runtime/IMetaDatenartVZApp.h"
#include "platform/tavoapi/IControlData.h"
#include "platform/tavoapi/ILandesDaten.h"
#include "platform/tavoapi/IProcessingData.h"
#include "platform/tavoapi/IResultCollector.h"
#include "platform/tavoapi/ITransferHeader.h"
#include "util/Number.h"
#include "util/TextSearch.h"

namespace tavo::oxa2 {

namespace {

constexpr std::size_t kMaxZusatzInfos = 10;
constexpr int kZusatzInfosVoll = 610301200;
constexpr std::size_t kOrdnungsbegriffLaenge = 13;

// A metadata value that is a text or a whole number, as text.
std::string metaWertText(const boost::any& wert)
{
    // Given a pointer, any_cast answers null for another type instead of throwing, so a year
    // stored as the int 2023 becomes "2023" and the rest goes to metaText.
    if (const auto* zahl = boost::any_cast<int>(&wert)) {
        return util::toString(*zahl);
    }
    return metaText(wert);
}

}  // namespace

AnreichernContent::AnreichernContent(BlockText getter, OXAIdentifier ziel) : getter_(getter), ziel_(std::move(ziel)) {}
AnreichernContent::~AnreichernContent() = default;

int AnreichernContent::process(plugin2::iface::IControlData*, OXADaten* block, ProcessingContext*,
                               plugin2::iface::IResultCollector*)
{
    if (block == nullptr) {
        // A missing block is no error for the two content steps, unlike for the other block steps
        // here.
        return code::kOk;
    }
    // The getter is a pointer to a member function, so the same class can copy different texts of
    // the block depending on how it was built.
    const std::string wert = util::trim((block->*getter_)(), " \t\r\n");
    // A text of blanks adds nothing, so no empty field appears in the block.
    if (!wert.empty()) {
        block->addWert(&ziel_, wert);
    }
    return code::kOk;
}

AnreichernFixedContent::AnreichernFixedContent(std::string wert, OXAIdentifier ziel) : wert_(std::move(wert)), ziel_(std::move(ziel)) {}
AnreichernFixedContent::~AnreichernFixedContent() = default;

int AnreichernFixedContent::process(plugin2::iface::IControlData*, OXADaten* block, ProcessingContext*,
                                    plugin2::iface::IResultCollector*)
{
    // The fixed text is written as given, without trimming; an empty one turns the step off.
    if (block != nullptr && !wert_.empty()) {
        block->addWert(&ziel_, wert_);
    }
    return code::kOk;
}

AnreichernMappingInfos::AnreichernMappingInfos(const korvelrules_51_0::IMetaDatenartVZApp* meta)
    : mappingInfo_(ermittle(meta))
{
}

AnreichernMappingInfos::AnreichernMappingInfos(std::string mappingInfo) : mappingInfo_(std::move(mappingInfo)) {}

std::string AnreichernMappingInfos::ermittle(const korvelrules_51_0::IMetaDatenartVZApp* meta)
{
    if (meta == nullptr) {
        throw std::runtime_error("Interner Fehler: Mapping-Infos sollen nur fuer kXML-Datenarten angereichert werden");
    }
    // Metadata based on a year give that year, others their application version.
    const std::string zeitraum =
        metaBool(meta->getWert("VZbasiert")) ? metaWertText(meta->getWert("VZ")) : metaText(meta->getWert("AppVersion"));
    // With Datenart "X", VZ 2023 and Version "7" the text is "#!X_2023_7"; a filled BranchUrsprung
    // makes it "#!X_2023_7_branch".
    std::string mappingInfo =
        "#!" + metaText(meta->getWert("Datenart")) + "_" + zeitraum + "_" + metaText(meta->getWert("Version"));
    if (!metaText(meta->getWert("BranchUrsprung")).empty()) {
        mappingInfo += "_branch";
    }
    // Metadata without a kXML schema version are refused; the text built so far is discarded with
    // the exception.
    if (metaText(meta->getWert("kXMLSchemaSpecificationVersion")).empty()) {
        throw std::runtime_error("Interner Fehler: Mapping-Infos sollen nur fuer kXML-Datenarten angereichert werden");
    }
    return mappingInfo;
}
AnreichernMappingInfos::~AnreichernMappingInfos() = default;

int AnreichernMappingInfos::process(plugin2::iface::IControlData*, OXADaten* block, ProcessingContext*,
                                    plugin2::iface::IResultCollector*)
{
    if (block == nullptr) {
        return code::kInkonsistenterZustand;
    }
    // The mapping text needs a place of its own: with 9 texts present it becomes the tenth, with
    // 10 the step fails and adds nothing.
    if (block->getZusatzInfos().size() >= kMaxZusatzInfos) {
        logStep(4, "Fuer diese Datenartversion sind hoechstens 9 Elemente im Zusatz-Info-Element erlaubt");
        return kZusatzInfosVoll;
    }
    block->addZusatzInfo(mappingInfo_);
    return code::kOk;
}

AnreichernTeleNummer::AnreichernTeleNummer(bool schreibeInFeld) : schreibeInFeld_(schreibeInFeld) {}
AnreichernTeleNummer::~AnreichernTeleNummer() = default;

int AnreichernTeleNummer::process(plugin2::iface::IControlData*, OXAErklDaten* r, ProcessingContext* context,
                                  plugin2::iface::IResultCollector* results)
{
    if (r == nullptr) {
        return code::kInkonsistenterZustand;
    }
    logStep(1, "Telenummer wird generiert");
    const plugin2::iface::ILandesDaten* landesDaten = context == nullptr ? nullptr : context->getLandesDaten();
    std::string tele;
    try {
        // Without state data the set of forbidden texts is empty, so no reference is excluded.
        tele = fillTeleNummerField(landesDaten == nullptr ? std::set<std::string>()
                                                          : landesDaten->getVerboteneZeichenfolgen());
    } catch (const std::runtime_error& e) {
        // The host's excluded texts may leave no reference at all; drawing
        // on would never end.
        logStep(4, std::string("Telenummer kann nicht generiert werden: ") + e.what());
        return code::kValidatorFehler;
    }
    // Reached only after a successful generation, so a failure leaves the tax return and the
    // collector untouched.
    r->setTeleNummer(tele);
    if (results != nullptr) {
        results->addTeleNummer(tele, r->getNutzdatenTicket());
    }
    if (schreibeInFeld_) {
        // Made once: every tax return gets the field, and the identifier is only read.
        static const OXAIdentifier feld("/Vorsatz/TeleNummer", true);
        r->addWert(&feld, tele);
    }
    return code::kOk;
}

AnreichernErklOrdnungsbegriff::AnreichernErklOrdnungsbegriff(std::unique_ptr<IErklOrdnungsbegriff> ordnungsbegriff,
                                                             bool schreibeInFeld)
    : ordnungsbegriff_(std::move(ordnungsbegriff)), schreibeInFeld_(schreibeInFeld)
{
}
AnreichernErklOrdnungsbegriff::~AnreichernErklOrdnungsbegriff() = default;

int AnreichernErklOrdnungsbegriff::process(plugin2::iface::IControlData* control, OXAErklDaten* r,
                                           ProcessingContext* context, plugin2::iface::IResultCollector* results)
{
    if (r == nullptr) {
        return code::kInkonsistenterZustand;
    }
    std::string key;
    // Only the kind "O" can get a generated key; for the others the key stays empty and the tax
    // number is not changed.
    if (r->getOrdNrArt() == "O") {
        logStep(2, "Neuaufnahme einer Erklaerungssteuer");
        const bool plausibilisierung = control != nullptr && control->isPlausibilisierung();
        const bool ohne = results != nullptr && results->isOhneOrdnungsbegriff();
        // All three conditions must hold, otherwise the step succeeds with an empty key. A missing
        // collector counts as no objection, so the key is still generated.
        if (plausibilisierung && !ohne && ordnungsbegriff_ != nullptr) {
            key = ordnungsbegriff_->createOrdnungsbegriff(control, *r, context);
            // A key of any length but 13 counts as a failed generation. The return comes before
            // any writing, so no partial key gets into the tax return.
            if (key.size() != kOrdnungsbegriffLaenge) {
                logStep(4, "Ordnungsmerkmal wurde nicht generiert");
                return code::kValidatorFehler;
            }
            // The key goes either into the field or into the tax number, never into both.
            if (schreibeInFeld_) {
                static const OXAIdentifier feld("/Vorsatz/Ordnungsbegriff", true);
                r->addWert(&feld, key);
            } else {
                r->setStNr(key);
            }
        }
    }
    if (results != nullptr) {
        // Reported even when empty, so that each tax return processed successfully has an entry
        // under its ticket.
        results->addOrdnungsbegriff(key, r->getNutzdatenTicket());
    }
    return code::kOk;
}

AnreichernEmpfaenger::AnreichernEmpfaenger() = default;
AnreichernEmpfaenger::~AnreichernEmpfaenger() = default;

int AnreichernEmpfaenger::process(plugin2::iface::IProcessingData* daten, ProcessingContext* context,
                                  plugin2::iface::IResultCollector*)
{
    auto* liste = daten == nullptr ? nullptr : dynamic_cast<OXANutzdatenListe*>(daten->getNutzdaten());
    if (liste == nullptr || liste->size() == 0) {
        logStep(4, "Es liegen keine Nutzdaten vor");
        return code::kValidatorFehler;
    }
    plugin2::iface::IControlData* steuerung = daten->getControlData();
    plugin2::iface::ITransferHeader* header = steuerung == nullptr ? nullptr : steuerung->getTransferHeader();
    if (header == nullptr) {
        logStep(4, "Inkonsistenter Zustand: Es liegt kein TransferHeader vor");
        return code::kInkonsistenterZustand;
    }
    const OXADaten& block = liste->at(0);
    // Trimmed as the receiver checks trim it, so that " F" and "2893 " name
    // the receiver the checks accepted.
    const std::string id = util::trim(block.getEmpfaengerId(), " \t\r\n");
    const std::string empfaenger = util::trim(block.getEmpfaenger(), " \t\r\n");
    if (id == "F") {
        // The first two characters of the receiver are the state number: "2893" gives 28. A
        // shorter or empty receiver is no problem for substr, since position 0 is valid in any
        // text.
        const int land = util::toInt(empfaenger.substr(0, 2), 0);
        const plugin2::iface::ILandesDaten* landesDaten = context == nullptr ? nullptr : context->getLandesDaten();
        // Without state data the header gets an empty receiver and the step still succeeds.
        header->setEmpfaenger(landesDaten == nullptr ? std::string() : landesDaten->getLandeskuerzel(land));
    } else {
        header->setEmpfaenger(empfaenger);
    }
    // The header gets "L" whatever the block's id was, because "F" has just been turned into the
    // state's abbreviation. A tax return itself must not bring "L"; CheckErklEmpfaenger reports
    // it.
    header->setEmpfaengerId("L");
    return code::kOk;
}

}  // namespace tavo::oxa2
