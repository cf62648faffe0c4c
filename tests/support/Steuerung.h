#pragma once
// Control information that keeps what the payload reader sets, for the tests, benchmarks
// and fuzz targets that read a payload without the plug-in around it. The reader reads
// the attachments' version back, so a stand-in that drops it would read differently.

#include <string>

#include "korvelrules/engine/ISteuerungsInformation.h"

namespace q71test {

class Steuerung : public korvelrules_51_0::ISteuerungsInformation {
public:
    std::string getArt() const override { return art_; }
    std::string getVersion() const override { return version_; }
    void setArt(const std::string& art) override { art_ = art; }
    void setVersion(const std::string& version) override { version_ = version; }
    const std::string& getAnhaengeVersion() const override { return anhaenge_; }
    void setAnhaengeVersion(const std::string& version) override { anhaenge_ = version; }

private:
    std::string art_;
    std::string version_;
    std::string anhaenge_;
};

} // namespace q71test
