#include "korvelrules/kxml/KXMLWriterInternal.h"

#include <algorithm>
#include <stdexcept>

#include <boost/any.hpp>

#include "korvelrules/engine/EngineConstants.h"
#include "korvelrules/engine/IDaten.h"
#include "korvelrules/engine/IIdentifier.h"
#include "korvelrules/engine/IMurnDaten.h"
#include "korvelrules/runtime/IMetaContainer.h"
#include "korvelrules/runtime/IMetaDatenartVZApp.h"
#include "korvelrules/runtime/IMetaFeld.h"
#include "korvelrules/runtime/IXMLWriter.h"

namespace korvelrules_51_0 {

namespace {

constexpr char kAnhaengePfad[] = "/Anhaenge";

std::string text(const boost::any& wert)
{
    const std::string* text = boost::any_cast<std::string>(&wert);
    return text != nullptr ? *text : std::string();
}

bool flag(const boost::any& wert)
{
    const bool* flag = boost::any_cast<bool>(&wert);
    return flag != nullptr && *flag;
}

template <typename T>
const T* zeiger(const boost::any& wert)
{
    const T* const* zeiger = boost::any_cast<const T*>(&wert);
    return zeiger != nullptr ? *zeiger : nullptr;
}

std::vector<boost::any> parameter(const std::string& text)
{
    return std::vector<boost::any>{boost::any(text)};
}

std::string letzterSchritt(const std::string& pfad)
{
    const std::size_t strich = pfad.rfind('/');
    return strich == std::string::npos ? pfad : pfad.substr(strich + 1);
}

std::size_t schrittAnzahl(const std::string& pfad)
{
    return static_cast<std::size_t>(std::count(pfad.begin(), pfad.end(), '/'));
}

template <typename Meta>
std::unordered_map<std::string, int> positionen(const boost::any& liste)
{
    std::unordered_map<std::string, int> positionen;
    const auto* eintraege = boost::any_cast<std::vector<const Meta*>>(&liste);
    if (eintraege == nullptr) {
        return positionen;
    }
    int position = 0;
    for (const Meta* eintrag : *eintraege) {
        if (eintrag != nullptr) {
            positionen.emplace(text(eintrag->getWert(keys::PfadName)), position);
        }
        ++position;
    }
    return positionen;
}

int positionIn(const std::unordered_map<std::string, int>& positionen, const std::string& name)
{
    const auto it = positionen.find(name);
    return it == positionen.end() ? -1 : it->second;
}

// Equally named siblings must carry exactly the indices 1 to n at their own level.
void pruefeLuecken(const std::vector<std::unique_ptr<Entity>>& kinder)
{
    std::vector<std::string> namen;
    std::unordered_map<std::string, std::vector<long>> letzteIndices;
    for (const auto& kind : kinder) {
        auto [it, neu] = letzteIndices.try_emplace(kind->name);
        if (neu) {
            namen.push_back(kind->name);
        }
        it->second.push_back(kind->indices.empty() ? 0 : kind->indices.back());
    }
    for (const std::string& name : namen) {
        std::vector<long>& indices = letzteIndices[name];
        std::sort(indices.begin(), indices.end());
        for (std::size_t k = 0; k < indices.size(); ++k) {
            if (indices[k] != static_cast<long>(k + 1)) {
                throw std::invalid_argument("The given data contains gaps (see " + name + ").");
            }
        }
    }
}

void fuegeVorErstemGroesserEin(std::string& text, const std::string& einschub)
{
    const std::size_t position = text.find('>');
    if (position != std::string::npos) {
        text.insert(position, einschub);
    }
}

} // namespace

void escapeXml(const std::string& text, std::string& out)
{
    static constexpr char kSonderzeichen[] = "&\"'<>";
    std::size_t anfang = 0;
    for (;;) {
        const std::size_t treffer = text.find_first_of(kSonderzeichen, anfang);
        if (treffer == std::string::npos) {
            out.append(text, anfang, std::string::npos);
            return;
        }
        out.append(text, anfang, treffer - anfang);
        switch (text[treffer]) {
        case '&':
            out += "&amp;";
            break;
        case '"':
            out += "&quot;";
            break;
        case '\'':
            out += "&apos;";
            break;
        case '<':
            out += "&lt;";
            break;
        default:
            out += "&gt;";
            break;
        }
        anfang = treffer + 1;
    }
}

Entity::Entity(std::string name_, std::vector<long> indices_, std::string tag_, bool blatt_)
    : name(std::move(name_)), indices(std::move(indices_)), tag(std::move(tag_)), blatt(blatt_)
{
}

Entity::~Entity() = default;

bool EntityComparator::operator()(const std::unique_ptr<Entity>& a, const std::unique_ptr<Entity>& b) const
{
    if (a->blatt != b->blatt) {
        return a->blatt;
    }
    if (a->position != b->position) {
        return a->position < b->position;
    }
    return std::lexicographical_compare(a->indices.begin(), a->indices.end(), b->indices.begin(), b->indices.end());
}

KXMLWriterInternal::KXMLWriterInternal(const IMetaDatenartVZApp& meta)
    : meta_(meta),
      rootGroupLevelAsRoot_(flag(meta.getWert(keys::kXMLRootGroupLevelAsRoot))),
      rootElementName_(text(meta.getWert(keys::kXMLRootElementName))),
      anhaengeVersion_(text(meta.getWert(keys::AnhaengeVersion))),
      schemaVersion_(text(meta.getWert(keys::kXMLSchemaSpecificationVersion))),
      murnAnnotation_(!meta.getWertParams(keys::Annotation, parameter(kxmlwriter::MurnDV)).empty()),
      version_(text(meta.getWert(keys::AppVersion)))
{
}

KXMLWriterInternal::~KXMLWriterInternal() = default;

KXMLWriterInternal::Art KXMLWriterInternal::artVon(const std::string& name)
{
    const auto bekannt = arten_.find(name);
    if (bekannt != arten_.end()) {
        return bekannt->second;
    }
    Art art = Art::Schreiben;
    if (zeiger<IMetaContainer>(meta_.getWertParams(keys::MetaContainer, parameter(name))) != nullptr) {
        art = Art::Gruppe;
    } else {
        const IMetaFeld* feld = zeiger<IMetaFeld>(meta_.getWertParams(keys::MetaFeld, parameter(name)));
        // A field found by its name rather than its path has no place in the tree.
        if (feld == nullptr || text(feld->getWert(keys::PfadName)) != name) {
            throw std::invalid_argument("The field identifier '" + name + "' is not modelled in the meta data.");
        }
        if (flag(feld->getWert(keys::TransientField))) {
            art = Art::Transient;
        }
    }
    arten_.emplace(name, art);
    return art;
}

void KXMLWriterInternal::fuegeHinzu(const std::string& name, const std::vector<long>& indices, std::string wert,
                                    std::string referenzId)
{
    const std::size_t ersterStrich = name.find('/', 1);
    const std::string ersterSchritt = name.substr(0, ersterStrich);
    const auto schluessel = std::make_pair(ersterSchritt, indices[0]);
    auto oben = obersteNachSchluessel_.find(schluessel);
    if (oben == obersteNachSchluessel_.end()) {
        std::string tag = rootGroupLevelAsRoot_ && ersterSchritt != kAnhaengePfad ? rootElementName_
                                                                                   : ersterSchritt.substr(1);
        oberste_.push_back(std::make_unique<Entity>(ersterSchritt, std::vector<long>{indices[0]}, std::move(tag),
                                                    false));
        oben = obersteNachSchluessel_.emplace(schluessel, oberste_.back().get()).first;
    }
    Entity* gruppe = oben->second;
    for (;;) {
        const std::size_t naechsterStrich = name.find('/', gruppe->name.size() + 1);
        if (naechsterStrich == std::string::npos) {
            auto blatt = std::make_unique<Entity>(name, indices, letzterSchritt(name), true);
            blatt->wert = std::move(wert);
            blatt->referenzId = std::move(referenzId);
            gruppe->kinder.push_back(std::move(blatt));
            return;
        }
        std::string pfad = name.substr(0, naechsterStrich);
        std::vector<long> gruppenIndices(indices.begin(), indices.begin() + gruppe->indices.size() + 1);
        auto key = std::make_pair(std::move(pfad), std::move(gruppenIndices));
        auto kind = gruppe->gruppen.find(key);
        if (kind == gruppe->gruppen.end()) {
            gruppe->kinder.push_back(
                std::make_unique<Entity>(key.first, key.second, letzterSchritt(key.first), false));
            kind = gruppe->gruppen.emplace(std::move(key), gruppe->kinder.back().get()).first;
        }
        gruppe = kind->second;
    }
}

const KXMLWriterInternal::Reihenfolge& KXMLWriterInternal::reihenfolgeVon(const std::string& gruppenPfad)
{
    const auto bekannt = reihenfolgen_.find(gruppenPfad);
    if (bekannt != reihenfolgen_.end()) {
        return bekannt->second;
    }
    const IMetaContainer* container =
        zeiger<IMetaContainer>(meta_.getWertParams(keys::MetaContainer, parameter(gruppenPfad)));
    if (container == nullptr) {
        throw std::invalid_argument("The group '" + gruppenPfad + "' is not modelled in the meta data.");
    }
    Reihenfolge reihenfolge;
    reihenfolge.container = positionen<IMetaContainer>(container->getWert(keys::ContainerListe));
    reihenfolge.felder = positionen<IMetaFeld>(container->getWert(keys::FelderListe));
    return reihenfolgen_.emplace(gruppenPfad, std::move(reihenfolge)).first->second;
}

void KXMLWriterInternal::ordne(std::vector<std::unique_ptr<Entity>>& kinder, const Reihenfolge& reihenfolge)
{
    for (const auto& kind : kinder) {
        kind->position = positionIn(kind->blatt ? reihenfolge.felder : reihenfolge.container, kind->name);
    }
    std::stable_sort(kinder.begin(), kinder.end(), EntityComparator());
    pruefeLuecken(kinder);
}

void KXMLWriterInternal::ordneRekursiv(Entity& gruppe)
{
    ordne(gruppe.kinder, reihenfolgeVon(gruppe.name));
    for (const auto& kind : gruppe.kinder) {
        if (!kind->blatt) {
            ordneRekursiv(*kind);
        }
    }
}

std::string KXMLWriterInternal::write(const IDaten& daten, IMurnDaten* murn, const XMLWriterModus& modus)
{
    escapeValues_ = modus.escapeValues;
    const bool mitMurn = murnAnnotation_ && murn != nullptr;
    const std::unique_ptr<IDatenIterator> it(daten.createIterator());
    for (; it && it->isValid(); it->next()) {
        const IIdentifier* identifier = it->getIdentifier();
        if (identifier == nullptr) {
            continue;
        }
        const std::string& name = identifier->getName();
        if (artVon(name) != Art::Schreiben) {
            continue;
        }
        const std::vector<long>& indices = identifier->getIndices();
        if (indices.size() < schrittAnzahl(name)) {
            throw std::invalid_argument("The field identifier '" + name + "' has fewer indices than path steps.");
        }
        if (std::any_of(indices.begin(), indices.end(), [](long index) { return index < 1; })) {
            throw std::invalid_argument("The field identifier '" + name + "' has an index below 1.");
        }
        fuegeHinzu(name, indices, it->getWert(), mitMurn ? murn->getWert(identifier) : std::string());
    }

    Reihenfolge wurzel;
    wurzel.container = positionen<IMetaContainer>(meta_.getWert(keys::ContainerListe));
    ordne(oberste_, wurzel);
    for (const auto& entity : oberste_) {
        ordneRekursiv(*entity);
    }

    std::string haupt;
    std::string anhaenge;
    for (const auto& entity : oberste_) {
        if (letzterSchritt(entity->name) == kxmlwriter::Anhaenge) {
            anhaenge = schreibeAnhaenge(*entity);
        } else {
            schreibe(*entity, haupt);
        }
    }

    std::string murnAttribute;
    if (mitMurn) {
        const std::string murnId = murn->getMurnId();
        if (!murnId.empty()) {
            schreibeAttribut("murnId", murnId, murnAttribute);
        }
        const std::string verifikationsId = murn->getVerifikationsId();
        if (!verifikationsId.empty()) {
            schreibeAttribut("verifikationsId", verifikationsId, murnAttribute);
        }
    }
    std::string namensraum;
    const std::string dvlNamespace = text(meta_.getWert(keys::DVLNamespace));
    if (!dvlNamespace.empty()) {
        schreibeAttribut("xmlns", dvlNamespace, namensraum);
    }
    std::string wurzelAttribute = namensraum;
    schreibeAttribut("version", version_, wurzelAttribute);
    wurzelAttribute += murnAttribute;
    if (rootGroupLevelAsRoot_ && !haupt.empty()) {
        fuegeVorErstemGroesserEin(haupt, wurzelAttribute);
    } else {
        haupt = "<" + rootElementName_ + wurzelAttribute + ">" + haupt + "</" + rootElementName_ + ">";
    }

    if (!anhaenge.empty()) {
        std::string anhaengeAttribute;
        if (!schemaVersion_.empty() && schemaVersion_ != kxmlwriter::Version1_8) {
            schreibeAttribut("xmlns", text(meta_.getWert(keys::AnhaengeNamespace)), anhaengeAttribute);
        } else {
            anhaengeAttribute = namensraum;
        }
        schreibeAttribut("version", anhaengeVersion_, anhaengeAttribute);
        fuegeVorErstemGroesserEin(anhaenge, anhaengeAttribute);
    }
    return haupt + anhaenge;
}

std::string KXMLWriterInternal::schreibeAnhaenge(const Entity& anhaenge) const
{
    std::string out;
    if (schemaVersion_.empty() || schemaVersion_ == kxmlwriter::Version1_8) {
        schreibe(anhaenge, out);
        return out;
    }
    // In this convention the attachments live one level down, under /Anhaenge/Anhaenge,
    // which becomes the written "Anhaenge" element. Values beside it cannot be written.
    for (const auto& kind : anhaenge.kinder) {
        if (kind->blatt || letzterSchritt(kind->name) != kxmlwriter::Anhaenge || kind->indices.back() != 1) {
            throw std::invalid_argument("The given data contains attachments outside '/Anhaenge/Anhaenge' (see " +
                                        kind->name + ").");
        }
        schreibe(*kind, out);
    }
    return out;
}

void KXMLWriterInternal::schreibe(const Entity& entity, std::string& out) const
{
    out += '<';
    out += entity.tag;
    if (entity.blatt && !entity.referenzId.empty()) {
        schreibeAttribut("referenzId", entity.referenzId, out);
    }
    out += '>';
    if (entity.blatt) {
        if (escapeValues_) {
            escapeXml(entity.wert, out);
        } else {
            out += entity.wert;
        }
    } else {
        for (const auto& kind : entity.kinder) {
            schreibe(*kind, out);
        }
    }
    out += "</";
    out += entity.tag;
    out += '>';
}

void KXMLWriterInternal::schreibeAttribut(const char* name, const std::string& wert, std::string& out) const
{
    out += ' ';
    out += name;
    out += "=\"";
    if (escapeValues_) {
        escapeXml(wert, out);
    } else {
        out += wert;
    }
    out += '"';
}

} // namespace korvelrules_51_0
