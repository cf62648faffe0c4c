#pragma once
// Control information of a payload, filled by the payload reader.

#include <string>

namespace korvelrules_51_0 {

class ISteuerungsInformation {
public:
    virtual ~ISteuerungsInformation();
    virtual std::string getArt() const = 0;
    virtual std::string getVersion() const = 0;
    virtual void setArt(const std::string& art) = 0;
    virtual void setVersion(const std::string& version) = 0;
    virtual const std::string& getAnhaengeVersion() const = 0;
    virtual void setAnhaengeVersion(const std::string& version) = 0;
};

} // namespace korvelrules_51_0
