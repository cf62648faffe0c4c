#include "korvelrules/runtime/MetaEntity.h"

#include <stdexcept>

#include "korvelrules/engine/KorvelRulesException.h"

namespace korvelrules_51_0 {

const boost::any& leererMetaWert()
{
    static const boost::any leer;
    return leer;
}

MetaEntity::MetaEntity(const char* const* schluessel)
{
    for (; schluessel != nullptr && *schluessel != nullptr; ++schluessel) {
        schluessel_.insert(*schluessel);
        werte_.try_emplace(*schluessel);
    }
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
    const auto it = werte_.find(schluessel);
    if (it == werte_.end()) {
        wirfUnbekannt(schluessel);
    }
    return it->second.empty() ? leererMetaWert() : it->second;
}

void MetaEntity::setWert(const std::string& schluessel, const boost::any& wert)
{
    const auto it = werte_.find(schluessel);
    if (it == werte_.end()) {
        wirfUnbekannt(schluessel);
    }
    it->second = wert;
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
    const auto* annotationen = boost::any_cast<std::map<std::string, std::string>>(&entity.getWert(schluessel));
    if (annotationen == nullptr) {
        return boost::any();
    }
    const auto it = annotationen->find(*name);
    return it == annotationen->end() ? boost::any() : boost::any(it->second);
}

} // namespace korvelrules_51_0
