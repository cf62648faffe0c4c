#pragma once
// The metadata of one repeating group of fields.

#include <string>
#include <vector>

#include <boost/any.hpp>

#include "korvelrules/runtime/IMetaEntity.h"

namespace korvelrules_51_0 {

class IMetaContainer : public IMetaEntity {
public:
    ~IMetaContainer() override;
    virtual boost::any getWertParams(const std::string& schluessel, const std::vector<boost::any>& parameter) const = 0;
};

} // namespace korvelrules_51_0
