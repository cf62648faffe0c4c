/*
 * Finds declaration data for the print classes and holds the field currently being printed. A
 * lookup goes from key to path, from path to the first occurrence, and from there to a newly built
 * field. The print data is not owned and must outlive the service.
 */
#include "platform/print2/DataSetServiceTAVODataImpl.h"

#include <memory>
#include <utility>

#include "platform/tavoapi/IPrintDaten.h"

namespace tavo::print2 {

DataSetServiceTAVODataImpl::DataSetServiceTAVODataImpl(plugin2::iface::IPrintDaten* printDaten)
    : printDaten_(printDaten)
{
}

DataSetServiceTAVODataImpl::~DataSetServiceTAVODataImpl() = default;

const std::string& DataSetServiceTAVODataImpl::getDataSetServiceName()
{
    static const std::string k("DataSetServiceTAVOData");
    return k;
}

void DataSetServiceTAVODataImpl::setCurrentDataField(BaseIntrusivePtr<DataField> field)
{
    current_ = std::move(field);
}

bool DataSetServiceTAVODataImpl::getDataItem(const std::string& key, BaseIntrusivePtr<DataItemDataField>& out) const
{
    if (printDaten_ == nullptr || key.empty()) {
        return false;
    }
    std::string pfad = key;
    // A key with a leading '/' is already a path; other keys are resolved first.
    if (pfad.front() != '/' && !printDaten_->resolveFeldpfad(key, pfad)) {
        return false;
    }
    std::shared_ptr<plugin2::iface::IPrintDatenIterator> it;
    if (!printDaten_->findFeld(pfad, it) || !it || !it->isValid() || it->getIdentifier() == nullptr) {
        return false;
    }
    // out is assigned on success alone.
    out = makeDataItemDataField(*printDaten_, *it->getIdentifier(), it->getWert(), -1);
    return true;
}

}  // namespace tavo::print2
