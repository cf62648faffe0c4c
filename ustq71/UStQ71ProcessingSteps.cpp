/*
 * Assembles the steps for a delivery into a tree once, in the constructor, and afterwards only
 * runs it. Checks on the whole delivery are added first, then a loop step around the steps that
 * buildBlockSteps makes, then the receiver enrichment. The constructor also records the validator,
 * metadata, field table and settings the tree was built from, and passtZu compares them so that a
 * finished tree can serve another call. Validator, metadata and field table are borrowed and must
 * outlive the object.
 */
#include "ustq71/UStQ71ProcessingSteps.h"

#include <memory>
#include <stdexcept>
#include <utility>

#include "comp/tavooxa2/CheckMurnDaten.h"
#include "comp/tavooxa2/CheckSchluesselRueckuebermittlungE.h"
#include "comp/tavooxa2/DeclarationChecks.h"
#include "comp/tavooxa2/DeliveryChecks.h"
#include "comp/tavooxa2/Enrichments.h"
#include "comp/tavooxa2/MetaZugriff.h"
#include "comp/tavooxa2/OXADaten.h"
#include "comp/tavooxa2/OxaValidator.h"
#include "korvelrules/runtime/IMetaDatenartVZApp.h"
#include "ustq71/UStQ71Felder.h"
#include "ustq71/UStQ71Ordnungsmerkmal.h"
#include "util/Number.h"
#include "util/TextRewrite.h"

namespace tavo::ustq71 {

namespace {

using oxa2::createIdentifierByName;

std::unique_ptr<oxa2::INutzdatenProcessingStep> buildBlockSteps(const korvelrules_51_0::IQYValidator& validator,
                                                                const korvelrules_51_0::IMetaDatenartVZApp& meta,
                                                                char empfaengerArt, const std::string& vz,
                                                                const UStQ71Felder* felder,
                                                                const oxa2::OxaValidator*& validierung)
{
    // Takes the identifier from the prepared table through a member pointer, or looks the name up
    // in the metadata when there is no table. Both arguments must mean the same field, as nothing
    // compares them.
    const auto feld = [&](const oxa2::OXAIdentifier UStQ71Felder::*bekannt, const char* name) {
        return felder != nullptr ? felder->*bekannt : createIdentifierByName(meta, name);
    };
    auto steps = std::make_unique<oxa2::NutzdatenProcessingSteps>();
    steps->add(std::make_unique<oxa2::CheckNdhZusatzInfo>());
    steps->add(std::make_unique<oxa2::CheckMurnDaten>(&meta, false, false, std::vector<std::string>()));
    // Only a period of exactly 2021 gets this check, while the two fixed contents at the end need
    // a later one: 2021 has the check without the contents, 2022 the contents without the check.
    if (vz == "2021") {
        steps->add(std::make_unique<oxa2::CheckAuthentification>(createIdentifierByName(meta, "E3000013")));
    }
    auto vorsatz = std::make_unique<oxa2::ErklProcessingSteps>("Spezielle Vorsatz-Checks fuer die USt Q71");
    vorsatz->add(std::make_unique<oxa2::CheckErklEmpfaenger>(empfaengerArt));
    vorsatz->add(std::make_unique<oxa2::CheckRueckuebermittlungE>());
    vorsatz->add(std::make_unique<oxa2::CheckSchluesselRueckuebermittlungE>());
    steps->add(std::make_unique<oxa2::ErklProcessingStepAdapter>(std::move(vorsatz)));
    const oxa2::FeldPfadTabelle* pfade = felder != nullptr ? &felder->pfade : nullptr;
    steps->add(std::make_unique<oxa2::CheckEingefuegtKennzeichen>(&meta, pfade));
    steps->add(std::make_unique<oxa2::AnreichernContent>(
        &oxa2::OXADaten::getEmpfaenger, feld(&UStQ71Felder::bundesfinanzamtsnummer, "Bundesfinanzamtsnummer")));
    auto validatorSchritt = std::make_unique<oxa2::OxaValidator>(&validator, pfade);
    // The address is taken before the move empties the unique_ptr. The object itself stays where
    // it is on the heap, so the pointer holds as long as the step tree lives.
    validierung = validatorSchritt.get();
    steps->add(std::move(validatorSchritt));
    // A field table can come without mapping information; the step is then built from the metadata
    // although the table is used elsewhere.
    steps->add(felder != nullptr && felder->mappingInfo.has_value()
                   ? std::make_unique<oxa2::AnreichernMappingInfos>(*felder->mappingInfo)
                   : std::make_unique<oxa2::AnreichernMappingInfos>(&meta));
    auto anreicherungen = std::make_unique<oxa2::ErklProcessingSteps>("Anreicherungen für die USt Q71");
    anreicherungen->add(std::make_unique<oxa2::AnreichernTeleNummer>(true));
    anreicherungen->add(
        std::make_unique<oxa2::AnreichernErklOrdnungsbegriff>(std::make_unique<UStQ71Ordnungsmerkmal>(&meta), true));
    steps->add(std::make_unique<oxa2::ErklProcessingStepAdapter>(std::move(anreicherungen)));
    if (util::toInt(vz, 0) > 2021) {
        steps->add(std::make_unique<oxa2::AnreichernFixedContent>(
            "X", feld(&UStQ71Felder::informationsteil, "Informationsteil")));
        steps->add(std::make_unique<oxa2::AnreichernFixedContent>(
            "X", feld(&UStQ71Felder::hinweisUStBescheid, "HinweisUStBescheid")));
    }
    return steps;
}

// Turns a null pointer into an exception before any step is built, so the constructor can work
// with a reference.
const korvelrules_51_0::IMetaDatenartVZApp& requireMeta(const korvelrules_51_0::IQYValidator& validator)
{
    const korvelrules_51_0::IMetaDatenartVZApp* meta = validator.getMeta();
    if (meta == nullptr) {
        throw std::runtime_error("Der Validator liefert keine Meta-Informationen");
    }
    return *meta;
}

}  // namespace

UStQ71ProcessingSteps::UStQ71ProcessingSteps(const korvelrules_51_0::IQYValidator& validator,
                                             const oxa2::DataProcessingInfo& info, const UStQ71Felder* felder)
    : validator_(&validator), root_("USt-Q71-Verarbeitung")
{
    const korvelrules_51_0::IMetaDatenartVZApp& meta = requireMeta(validator);
    // Compared by address. A table for other metadata is dropped without an error and the names
    // are looked up instead. The member stores the result of this test, not the argument, and
    // passtZu relies on that.
    if (felder != nullptr && felder->meta != &meta) {
        felder = nullptr;
    }
    meta_ = &meta;
    felder_ = felder;
    const std::string vz = util::extractDigits(oxa2::metaText(meta.getWert("VZ")));
    // This value goes both into the step and into the member that passtZu compares, so the two
    // have to stay equal; the same holds for the receiver kind below.
    hoechstzahlBloecke_ = info.isAllowMultipleData();
    root_.add(std::make_unique<oxa2::CheckMaxNumSammeldaten>(hoechstzahlBloecke_, 0));
    root_.add(std::make_unique<oxa2::CheckNutzdatenTickets>());
    root_.add(std::make_unique<oxa2::CheckPrintWriteAccess>());
    empfaengerArt_ = info.getValidReceiver();
    root_.add(std::make_unique<oxa2::LoopNutzdaten>(
        buildBlockSteps(validator, meta, empfaengerArt_, vz, felder, validierung_)));
    root_.add(std::make_unique<oxa2::AnreichernEmpfaenger>());
}

bool UStQ71ProcessingSteps::passtZu(const korvelrules_51_0::IQYValidator& validator,
                                    const oxa2::DataProcessingInfo& info, const UStQ71Felder* felder) const
{
    const korvelrules_51_0::IMetaDatenartVZApp* meta = validator.getMeta();
    // meta_ is never null after construction, so a validator that now returns null metadata gives
    // false here, not an exception.
    if (&validator != validator_ || meta != meta_) {
        return false;
    }
    // Fields for other metadata are not taken, as when building.
    if ((felder != nullptr && felder->meta == meta ? felder : nullptr) != felder_) {
        return false;
    }
    // Compared by value, so a different info object with the same two settings still matches.
    return info.isAllowMultipleData() == hoechstzahlBloecke_ && info.getValidReceiver() == empfaengerArt_;
}

void UStQ71ProcessingSteps::meldeAufbau() const
{
    if (validierung_ != nullptr) {
        validierung_->meldeAufbau();
    }
}

UStQ71ProcessingSteps::~UStQ71ProcessingSteps() = default;

int UStQ71ProcessingSteps::process(plugin2::iface::IProcessingData* daten, oxa2::ProcessingContext* context,
                                   plugin2::iface::IResultCollector* results)
{
    return root_.process(daten, context, results);
}

int UStQ71ProcessingSteps::countSteps(const std::string& className) const
{
    return root_.countSteps(className);
}

}  // namespace tavo::ustq71
