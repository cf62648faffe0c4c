/*
 * Translates element names between their external and internal spelling and keeps one internal
 * identifier per occurrence. The cache brings any identifier to its external form, uses that as
 * the key and stores the internal counterpart, which carries the external form with it. Going back
 * therefore needs no second table.
 */
#include "korvelrules/runtime/EBilanzIdentifier.h"

#include <tuple>

#include <boost/algorithm/string/replace.hpp>

namespace korvelrules_51_0 {

std::string internerName(const std::string& externerName)
{
    // "a:b.c" becomes "a__cob__ptc".
    return boost::replace_all_copy(boost::replace_all_copy(externerName, ":", "__co"), ".", "__pt");
}

std::string externerName(const std::string& internerName)
{
    // A name without the two marks passes unchanged, so a source that is already external can go
    // through again.
    return boost::replace_all_copy(boost::replace_all_copy(internerName, "__co", ":"), "__pt", ".");
}

EBilanzExternalIdentifier::EBilanzExternalIdentifier(const IIdentifier& quelle)
    : name_(externerName(quelle.getName())), indices_(quelle.getIndices()), usb_(quelle.getUsb())
{
}

EBilanzExternalIdentifier::~EBilanzExternalIdentifier() = default;

IIdentifier* EBilanzExternalIdentifier::clone() const { return new EBilanzExternalIdentifier(*this); }

bool EBilanzExternalIdentifier::operator<(const EBilanzExternalIdentifier& other) const
{
    // Also decides which occurrences share a cache entry: only those equal in all three parts do.
    return std::tie(name_, indices_, usb_) < std::tie(other.name_, other.indices_, other.usb_);
}

EBilanzIdentifier::EBilanzIdentifier(const IIdentifier& quelle)
    : name_(internerName(quelle.getName())), extern_(quelle)
{
}

EBilanzIdentifier::~EBilanzIdentifier() = default;

IIdentifier* EBilanzIdentifier::clone() const { return new EBilanzIdentifier(*this); }

EBilanzIdentifierCache::EBilanzIdentifierCache() = default;

EBilanzIdentifierCache::~EBilanzIdentifierCache() = default;

const EBilanzIdentifier* EBilanzIdentifierCache::zuIntern(const IIdentifier* id)
{
    if (id == nullptr) {
        return nullptr;
    }
    // Skips building a key. Such an identifier, for example a clone, need not be in the cache
    // itself.
    if (const auto* intern = dynamic_cast<const EBilanzIdentifier*>(id)) {
        return intern;
    }
    EBilanzExternalIdentifier schluessel(*id);
    auto it = eintraege_.find(schluessel);
    if (it == eintraege_.end()) {
        // Map entries do not move on later insertions, so pointers handed out earlier stay valid.
        // The insertion takes no lock.
        it = eintraege_.emplace(std::move(schluessel), EBilanzIdentifier(*id)).first;
    }
    return &it->second;
}

const IIdentifier* EBilanzIdentifierCache::zuExtern(const IIdentifier* id)
{
    const EBilanzIdentifier* intern = zuIntern(id);
    // Points into the internal identifier and lives only as long as that does.
    return intern != nullptr ? &intern->getExtern() : nullptr;
}

} // namespace korvelrules_51_0
