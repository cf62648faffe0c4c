#pragma once

#include <string>

#include "platform/print2/BaseObject.h"
#include "platform/print2/DataField.h"

namespace tavo::plugin2::iface {
class IPrintDaten;
}

namespace tavo::print2 {

// The service through which the print classes reach the declaration data of
// the block being printed. Registered in the format state under
// getDataSetServiceName().
class PRINT2_EXPORT DataSetServiceTAVODataImpl : public BaseObject {
public:
    explicit DataSetServiceTAVODataImpl(plugin2::iface::IPrintDaten* printDaten);
    ~DataSetServiceTAVODataImpl() override;

    static const std::string& getDataSetServiceName();

    // Not owned; may be null.
    plugin2::iface::IPrintDaten* getPrintDaten() const { return printDaten_; }

    // The field the engine is printing; null between fields.
    BaseIntrusivePtr<DataField> getCurrentDataField() const { return current_; }
    void setCurrentDataField(BaseIntrusivePtr<DataField> field);

    // The first occurrence of a field, by path or by field name; false when
    // the block holds no value for it.
    virtual bool getDataItem(const std::string& key, BaseIntrusivePtr<DataItemDataField>& out) const;

private:
    plugin2::iface::IPrintDaten* printDaten_;
    BaseIntrusivePtr<DataField> current_;
};

}  // namespace tavo::print2
