#pragma once
// Balance-sheet element names hold ':' and '.', which generated rule names cannot; the
// rule set writes them as "__co" and "__pt". These identifiers carry an occurrence
// between the caller's names (external) and the rule set's names (internal).

#include <map>
#include <string>
#include <vector>

#include "korvelrules/engine/IIdentifier.h"

namespace korvelrules_51_0 {

// Every ':' becomes "__co", then every '.' becomes "__pt".
std::string internerName(const std::string& externerName);
// Every "__co" becomes ':', then every "__pt" becomes '.'.
std::string externerName(const std::string& internerName);

// An occurrence under its external name.
class EBilanzExternalIdentifier : public IIdentifier {
public:
    // Takes the indices and USB number of the source and the external form of its name.
    explicit EBilanzExternalIdentifier(const IIdentifier& quelle);
    ~EBilanzExternalIdentifier() override;

    const std::string& getName() const override { return name_; }
    const std::vector<long>& getIndices() const override { return indices_; }
    int getUsb() const override { return usb_; }
    IIdentifier* clone() const override;

    // By name, then indices, then USB number.
    bool operator<(const EBilanzExternalIdentifier& other) const;

private:
    std::string name_;
    std::vector<long> indices_;
    int usb_;
};

// An occurrence under its internal name, keeping its external form.
class EBilanzIdentifier : public IIdentifier {
public:
    explicit EBilanzIdentifier(const IIdentifier& quelle);
    ~EBilanzIdentifier() override;

    const std::string& getName() const override { return name_; }
    const std::vector<long>& getIndices() const override { return extern_.getIndices(); }
    int getUsb() const override { return extern_.getUsb(); }
    IIdentifier* clone() const override;

    const EBilanzExternalIdentifier& getExtern() const { return extern_; }

private:
    std::string name_;
    EBilanzExternalIdentifier extern_;
};

// The internal identifiers of one check, made once per external occurrence and shared
// by the data and the result adapter; they stay valid as long as the cache.
class EBilanzIdentifierCache {
public:
    EBilanzIdentifierCache();
    EBilanzIdentifierCache(const EBilanzIdentifierCache&) = delete;
    EBilanzIdentifierCache& operator=(const EBilanzIdentifierCache&) = delete;
    ~EBilanzIdentifierCache();

    // An EBilanzIdentifier passes unchanged; any other identifier gives the cache entry
    // of its external form, made on first use. Null stays null.
    const EBilanzIdentifier* zuIntern(const IIdentifier* id);
    // The external form of zuIntern(id); null stays null.
    const IIdentifier* zuExtern(const IIdentifier* id);

private:
    std::map<EBilanzExternalIdentifier, EBilanzIdentifier> eintraege_;
};

} // namespace korvelrules_51_0
