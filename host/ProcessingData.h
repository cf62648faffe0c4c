#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "platform/tavoapi/IControlData.h"
#include "platform/tavoapi/INutzdaten.h"
#include "platform/tavoapi/IProcessingData.h"

namespace tavo::host {

// The host data object of one data-processing call: the delivery, its
// control data and what the plug-in hands back.
class ProcessingData final : public plugin2::iface::IProcessingData {
public:
    // Takes ownership of the control data (null: the call has none).
    ProcessingData(std::string xml, std::unique_ptr<plugin2::iface::IControlData> control);
    ~ProcessingData() override;

    const std::string& getXml() const override;
    plugin2::iface::IControlData* getControlData() override;
    plugin2::iface::INutzdaten* getNutzdaten() override;
    void setNutzdaten(plugin2::iface::INutzdaten* nutzdaten) override;
    void setDatenTeil(std::size_t start, std::size_t length) override;
    void setXml(const std::string& xml) override;

    bool hasDatenTeil() const { return hasDatenTeil_; }
    std::size_t datenTeilStart() const { return datenTeilStart_; }
    std::size_t datenTeilLength() const { return datenTeilLength_; }
    bool hasWrittenXml() const { return hasWrittenXml_; }
    const std::string& writtenXml() const { return writtenXml_; }
    // The delivery with the written blocks in place of the "DatenTeil"
    // content; the original when nothing was written.
    std::string rewrittenDelivery() const;

private:
    std::string xml_;
    std::unique_ptr<plugin2::iface::IControlData> control_;
    std::unique_ptr<plugin2::iface::INutzdaten> nutzdaten_;
    std::string writtenXml_;
    std::size_t datenTeilStart_ = 0;
    std::size_t datenTeilLength_ = 0;
    bool hasDatenTeil_ = false;
    bool hasWrittenXml_ = false;
};

}  // namespace tavo::host
