/*
 * Holds the delivery and its control data for one call and collects what the plug-in returns. The
 * plug-in reports the span of the data part and the new text separately, and rewrittenDelivery
 * joins the two.
 */
#include "host/ProcessingData.h"

#include <utility>

namespace tavo::host {

ProcessingData::ProcessingData(std::string xml, std::unique_ptr<plugin2::iface::IControlData> control)
    : xml_(std::move(xml)), control_(std::move(control))
{
}

ProcessingData::~ProcessingData() = default;

const std::string& ProcessingData::getXml() const
{
    return xml_;
}

plugin2::iface::IControlData* ProcessingData::getControlData()
{
    return control_.get();
}

plugin2::iface::INutzdaten* ProcessingData::getNutzdaten()
{
    return nutzdaten_.get();
}

void ProcessingData::setNutzdaten(plugin2::iface::INutzdaten* nutzdaten)
{
    // Takes ownership and deletes any previous object.
    nutzdaten_.reset(nutzdaten);
}

// Subtracting after the first check avoids an overflow of start plus length. With 100 bytes and
// start 90, length 10 passes and 11 is refused, which also drops an earlier span.
void ProcessingData::setDatenTeil(std::size_t start, std::size_t length)
{
    // A span outside the delivery would make the splice read past it.
    if (start > xml_.size() || length > xml_.size() - start) {
        hasDatenTeil_ = false;
        return;
    }
    datenTeilStart_ = start;
    datenTeilLength_ = length;
    hasDatenTeil_ = true;
}

void ProcessingData::setXml(const std::string& xml)
{
    writtenXml_ = xml;
    hasWrittenXml_ = true;
}

std::string ProcessingData::rewrittenDelivery() const
{
    // Both the text and a valid span are needed for the splice. In "<a>old</a>", start 3, length 3
    // and the text "new!" give "<a>new!</a>".
    if (!hasWrittenXml_ || !hasDatenTeil_) {
        return xml_;
    }
    std::string result;
    result.reserve(xml_.size() - datenTeilLength_ + writtenXml_.size());
    result.append(xml_, 0, datenTeilStart_);
    result.append(writtenXml_);
    result.append(xml_, datenTeilStart_ + datenTeilLength_, std::string::npos);
    return result;
}

}  // namespace tavo::host
