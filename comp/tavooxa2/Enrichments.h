#pragma once

#include <memory>
#include <string>

#include "comp/tavooxa2/IErklOrdnungsbegriff.h"
#include "comp/tavooxa2/OXAIdentifier.h"
#include "comp/tavooxa2/ProcessingStep.h"

namespace korvelrules_51_0 {
class IMetaDatenartVZApp;
}

namespace tavo::oxa2 {

// Enrichments of the blocks around the validation.

class OXADaten;

// A text getter of a block, such as OXADaten::getEmpfaenger.
using BlockText = const std::string& (OXADaten::*)() const;

// Writes a text of the block, trimmed, into a field when it is not empty.
class AnreichernContent : public INutzdatenProcessingStep {
public:
    AnreichernContent(BlockText getter, OXAIdentifier ziel);
    ~AnreichernContent() override;
    int process(plugin2::iface::IControlData* control, OXADaten* block, ProcessingContext* context,
                plugin2::iface::IResultCollector* results) override;

private:
    BlockText getter_;
    OXAIdentifier ziel_;
};

// Writes a fixed value into a field when it is not empty.
class AnreichernFixedContent : public INutzdatenProcessingStep {
public:
    AnreichernFixedContent(std::string wert, OXAIdentifier ziel);
    ~AnreichernFixedContent() override;
    int process(plugin2::iface::IControlData* control, OXADaten* block, ProcessingContext* context,
                plugin2::iface::IResultCollector* results) override;

private:
    std::string wert_;
    OXAIdentifier ziel_;
};

// Appends the mapping information ("#!" data kind, period or application
// version, version) to the Zusatz/Info list of the block's header.
class AnreichernMappingInfos : public INutzdatenProcessingStep {
public:
    // Throws std::runtime_error when the data kind is not a KXML one.
    explicit AnreichernMappingInfos(const korvelrules_51_0::IMetaDatenartVZApp* meta);
    // With the text that ermittle gave for the metadata.
    explicit AnreichernMappingInfos(std::string mappingInfo);
    // The text the step adds for the metadata; throws as the first constructor.
    static std::string ermittle(const korvelrules_51_0::IMetaDatenartVZApp* meta);
    ~AnreichernMappingInfos() override;
    int process(plugin2::iface::IControlData* control, OXADaten* block, ProcessingContext* context,
                plugin2::iface::IResultCollector* results) override;
    const std::string& getMappingInfo() const { return mappingInfo_; }

private:
    std::string mappingInfo_;
};

// Generates the telephone reference of a tax return: three characters that
// contain none of the host's excluded texts.
class AnreichernTeleNummer : public IErklProcessingStep {
public:
    explicit AnreichernTeleNummer(bool schreibeInFeld);
    ~AnreichernTeleNummer() override;
    int process(plugin2::iface::IControlData* control, OXAErklDaten* erklaerung, ProcessingContext* context,
                plugin2::iface::IResultCollector* results) override;

private:
    bool schreibeInFeld_;
};

// Generates the order key of a new tax return and hands it to the host.
class AnreichernErklOrdnungsbegriff : public IErklProcessingStep {
public:
    AnreichernErklOrdnungsbegriff(std::unique_ptr<IErklOrdnungsbegriff> ordnungsbegriff, bool schreibeInFeld);
    ~AnreichernErklOrdnungsbegriff() override;
    int process(plugin2::iface::IControlData* control, OXAErklDaten* erklaerung, ProcessingContext* context,
                plugin2::iface::IResultCollector* results) override;

private:
    std::unique_ptr<IErklOrdnungsbegriff> ordnungsbegriff_;
    bool schreibeInFeld_;
};

// Sets the receiver of the transfer header from the first block: the state
// abbreviation of a tax-office number, else the receiver itself.
class AnreichernEmpfaenger : public IProcessingStep {
public:
    AnreichernEmpfaenger();
    ~AnreichernEmpfaenger() override;
    int process(plugin2::iface::IProcessingData* daten, ProcessingContext* context,
                plugin2::iface::IResultCollector* results) override;
};

}  // namespace tavo::oxa2
