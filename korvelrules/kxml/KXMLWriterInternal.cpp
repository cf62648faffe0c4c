#include "korvelrules/kxml/KXMLWriterInternal.h"

#include <algorithm>
#include <cstdint>
#include <new>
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

// What a value's name means, as the metadata answer it; throws std::invalid_argument for a
// name they do not model.
KXMLArt artVon(const IMetaDatenartVZApp& meta, const std::string& name)
{
    if (zeiger<IMetaContainer>(meta.getWertParams(keys::MetaContainer, parameter(name))) != nullptr) {
        return KXMLArt::Gruppe;
    }
    const IMetaFeld* feld = zeiger<IMetaFeld>(meta.getWertParams(keys::MetaFeld, parameter(name)));
    // A field found by its name rather than its path has no place in the tree.
    if (feld == nullptr || text(feld->getWert(keys::PfadName)) != name) {
        throw std::invalid_argument("The field identifier '" + name + "' is not modelled in the meta data.");
    }
    return flag(feld->getWert(keys::TransientField)) ? KXMLArt::Transient : KXMLArt::Schreiben;
}

void planeArt(const IMetaDatenartVZApp& meta, const std::string& name, KXMLSchreibPlan& plan)
{
    if (name.empty() || plan.arten.count(name) != 0) {
        return;
    }
    try {
        plan.arten.emplace(name, artVon(meta, name));
    } catch (const std::exception&) {
        // Left to the write, which reports it when such a value is written.
    }
}

template <typename Meta>
std::vector<const Meta*> eintraege(const boost::any& liste)
{
    const auto* vektor = boost::any_cast<std::vector<const Meta*>>(&liste);
    return vektor != nullptr ? *vektor : std::vector<const Meta*>();
}

void planeGruppe(const IMetaDatenartVZApp& meta, const IMetaContainer& container, KXMLSchreibPlan& plan)
{
    const std::string pfad = text(container.getWert(keys::PfadName));
    if (pfad.empty() || plan.gruppen.count(pfad) != 0) {
        return;
    }
    // The group as a write finds it: by its path.
    const IMetaContainer* gruppe = zeiger<IMetaContainer>(meta.getWertParams(keys::MetaContainer, parameter(pfad)));
    if (gruppe == nullptr) {
        return;
    }
    KXMLPfad::Reihenfolge& reihenfolge = plan.gruppen[pfad];
    reihenfolge.container = positionen<IMetaContainer>(gruppe->getWert(keys::ContainerListe));
    reihenfolge.felder = positionen<IMetaFeld>(gruppe->getWert(keys::FelderListe));
    planeArt(meta, pfad, plan);
    for (const IMetaFeld* feld : eintraege<IMetaFeld>(gruppe->getWert(keys::FelderListe))) {
        if (feld != nullptr) {
            planeArt(meta, text(feld->getWert(keys::PfadName)), plan);
        }
    }
    for (const IMetaContainer* kind : eintraege<IMetaContainer>(gruppe->getWert(keys::ContainerListe))) {
        if (kind != nullptr) {
            planeGruppe(meta, *kind, plan);
        }
    }
}

KXMLWurzelDaten liesWurzelDaten(const IMetaDatenartVZApp& meta)
{
    KXMLWurzelDaten daten;
    daten.rootGroupLevelAsRoot = flag(meta.getWert(keys::kXMLRootGroupLevelAsRoot));
    daten.rootElementName = text(meta.getWert(keys::kXMLRootElementName));
    daten.anhaengeVersion = text(meta.getWert(keys::AnhaengeVersion));
    daten.schemaVersion = text(meta.getWert(keys::kXMLSchemaSpecificationVersion));
    daten.murnAnnotation = !meta.getWertParams(keys::Annotation, parameter(kxmlwriter::MurnDV)).empty();
    daten.version = text(meta.getWert(keys::AppVersion));
    return daten;
}

// A setting that not every write needs: read now when the metadata know it, else left to
// the writes that need it, which then report what the metadata throw.
std::optional<std::string> liesFallsBekannt(const IMetaDatenartVZApp& meta, const char* schluessel)
{
    try {
        return text(meta.getWert(schluessel));
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

int positionIn(const std::unordered_map<std::string, int>& liste, const std::string& pfad)
{
    const auto it = liste.find(pfad);
    return it == liste.end() ? -1 : it->second;
}

// Resolves a written field completely when every group it lies in is planned: its paths
// then carry their places, and a write needs no lookup of its own for it. Other fields are
// left to the writes, which look them up and report what fails as before.
void planeFeld(const std::string& name, KXMLSchreibPlan& plan)
{
    std::vector<std::string> stufen;
    for (std::size_t strich = name.find('/', 1); strich != std::string::npos; strich = name.find('/', strich + 1)) {
        stufen.push_back(name.substr(0, strich));
    }
    stufen.push_back(name);
    for (std::size_t stufe = 0; stufe + 1 < stufen.size(); ++stufe) {
        if (plan.gruppen.count(stufen[stufe]) == 0) {
            return;
        }
    }
    KXMLFeld feld;
    const KXMLPfad* eltern = nullptr;
    for (const std::string& pfad : stufen) {
        auto [it, neu] = plan.pfade.try_emplace(pfad);
        KXMLPfad& knoten = it->second;
        if (neu) {
            knoten.setze(pfad, eltern);
            knoten.geplant = true;
            const KXMLPfad::Reihenfolge& geschwister = eltern != nullptr ? plan.gruppen.at(eltern->pfad) : plan.wurzel;
            knoten.positionAlsBlatt = positionIn(geschwister.felder, pfad);
            knoten.positionAlsGruppe = positionIn(geschwister.container, pfad);
            const auto gruppe = plan.gruppen.find(pfad);
            knoten.reihenfolge = gruppe != plan.gruppen.end() ? &gruppe->second : nullptr;
        }
        feld.stufen.push_back(&knoten);
        eltern = &knoten;
    }
    plan.felder.einfuegen(name, std::move(feld));
}

void fuegeVorErstemGroesserEin(std::string& text, const std::string& einschub)
{
    const std::size_t position = text.find('>');
    if (position != std::string::npos) {
        text.insert(position, einschub);
    }
}

} // namespace

namespace {

// The bytes escapeXml replaces: in content (bit 1) and in attribute values (bit 2).
constexpr unsigned char kImInhalt = 1;
constexpr unsigned char kImAttribut = 2;

struct Ersetzungen {
    unsigned char art[256] = {};
    constexpr Ersetzungen()
    {
        for (const char c : {'&', '"', '\'', '<', '>', '\r'}) {
            art[static_cast<unsigned char>(c)] = kImInhalt | kImAttribut;
        }
        art[static_cast<unsigned char>('\t')] = kImAttribut;
        art[static_cast<unsigned char>('\n')] = kImAttribut;
    }
};
constexpr Ersetzungen kErsetzungen;

const char* ersatzFuer(char c)
{
    switch (c) {
    case '&':
        return "&amp;";
    case '"':
        return "&quot;";
    case '\'':
        return "&apos;";
    case '<':
        return "&lt;";
    case '>':
        return "&gt;";
    case '\r':
        return "&#13;";
    case '\t':
        return "&#9;";
    default:
        return "&#10;";
    }
}

} // namespace

void escapeXml(const std::string& text, std::string& out, bool attribut)
{
    // Besides the five special characters: a carriage return, which a parser reads back as a
    // line feed, and in attribute values tab and line feed, which it reads back as blanks.
    // One pass over the characters through a table (values rarely hold any of them); the
    // runs between replacements are appended whole.
    const unsigned char maske = attribut ? kImAttribut : kImInhalt;
    std::size_t anfang = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if ((kErsetzungen.art[static_cast<unsigned char>(text[i])] & maske) != 0) {
            out.append(text, anfang, i - anfang);
            out += ersatzFuer(text[i]);
            anfang = i + 1;
        }
    }
    out.append(text, anfang, std::string::npos);
}

void KXMLPfad::setze(const std::string& pfad_, const KXMLPfad* eltern_)
{
    pfad = pfad_;
    const std::size_t strich = pfad.rfind('/');
    tagAnfang = strich == std::string::npos ? 0 : strich + 1;
    eltern = eltern_;
    const std::size_t laenge = pfad.size() - tagAnfang;
    startTag.reserve(laenge + 2);
    startTag.append("<").append(pfad, tagAnfang, laenge).append(">");
    endTag.reserve(laenge + 3);
    endTag.append("</").append(pfad, tagAnfang, laenge).append(">");
}

Entity::Entity(std::pmr::memory_resource* speicher) : kinder(speicher) {}

Entity::~Entity() = default;

bool EntityComparator::operator()(const Entity* a, const Entity* b) const
{
    if (a->blatt != b->blatt) {
        return a->blatt;
    }
    if (a->position != b->position) {
        return a->position < b->position;
    }
    return std::lexicographical_compare(a->indicesAnfang(), a->indicesEnde(), b->indicesAnfang(), b->indicesEnde());
}

std::size_t KXMLWriterInternal::GruppenTabelle::hash(const GruppenSchluessel& schluessel)
{
    // Pointers are aligned and indices small: multiplied apart and folded, so that the low
    // bits the table uses depend on every part.
    std::uint64_t h = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(schluessel.eltern)) *
                      0x9E3779B97F4A7C15ull;
    h ^= static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(schluessel.name)) * 0xC2B2AE3D27D4EB4Full;
    h ^= static_cast<std::uint64_t>(schluessel.index) * 0x165667B19E3779F9ull;
    return static_cast<std::size_t>(h ^ (h >> 29) ^ (h >> 47));
}

KXMLWriterInternal::GruppenTabelle::Platz& KXMLWriterInternal::GruppenTabelle::suche(
    const GruppenSchluessel& schluessel)
{
    const std::size_t maske = plaetze_.size() - 1;
    for (std::size_t i = hash(schluessel) & maske;; i = (i + 1) & maske) {
        Platz& platz = plaetze_[i];
        if (platz.schluessel.name == nullptr || platz.schluessel == schluessel) {
            return platz;
        }
    }
}

void KXMLWriterInternal::GruppenTabelle::wachse()
{
    // A declaration's groups fit the first size as a rule; the table stays at most half full.
    constexpr std::size_t kAnfang = 64;
    std::pmr::vector<Platz> alt(plaetze_.empty() ? kAnfang : 2 * plaetze_.size(), plaetze_.get_allocator());
    alt.swap(plaetze_);
    for (const Platz& platz : alt) {
        if (platz.schluessel.name != nullptr) {
            suche(platz.schluessel) = platz;
        }
    }
}

Entity*& KXMLWriterInternal::GruppenTabelle::operator[](const GruppenSchluessel& schluessel)
{
    if (2 * (belegt_ + 1) > plaetze_.size()) {
        wachse();
    }
    Platz& platz = suche(schluessel);
    if (platz.schluessel.name == nullptr) {
        platz.schluessel = schluessel;
        platz.gruppe = nullptr;
        ++belegt_;
    }
    return platz.gruppe;
}

std::unique_ptr<KXMLSchreibPlan> KXMLWriterInternal::plane(const IMetaDatenartVZApp& meta)
{
    auto plan = std::make_unique<KXMLSchreibPlan>();
    plan->wurzelDaten = liesWurzelDaten(meta);
    plan->wurzelDaten.dvlNamespace = liesFallsBekannt(meta, keys::DVLNamespace);
    plan->wurzelDaten.anhaengeNamespace = liesFallsBekannt(meta, keys::AnhaengeNamespace);
    const boost::any& oberste = meta.getWert(keys::ContainerListe);
    plan->wurzel.container = positionen<IMetaContainer>(oberste);
    for (const IMetaContainer* container : eintraege<IMetaContainer>(oberste)) {
        if (container != nullptr) {
            planeGruppe(meta, *container, *plan);
        }
    }
    // The nodes of the paths point into the groups' orders, so those are complete first.
    for (const auto& [name, art] : plan->arten) {
        if (art == KXMLArt::Schreiben) {
            planeFeld(name, *plan);
        } else {
            plan->felder.einfuegen(name, KXMLFeld{art, {}});
        }
    }
    return plan;
}

KXMLWriterInternal::KXMLWriterInternal(const IMetaDatenartVZApp& meta, const KXMLSchreibPlan* plan)
    : meta_(meta),
      plan_(plan),
      wurzelDaten_(plan != nullptr ? &plan->wurzelDaten : &eigeneWurzelDaten_),
      wurzelReihenfolge_(plan != nullptr ? &plan->wurzel : &eigeneWurzelReihenfolge_)
{
    if (plan_ == nullptr) {
        eigeneWurzelDaten_ = liesWurzelDaten(meta);
        eigeneWurzelReihenfolge_.container = positionen<IMetaContainer>(meta.getWert(keys::ContainerListe));
    }
}

KXMLWriterInternal::~KXMLWriterInternal()
{
    // Every block but the last is full; the first lies in the writer, the others in its memory.
    Entity* erster = reinterpret_cast<Entity*>(ersterBlock_);
    const auto zerstoere = [](Entity* anfang, std::size_t anzahl) {
        for (std::size_t i = 0; i < anzahl; ++i) {
            anfang[i].~Entity();
        }
    };
    zerstoere(erster, entityBloecke_.empty() ? entitiesImBlock_ : kBlockGroesse);
    for (std::size_t i = 0; i < entityBloecke_.size(); ++i) {
        zerstoere(entityBloecke_[i], i + 1 == entityBloecke_.size() ? entitiesImBlock_ : kBlockGroesse);
    }
}

const KXMLPfad* KXMLWriterInternal::pfadVon(const std::string& pfad, const KXMLPfad* eltern)
{
    // One node per path: groups shared with planned fields must be the same occurrences.
    if (plan_ != nullptr) {
        const auto geplant = plan_->pfade.find(pfad);
        if (geplant != plan_->pfade.end()) {
            return &geplant->second;
        }
    }
    auto [it, neu] = pfade_.try_emplace(pfad);
    if (neu) {
        it->second.setze(pfad, eltern);
    }
    return &it->second;
}

KXMLArt KXMLWriterInternal::geplanteArt(const std::string& name) const
{
    if (plan_ != nullptr) {
        const auto geplant = plan_->arten.find(name);
        if (geplant != plan_->arten.end()) {
            return geplant->second;
        }
    }
    return artVon(meta_, name);
}

const KXMLWriterInternal::Feld& KXMLWriterInternal::feldVon(const std::string& name)
{
    if (plan_ != nullptr) {
        if (const Feld* geplant = plan_->felder.finde(name)) {
            return *geplant;
        }
    }
    const auto bekannt = felder_.find(name);
    if (bekannt != felder_.end()) {
        return bekannt->second;
    }
    Feld feld;
    feld.art = geplanteArt(name);
    if (feld.art == Art::Schreiben) {
        const KXMLPfad* eltern = nullptr;
        for (std::size_t strich = name.find('/', 1); strich != std::string::npos; strich = name.find('/', strich + 1)) {
            eltern = pfadVon(name.substr(0, strich), eltern);
            feld.stufen.push_back(eltern);
        }
        feld.stufen.push_back(pfadVon(name, eltern));
    }
    return felder_.emplace(name, std::move(feld)).first->second;
}

Entity* KXMLWriterInternal::neueEntity(const KXMLPfad* name, bool blatt)
{
    if (entitiesImBlock_ == kBlockGroesse) {
        // Reserved first, so that a failing allocation leaves the count of the block before true.
        entityBloecke_.reserve(entityBloecke_.size() + 1);
        block_ = static_cast<Entity*>(speicher_.allocate(kBlockGroesse * sizeof(Entity), alignof(Entity)));
        entityBloecke_.push_back(block_);
        entitiesImBlock_ = 0;
    }
    Entity* entity = new (&block_[entitiesImBlock_]) Entity(&speicher_);
    ++entitiesImBlock_;
    entity->name = name;
    entity->blatt = blatt;
    // Its start and end tag.
    geschaetzteLaenge_ += 2 * (name->pfad.size() - name->tagAnfang) + 5;
    return entity;
}

void KXMLWriterInternal::fuegeHinzu(const Feld& feld, const std::vector<long>& indices, std::string wert,
                                    std::string referenzId)
{
    // The groups down to the leaf's: the first step always opens one, as does every
    // further step but the last.
    const std::size_t gruppenStufen = std::max<std::size_t>(1, feld.stufen.size() - 1);
    Entity* gruppe = nullptr;
    bool wieZuletzt = true;
    for (std::size_t stufe = 0; stufe < gruppenStufen; ++stufe) {
        const KXMLPfad* name = feld.stufen[stufe];
        const long index = indices[stufe];
        if (wieZuletzt && stufe < letzteGruppen_.size() && letzteGruppen_[stufe].name == name &&
            letzteGruppen_[stufe].index == index) {
            gruppe = letzteGruppen_[stufe].gruppe;
            continue;
        }
        wieZuletzt = false;
        letzteGruppen_.resize(stufe);
        Entity*& kind = gruppen_[GruppenSchluessel{gruppe, name, index}];
        if (kind == nullptr) {
            kind = neueEntity(name, false);
            kind->indices = &indices;
            kind->indicesAnzahl = stufe + 1;
            if (name->reihenfolge != nullptr) {
                // Each child name of the group once, at most: growing the list step by step
                // would cost several allocations.
                constexpr std::size_t kHoechstens = 32;
                kind->kinder.reserve(std::min(kHoechstens, name->reihenfolge->container.size() +
                                                               name->reihenfolge->felder.size()));
            }
            if (gruppe == nullptr) {
                oberste_.push_back(kind);
                if (wurzelDaten_->rootGroupLevelAsRoot && name->pfad != kAnhaengePfad) {
                    kind->tag = &wurzelDaten_->rootElementName;
                    geschaetzteLaenge_ += 2 * kind->tag->size();
                }
            } else {
                gruppe->kinder.push_back(kind);
            }
        }
        letzteGruppen_.push_back(Glied{name, index, kind});
        gruppe = kind;
    }
    Entity* blatt = neueEntity(feld.stufen.back(), true);
    blatt->indices = &indices;
    blatt->indicesAnzahl = indices.size();
    geschaetzteLaenge_ += wert.size() + referenzId.size();
    blatt->wert = std::move(wert);
    blatt->referenzId = std::move(referenzId);
    gruppe->kinder.push_back(blatt);
}

// The plan's paths are shared by all writes and come with everything worked out; only a
// write's own paths take what is looked up here.
const KXMLPfad::Reihenfolge& KXMLWriterInternal::reihenfolgeVon(const KXMLPfad& gruppe)
{
    if (gruppe.reihenfolge != nullptr) {
        return *gruppe.reihenfolge;
    }
    if (plan_ != nullptr) {
        const auto geplant = plan_->gruppen.find(gruppe.pfad);
        if (geplant != plan_->gruppen.end()) {
            if (!gruppe.geplant) {
                gruppe.reihenfolge = &geplant->second;
            }
            return geplant->second;
        }
    }
    const IMetaContainer* container =
        zeiger<IMetaContainer>(meta_.getWertParams(keys::MetaContainer, parameter(gruppe.pfad)));
    if (container == nullptr) {
        throw std::invalid_argument("The group '" + gruppe.pfad + "' is not modelled in the meta data.");
    }
    auto eigene = std::make_unique<KXMLPfad::Reihenfolge>();
    eigene->container = positionen<IMetaContainer>(container->getWert(keys::ContainerListe));
    eigene->felder = positionen<IMetaFeld>(container->getWert(keys::FelderListe));
    eigeneReihenfolgen_.push_back(std::move(eigene));
    if (!gruppe.geplant) {
        gruppe.reihenfolge = eigeneReihenfolgen_.back().get();
    }
    return *eigeneReihenfolgen_.back();
}

int KXMLWriterInternal::positionVon(const Entity& entity)
{
    const KXMLPfad& name = *entity.name;
    int position = entity.blatt ? name.positionAlsBlatt : name.positionAlsGruppe;
    if (position == -2) {
        const KXMLPfad::Reihenfolge& reihenfolge =
            name.eltern != nullptr ? reihenfolgeVon(*name.eltern) : *wurzelReihenfolge_;
        const auto& liste = entity.blatt ? reihenfolge.felder : reihenfolge.container;
        const auto it = liste.find(name.pfad);
        position = it == liste.end() ? -1 : it->second;
        if (!name.geplant) {
            (entity.blatt ? name.positionAlsBlatt : name.positionAlsGruppe) = position;
        }
    }
    return position;
}

void KXMLWriterInternal::ordne(std::pmr::vector<Entity*>& kinder)
{
    for (Entity* kind : kinder) {
        kind->position = positionVon(*kind);
    }
    // Siblings are few as a rule: sorting them by insertion, which is stable, spares the
    // buffer that std::stable_sort allocates on every call.
    constexpr std::size_t kEinfuegenBis = 32;
    if (kinder.size() <= kEinfuegenBis) {
        const EntityComparator kleiner;
        for (std::size_t i = 1; i < kinder.size(); ++i) {
            Entity* kind = kinder[i];
            std::size_t j = i;
            for (; j > 0 && kleiner(kind, kinder[j - 1]); --j) {
                kinder[j] = kinder[j - 1];
            }
            kinder[j] = kind;
        }
    } else {
        std::stable_sort(kinder.begin(), kinder.end(), EntityComparator());
    }
    pruefeLuecken(kinder);
}

void KXMLWriterInternal::ordneRekursiv(Entity& gruppe)
{
    ordne(gruppe.kinder);
    for (Entity* kind : gruppe.kinder) {
        if (!kind->blatt) {
            ordneRekursiv(*kind);
        }
    }
}

// Equally named siblings must carry exactly the indices 1 to n at their own level.
void KXMLWriterInternal::pruefeLuecken(const std::pmr::vector<Entity*>& kinder)
{
    // Most sibling lists hold a few names once each: each then carries index 1 alone, which
    // is no gap. Seen in a few comparisons rather than a sort.
    constexpr std::size_t kPaarweiseBis = 16;
    if (kinder.size() <= kPaarweiseBis) {
        bool einzeln = true;
        for (std::size_t i = 0; einzeln && i < kinder.size(); ++i) {
            einzeln = kinder[i]->letzterIndex() == 1;
            for (std::size_t j = 0; einzeln && j < i; ++j) {
                einzeln = kinder[j]->name != kinder[i]->name;
            }
        }
        if (einzeln) {
            return;
        }
    }
    lueckenPuffer_.clear();
    // One buffer for every sibling list of the write, grown once rather than step by step.
    constexpr std::size_t kMindestens = 32;
    lueckenPuffer_.reserve(std::max(kMindestens, kinder.size()));
    for (const Entity* kind : kinder) {
        lueckenPuffer_.emplace_back(kind->name, kind->letzterIndex());
    }
    std::sort(lueckenPuffer_.begin(), lueckenPuffer_.end());
    std::vector<const KXMLPfad*> fehlerhaft;
    for (std::size_t anfang = 0; anfang < lueckenPuffer_.size();) {
        std::size_t ende = anfang;
        bool luecke = false;
        while (ende < lueckenPuffer_.size() && lueckenPuffer_[ende].first == lueckenPuffer_[anfang].first) {
            luecke = luecke || lueckenPuffer_[ende].second != static_cast<long>(ende - anfang + 1);
            ++ende;
        }
        if (luecke) {
            fehlerhaft.push_back(lueckenPuffer_[anfang].first);
        }
        anfang = ende;
    }
    if (fehlerhaft.empty()) {
        return;
    }
    // Name the first of them in the order in which they would be written.
    for (const Entity* kind : kinder) {
        if (std::find(fehlerhaft.begin(), fehlerhaft.end(), kind->name) != fehlerhaft.end()) {
            throw std::invalid_argument("The given data contains gaps (see " + kind->name->pfad + ").");
        }
    }
}

std::string KXMLWriterInternal::write(const IDaten& daten, IMurnDaten* murn, const XMLWriterModus& modus)
{
    escapeValues_ = modus.escapeValues;
    const KXMLWurzelDaten& wurzelDaten = *wurzelDaten_;
    const bool mitMurn = wurzelDaten.murnAnnotation && murn != nullptr;
    const std::unique_ptr<IDatenIterator> it(daten.createIterator());
    for (; it && it->isValid(); it->next()) {
        const IIdentifier* identifier = it->getIdentifier();
        if (identifier == nullptr) {
            continue;
        }
        const std::string& name = identifier->getName();
        const Feld& feld = feldVon(name);
        if (feld.art != Art::Schreiben) {
            continue;
        }
        const std::vector<long>& indices = identifier->getIndices();
        if (indices.size() < feld.stufen.size()) {
            throw std::invalid_argument("The field identifier '" + name + "' has fewer indices than path steps.");
        }
        if (std::any_of(indices.begin(), indices.end(), [](long index) { return index < 1; })) {
            throw std::invalid_argument("The field identifier '" + name + "' has an index below 1.");
        }
        fuegeHinzu(feld, indices, it->getWert(), mitMurn ? murn->getWert(identifier) : std::string());
    }

    ordne(oberste_);
    for (Entity* entity : oberste_) {
        ordneRekursiv(*entity);
    }

    std::string haupt;
    std::string anhaenge;
    // Values escaped may grow; the root element with its attributes comes on top. One
    // allocation as a rule.
    haupt.reserve(geschaetzteLaenge_ + geschaetzteLaenge_ / 8 + 256 + 2 * wurzelDaten.rootElementName.size() + 5);
    for (const Entity* entity : oberste_) {
        if (entity->name->hatTag(kxmlwriter::Anhaenge)) {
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
    const std::string dvlNamespace = wurzelDaten.dvlNamespace.has_value() ? *wurzelDaten.dvlNamespace
                                                                           : text(meta_.getWert(keys::DVLNamespace));
    if (!dvlNamespace.empty()) {
        schreibeAttribut("xmlns", dvlNamespace, namensraum);
    }
    std::string wurzelAttribute = namensraum;
    schreibeAttribut("version", wurzelDaten.version, wurzelAttribute);
    wurzelAttribute += murnAttribute;
    if (wurzelDaten.rootGroupLevelAsRoot && !haupt.empty()) {
        fuegeVorErstemGroesserEin(haupt, wurzelAttribute);
    } else {
        // Wrapped in place: the output was reserved with room for the root element, so
        // the body moves within its buffer instead of being copied into a second one.
        const std::string& wurzel = wurzelDaten.rootElementName;
        std::string start;
        start.reserve(wurzel.size() + wurzelAttribute.size() + 2);
        start.append("<").append(wurzel).append(wurzelAttribute).append(">");
        haupt.insert(0, start);
        haupt.append("</").append(wurzel).append(">");
    }

    if (!anhaenge.empty()) {
        std::string anhaengeAttribute;
        if (!wurzelDaten.schemaVersion.empty() && wurzelDaten.schemaVersion != kxmlwriter::Version1_8) {
            schreibeAttribut("xmlns",
                             wurzelDaten.anhaengeNamespace.has_value() ? *wurzelDaten.anhaengeNamespace
                                                                       : text(meta_.getWert(keys::AnhaengeNamespace)),
                             anhaengeAttribute);
        } else {
            anhaengeAttribute = namensraum;
        }
        schreibeAttribut("version", wurzelDaten.anhaengeVersion, anhaengeAttribute);
        fuegeVorErstemGroesserEin(anhaenge, anhaengeAttribute);
        haupt += anhaenge;
    }
    return haupt;
}

std::string KXMLWriterInternal::schreibeAnhaenge(const Entity& anhaenge) const
{
    std::string out;
    if (wurzelDaten_->schemaVersion.empty() || wurzelDaten_->schemaVersion == kxmlwriter::Version1_8) {
        schreibe(anhaenge, out);
        return out;
    }
    // In this convention the attachments live one level down, under /Anhaenge/Anhaenge,
    // which becomes the written "Anhaenge" element. Values beside it cannot be written.
    for (const Entity* kind : anhaenge.kinder) {
        if (kind->blatt || !kind->name->hatTag(kxmlwriter::Anhaenge) || kind->letzterIndex() != 1) {
            throw std::invalid_argument("The given data contains attachments outside '/Anhaenge/Anhaenge' (see " +
                                        kind->name->pfad + ").");
        }
        schreibe(*kind, out);
    }
    return out;
}

void KXMLWriterInternal::schreibe(const Entity& entity, std::string& out) const
{
    const KXMLPfad& name = *entity.name;
    if (entity.tag != nullptr) {
        out.append("<").append(*entity.tag).append(">");
    } else if (entity.blatt && !entity.referenzId.empty()) {
        out.append(name.startTag, 0, name.startTag.size() - 1);
        schreibeAttribut("referenzId", entity.referenzId, out);
        out += '>';
    } else {
        out += name.startTag;
    }
    if (entity.blatt) {
        if (escapeValues_) {
            escapeXml(entity.wert, out, false);
        } else {
            out += entity.wert;
        }
    } else {
        for (const Entity* kind : entity.kinder) {
            schreibe(*kind, out);
        }
    }
    if (entity.tag != nullptr) {
        out.append("</").append(*entity.tag).append(">");
    } else {
        out += name.endTag;
    }
}

void KXMLWriterInternal::schreibeAttribut(const char* name, const std::string& wert, std::string& out) const
{
    out += ' ';
    out += name;
    out += "=\"";
    if (escapeValues_) {
        escapeXml(wert, out, true);
    } else {
        out += wert;
    }
    out += '"';
}

} // namespace korvelrules_51_0
