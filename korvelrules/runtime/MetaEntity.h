#pragma once
// The key/value store behind the three metadata kinds: a fixed list of keys its owner
// may answer and the values set so far. Filled while the owner is built, read-only after.

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <boost/any.hpp>

#include "korvelrules/runtime/IMetaEntity.h"
#include "korvelrules/runtime/TextIndex.h"

namespace korvelrules_51_0 {

class MetaEntity : public IMetaEntity {
public:
    // schluessel: the allowed keys, ended by a null pointer.
    explicit MetaEntity(const char* const* schluessel);
    MetaEntity(const MetaEntity&) = default;
    MetaEntity& operator=(const MetaEntity&) = default;
    ~MetaEntity() override;

    const std::set<std::string>& getSchluesselListe() const override { return liste_->schluessel; }
    // The fixed text "MetaEntity"; owners answer their own names.
    const std::string& getName() const override;
    const boost::any& getWert(const std::string& schluessel) const override;
    // The same with the key's textIndexHash already computed.
    const boost::any& getWert(const std::string& schluessel, std::uint64_t hash) const;

    // Throws SchluesselNichtDefiniertException for a key outside the list and stores nothing.
    void setWert(const std::string& schluessel, const boost::any& wert);
    bool hatSchluessel(const std::string& schluessel) const { return liste_->position.finde(schluessel) != nullptr; }

    // One annotation of entity: the single parameter names it. The map is read through
    // entity's own getWert(schluessel), so owners that answer "Annotation" in their own
    // way are honoured.
    static boost::any getAnnotation(const IMetaEntity& entity, const std::string& schluessel,
                                    const std::vector<boost::any>& parameter);

    // The allowed keys of one kind of entity and the position of each key's value. Every
    // entity built from the same key array shares one list: one index lookup both checks
    // the key and finds its value, which matters on the hot paths that ask the metadata per
    // value, and the list stays warm in the cache across all fields.
    struct Schluesselliste {
        explicit Schluesselliste(const char* const* quelle);
        // Whether quelle still holds the keys this list was built from.
        bool istAus(const char* const* quelle) const;

        const char* const* herkunft;
        std::vector<std::string> reihe;
        std::set<std::string> schluessel;
        TextIndex<std::size_t> position;
    };

private:
    [[noreturn]] void wirfUnbekannt(const std::string& schluessel) const;

    std::shared_ptr<const Schluesselliste> liste_;
    // By the key's position in the list; empty until set.
    std::vector<boost::any> werte_;
};

// The process-wide empty value of unset keys.
const boost::any& leererMetaWert();

} // namespace korvelrules_51_0
