#pragma once
// The metadata of one data kind and assessment period as a whole.

#include <string>
#include <vector>

#include <boost/any.hpp>

#include "korvelrules/runtime/IMetaEntity.h"

namespace korvelrules_51_0 {

class IMetaContainer;
class IMetaFeld;

class IMetaDatenartVZApp : public IMetaEntity {
public:
    ~IMetaDatenartVZApp() override;
    // A value that needs arguments (a lookup by path or name, one annotation); for keys
    // that need none the parameters are ignored and a copy of the plain value returns.
    // Lookups that find nothing answer a boost::any holding a null pointer.
    virtual boost::any getWertParams(const std::string& schluessel, const std::vector<boost::any>& parameter) const = 0;
    // The answers of getWertParams to "MetaFeld" (a path or name) and "MetaContainer" (a
    // path), null when none; metadata that hold their fields in tables answer directly,
    // without the open values.
    virtual const IMetaFeld* sucheMetaFeld(const std::string& pfadOderName) const;
    virtual const IMetaContainer* sucheMetaContainer(const std::string& pfad) const;
};

} // namespace korvelrules_51_0
