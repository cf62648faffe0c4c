#pragma once
// Index-field values per group repetition: lets a rule name a repetition of a group by
// the value of the group's index field, and supplies standard values for index fields
// that a declaration left out. Filled during the formal check, read by the rules.

#include <map>
#include <set>
#include <string>
#include <vector>

#include "korvelrules/engine/RtInternalIdentifier.h"

namespace korvelrules_51_0 {

class IMetaDataValidierung;

class SemanticIndexTable {
public:
    explicit SemanticIndexTable(const IMetaDataValidierung* metaDaten);

    // Records wert as the index value of the group repetition holding id when id's field
    // is an index field; then the repetitions id belongs to.
    void addIndexWert(const RtInternalIdentifier& id, const std::string& wert);
    // Records the group repetitions id belongs to; only when the form has index fields.
    void addWiederholungen(const RtInternalIdentifier& id);
    void markiereFehlerhaft(const RtInternalIdentifier& id);
    bool isFehlerhaft(const RtInternalIdentifier& id) const;
    // The repetition whose index field has the value text, -5 when none.
    int resolve(const std::string& groupPath, const std::vector<int>& parent, const std::string& text) const;
    // Occurrences of index fields that a single existing repetition left without a value
    // and whose format gives a standard value.
    std::set<RtInternalIdentifier> fehlendeIndexFelder() const;

private:
    std::string normalise(const std::string& feldName, const std::string& wert) const;
    const std::vector<std::string>& indexFeldPfade(const std::string& containerPfad);

    const IMetaDataValidierung* metaDaten_;
    bool hatIndexFelder_;
    std::map<std::string, std::map<std::vector<int>, std::map<std::string, int>>> werteIndex_;
    std::map<std::string, std::map<std::vector<int>, std::set<int>>> wiederholungen_;
    std::map<std::string, std::vector<std::string>> indexFeldPfade_;
    std::map<std::string, std::set<std::vector<int>>> fehlerhafteIndexFelder_;
};

} // namespace korvelrules_51_0
