#pragma once
// A metadata object answering properties under string keys. Values travel as
// boost::any: an allowed but unset key reads as an empty value, a key outside the
// object's list throws SchluesselNichtDefiniertException.

#include <set>
#include <string>

#include <boost/any.hpp>

namespace korvelrules_51_0 {

class IMetaEntity {
public:
    virtual ~IMetaEntity();
    // The keys the object may answer.
    virtual const std::set<std::string>& getSchluesselListe() const = 0;
    virtual const std::string& getName() const = 0;
    virtual const boost::any& getWert(const std::string& schluessel) const = 0;
};

} // namespace korvelrules_51_0
