#pragma once

#include <map>
#include <string>

#include "platform/print2/IteratorAttendant.h"

namespace tavo::print2 {

// Publishes every property of the current field's data item into the local
// store: under the host's property names (pass-through), or under the
// "feld." names of the property map when the component variable
// "exportModus" says "MAPPING".
class PropertyPublisherAttendant : public IteratorAttendant {
public:
    enum ExportModus { DURCHREICHEN = 1, MAPPING = 2 };

    PropertyPublisherAttendant();
    ~PropertyPublisherAttendant() override;
    void dump(std::ostream& out) const override;

    void beginLauf(FormatState* state, FormatTemplateInstanceAbstract* instance) override;
    void beginFeld(FormatState* state, FormatTemplateInstanceAbstract* instance, DataField* field) override;

    // True when the property is published, under the name given out.
    virtual bool mapPropertyName(const std::string& propertyName, std::string& variablenName) const;

    // Host property name -> published name; "wird.nicht.exportiert" marks a
    // property never published.
    static const std::map<std::string, std::string>& getPropertyMap();

private:
    int exportModus_ = DURCHREICHEN;
};

}  // namespace tavo::print2
