#pragma once

#include <string>

#include "korvelrules/engine/ISteuerungsInformation.h"

namespace tavo::oxa2 {

// Control information of one payload (kind, version, version of the
// attachments), filled by the payload reader.
class OxaSteuerungsInformation : public korvelrules_51_0::ISteuerungsInformation {
public:
    OxaSteuerungsInformation();
    ~OxaSteuerungsInformation() override;

    std::string getArt() const override;
    std::string getVersion() const override;
    void setArt(const std::string& art) override;
    void setVersion(const std::string& version) override;
    const std::string& getAnhaengeVersion() const override;
    void setAnhaengeVersion(const std::string& version) override;

private:
    std::string art_;
    std::string version_;
    std::string anhaengeVersion_;
};

}  // namespace tavo::oxa2
