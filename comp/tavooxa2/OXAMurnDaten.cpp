/*
 * Keeps the reference values of single fields in a map ordered by identifier, next to two separate
 * id texts. Values enter through addWert, which copies the identifier into the key, and leave by
 * lookup or through an iterator that walks the same map without a copy of it.
 */
#include "comp/tavooxa2/OXAMurnDaten.h"

namespace tavo::oxa2 {

OXAMurnDaten::OXAMurnDaten() = default;
OXAMurnDaten::OXAMurnDaten(const OXAMurnDaten& other) = default;
OXAMurnDaten& OXAMurnDaten::operator=(const OXAMurnDaten& other) = default;
OXAMurnDaten::~OXAMurnDaten() = default;

std::string OXAMurnDaten::getWert(const korvelrules_51_0::IIdentifier* id) const
{
    if (id == nullptr) {
        return std::string();
    }
    // Checked first so that an identifier without indices fails here even when the map is empty,
    // just as it fails in addWert when the key is built.
    requireIndices(*id);
    const auto it = werte_.find(*id);
    // A missing entry and a stored empty text look the same to the caller.
    return it == werte_.end() ? std::string() : it->second;
}

void OXAMurnDaten::addWert(const korvelrules_51_0::IIdentifier* id, const std::string& wert)
{
    if (id == nullptr) {
        return;
    }
    // A second value for an equal identifier replaces the first.
    werte_.insert_or_assign(OXAIdentifier(*id), wert);
}

std::string OXAMurnDaten::getMurnId() const
{
    return murnId_;
}

void OXAMurnDaten::setMurnId(const std::string& murnId)
{
    murnId_ = murnId;
}

std::string OXAMurnDaten::getVerifikationsId() const
{
    return verifikationsId_;
}

void OXAMurnDaten::setVerifikationsId(const std::string& verifikationsId)
{
    verifikationsId_ = verifikationsId;
}

korvelrules_51_0::IMurnDatenIterator* OXAMurnDaten::createIterator() const
{
    // The receiver has to delete the iterator; nothing here keeps it.
    return new OXAMurnDatenIterator(werte_);
}

void OXAMurnDaten::clearWerte()
{
    // Both ids stay, so isLeer can still be false afterwards. Iterators standing on an entry
    // become invalid.
    werte_.clear();
}

std::size_t OXAMurnDaten::getAnzahl() const
{
    return werte_.size();
}

bool OXAMurnDaten::isLeer() const
{
    return murnId_.empty() && verifikationsId_.empty() && werte_.empty();
}

OXAMurnDatenIterator::OXAMurnDatenIterator(const WerteMap& werte) : position_(werte.begin()), end_(werte.end()) {}

OXAMurnDatenIterator::~OXAMurnDatenIterator() = default;

bool OXAMurnDatenIterator::isValid() const
{
    return position_ != end_;
}

void OXAMurnDatenIterator::next()
{
    if (position_ != end_) {
        ++position_;
    }
}

const korvelrules_51_0::IIdentifier* OXAMurnDatenIterator::getIdentifier() const
{
    return position_ == end_ ? nullptr : &position_->first;
}

std::string OXAMurnDatenIterator::getWert() const
{
    return position_ == end_ ? std::string() : position_->second;
}

}  // namespace tavo::oxa2
