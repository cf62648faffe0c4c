/*
 * Stores metadata values by key and refuses keys outside a fixed list. The constructor fetches the
 * list shared by entities with the same key array and sizes the value vector from it; reads and
 * writes then turn a key into a position in that list and use the slot there. The registry of
 * lists is process-wide and locked, whereas the values belong to one entity and have no lock, so
 * writing must end before threads share it.
 */
#include "korvelrules/runtime/MetaEntity.h"

#include <cstring>
#include <mutex>
#include <stdexcept>

#include "korvelrules/engine/KorvelRulesException.h"

namespace korvelrules_51_0 {

const boost::any& leererMetaWert()
{
    static const boost::any leer;
    return leer;
}

namespace {

// The lists built so far. Entities are built while the metadata load, never per delivery,
// so the lock is off the hot path; a list is found again by its key array, compared key by
// key so that an array reused with other keys gets a list of its own.
std::shared_ptr<const MetaEntity::Schluesselliste> schluessellisteFuer(const char* const* schluessel)
{
    static std::mutex sperre;
    static std::vector<std::shared_ptr<const MetaEntity::Schluesselliste>> listen;
    const std::lock_guard<std::mutex> gesperrt(sperre);
    for (const auto& liste : listen) {
        if (liste->istAus(schluessel)) {
            return liste;
        }
    }
    // The registry keeps its own reference, so a list outlives the entities built from it and is
    // still found when the next one is built.
    listen.push_back(std::make_shared<const MetaEntity::Schluesselliste>(schluessel));
    return listen.back();
}

} // namespace

MetaEntity::Schluesselliste::Schluesselliste(const char* const* quelle) : herkunft(quelle)
{
    // A null array gives an empty list, and an entity built from it rejects each key.
    for (; quelle != nullptr && *quelle != nullptr; ++quelle) {
        reihe.emplace_back(*quelle);
        schluessel.insert(*quelle);
        // The index size before the insertion is the new key's position: the first key gets 0, the
        // second 1.
        position.einfuegen(*quelle, position.size());
    }
}

bool MetaEntity::Schluesselliste::istAus(const char* const* quelle) const
{
    if (quelle != herkunft) {
        return false;
    }
    for (const std::string& s : reihe) {
        if (quelle == nullptr || *quelle == nullptr || s != *quelle) {
            return false;
        }
        ++quelle;
    }
    // The array must end where the list ends; otherwise one with extra keys appended would pass as
    // equal.
    return quelle == nullptr || *quelle == nullptr;
}

MetaEntity::MetaEntity(const char* const* schluessel)
    : liste_(schluessellisteFuer(schluessel)), werte_(liste_->position.size())
{
}

MetaEntity::~MetaEntity() = default;

const std::string& MetaEntity::getName() const
{
    static const std::string name = "MetaEntity";
    return name;
}

void MetaEntity::wirfUnbekannt(const std::string& schluessel) const
{
    throw SchluesselNichtDefiniertException("Unbekannter Schluessel '" + schluessel +
                                            "' beim Zugriff auf die Metadatenschnittstelle.",
                                            schluessel, this);
}

const boost::any& MetaEntity::getWert(const std::string& schluessel) const
{
    return getWert(schluessel, textIndexHash(schluessel));
}

const boost::any& MetaEntity::getWert(const std::string& schluessel, std::uint64_t hash) const
{
    const std::size_t* position = liste_->position.finde(schluessel, hash);
    if (position == nullptr) {
        wirfUnbekannt(schluessel);
    }
    const boost::any& wert = werte_[*position];
    // A key that is allowed but unset yields an empty value, not an exception. That reference
    // points to the shared empty value, so a later setWert does not show through it.
    return wert.empty() ? leererMetaWert() : wert;
}

void MetaEntity::setWert(const std::string& schluessel, const boost::any& wert)
{
    const std::size_t* position = liste_->position.finde(schluessel);
    if (position == nullptr) {
        wirfUnbekannt(schluessel);
    }
    werte_[*position] = wert;
}

boost::any MetaEntity::getAnnotation(const IMetaEntity& entity, const std::string& schluessel,
                                     const std::vector<boost::any>& parameter)
{
    if (parameter.size() != 1) {
        throw std::runtime_error("Anzahl der zusaetzlich zum Schluessel uebergebenen Parameter muss 1 sein");
    }
    const auto* name = boost::any_cast<std::string>(&parameter.front());
    if (name == nullptr) {
        throw std::runtime_error("Falscher Datentyp fuer Parameter (erwartet: std::string als Annotation key).");
    }
    // The cast needs exactly this map type. A missing map and an unknown annotation name both give
    // an empty value, while a wrong parameter throws.
    const auto* annotationen = boost::any_cast<std::map<std::string, std::string>>(&entity.getWert(schluessel));
    if (annotationen == nullptr) {
        return boost::any();
    }
    const auto it = annotationen->find(*name);
    return it == annotationen->end() ? boost::any() : boost::any(it->second);
}

} // namespace korvelrules_51_0
