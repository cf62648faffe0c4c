/*
 * Plain store for three texts: the setters copy their argument without checking it, and a text
 * that was not set reads as empty.
 */
#include "comp/tavooxa2/OxaSteuerungsInformation.h"

namespace tavo::oxa2 {

OxaSteuerungsInformation::OxaSteuerungsInformation() = default;
OxaSteuerungsInformation::~OxaSteuerungsInformation() = default;

std::string OxaSteuerungsInformation::getArt() const
{
    return art_;
}

std::string OxaSteuerungsInformation::getVersion() const
{
    return version_;
}

void OxaSteuerungsInformation::setArt(const std::string& art)
{
    art_ = art;
}

void OxaSteuerungsInformation::setVersion(const std::string& version)
{
    version_ = version;
}

// Returns a reference, not a copy: it shows later changes and ends with this object.
const std::string& OxaSteuerungsInformation::getAnhaengeVersion() const
{
    return anhaengeVersion_;
}

void OxaSteuerungsInformation::setAnhaengeVersion(const std::string& version)
{
    anhaengeVersion_ = version;
}

}  // namespace tavo::oxa2
