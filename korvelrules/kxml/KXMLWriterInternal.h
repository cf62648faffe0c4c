#pragma once
// One write of the payload writer: the output tree built from the data, ordered by the
// metadata, checked for gaps and written as text. Built and destroyed by every write.

#include <cstddef>
#include <memory>
#include <memory_resource>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "korvelrules/runtime/TextIndex.h"

namespace korvelrules_51_0 {

class IDaten;
class IMetaDatenartVZApp;
class IMurnDaten;
class XMLWriterModus;

// A path that occurs in a write (a group or a field), held once however many
// occurrences it has; nodes of the tree point at it. The writer's plan holds the paths
// of the fields it resolved, shared by all writes; a write holds the others.
struct KXMLPfad {
    std::string pfad;
    // Where the element name (the last step) begins.
    std::size_t tagAnfang = 0;
    // The element's start and end tag, without attributes.
    std::string startTag;
    std::string endTag;
    // The group path this one lies in; null for a top-level group.
    const KXMLPfad* eltern = nullptr;
    // Owned by the plan: then everything below comes worked out and no write changes it.
    bool geplant = false;
    // The place among its siblings in the metadata's list of its kind, -1 when not listed;
    // for leaves and groups apart. A write's own paths look them up on first use.
    mutable int positionAlsBlatt = -2;
    mutable int positionAlsGruppe = -2;
    // For groups: where the metadata places their children; the writer's shared plan's
    // or, for a group the plan does not know, one of this write's own.
    struct Reihenfolge {
        std::unordered_map<std::string, int> container;
        std::unordered_map<std::string, int> felder;
    };
    mutable const Reihenfolge* reihenfolge = nullptr;

    bool hatTag(const char* tag) const { return pfad.compare(tagAnfang, std::string::npos, tag) == 0; }
    // Sets the path and what follows from it.
    void setze(const std::string& pfad, const KXMLPfad* eltern);
};

// What a value's name means to the writer: a group (not written as a value), a value
// that is written, or a transient one that is left out.
enum class KXMLArt { Gruppe, Schreiben, Transient };

// A value's name as the writer resolves it: what it means and, for a written value, the
// paths of the groups it lies in, the field's own last.
struct KXMLFeld {
    KXMLArt art = KXMLArt::Schreiben;
    std::vector<const KXMLPfad*> stufen;
};

// One node of the output tree: a group element or a leaf with its value. Its list of
// children comes from the write's own memory.
class Entity {
public:
    explicit Entity(std::pmr::memory_resource* speicher);
    ~Entity();
    Entity(const Entity&) = delete;
    Entity& operator=(const Entity&) = delete;

    // One per path step down to the node: a leaf's are its identifier's, a group's the first
    // of those of the first leaf below it, which all its leaves share (the data must not
    // change during the write).
    const long* indicesAnfang() const { return indices->data(); }
    const long* indicesEnde() const { return indices->data() + indicesAnzahl; }
    long letzterIndex() const { return (*indices)[indicesAnzahl - 1]; }

    const KXMLPfad* name = nullptr;
    bool blatt = false;
    const std::vector<long>* indices = nullptr;
    std::size_t indicesAnzahl = 0;
    // Written instead of the last path step (the root element name of a top-level group).
    const std::string* tag = nullptr;
    // Leaves: the value and the receipt reference, read from the data when the tree is built.
    std::string wert;
    std::string referenzId;
    // Groups: the children in the order in which they are written.
    std::pmr::vector<Entity*> kinder;
    // The place among the siblings, set before they are sorted.
    int position = -1;
};

// The order of siblings: leaves before groups, then the place of the name in the
// metadata's list of its kind (a name not in the list first), then the indices.
class EntityComparator {
public:
    bool operator()(const Entity* a, const Entity* b) const;
};

// What the metadata say about the root element and the attachments.
struct KXMLWurzelDaten {
    bool rootGroupLevelAsRoot = false;
    std::string rootElementName;
    std::string anhaengeVersion;
    std::string schemaVersion;
    bool murnAnnotation = false;
    std::string version;
    // Read by the plan when the metadata know them; else every write asks for them.
    std::optional<std::string> dvlNamespace;
    std::optional<std::string> anhaengeNamespace;
};

// What the metadata say about writing their groups and fields, worked out once per
// writer from the metadata's tree and read by all its writes at once: the places of the
// children of every group, and what each path of the tree means. A name outside the
// tree is looked up by the write itself, as before.
struct KXMLSchreibPlan {
    KXMLPfad::Reihenfolge wurzel;
    std::unordered_map<std::string, KXMLPfad::Reihenfolge> gruppen;
    std::unordered_map<std::string, KXMLArt> arten;
    // The names whose groups all lie in the plan, resolved completely, and the paths they
    // need, each with its places worked out. The names are looked up once per value of every
    // write, so they lie in a flat index (the paths' nodes must keep their addresses).
    TextIndex<KXMLFeld> felder;
    std::unordered_map<std::string, KXMLPfad> pfade;
    // The metadata's settings of the root element and the attachments.
    KXMLWurzelDaten wurzelDaten;
};

class KXMLWriterInternal {
public:
    // plan: the writer's shared plan, or null to ask the metadata for everything.
    explicit KXMLWriterInternal(const IMetaDatenartVZApp& meta, const KXMLSchreibPlan* plan = nullptr);
    // Throws what the metadata throw while they are walked.
    static std::unique_ptr<KXMLSchreibPlan> plane(const IMetaDatenartVZApp& meta);
    ~KXMLWriterInternal();
    KXMLWriterInternal(const KXMLWriterInternal&) = delete;
    KXMLWriterInternal& operator=(const KXMLWriterInternal&) = delete;

    std::string write(const IDaten& daten, IMurnDaten* murn, const XMLWriterModus& modus);

private:
    using Art = KXMLArt;
    using Feld = KXMLFeld;
    struct GruppenSchluessel {
        const Entity* eltern;
        const KXMLPfad* name;
        long index;
        bool operator==(const GruppenSchluessel& other) const
        {
            return eltern == other.eltern && name == other.name && index == other.index;
        }
    };
    // The groups of this write by parent, name and index, in one array with open
    // addressing: a node per group cost an allocation each, and a write makes dozens.
    class GruppenTabelle {
    public:
        explicit GruppenTabelle(std::pmr::memory_resource* speicher) : plaetze_(speicher) {}
        // The slot of the key, null when the key is new; valid until the next call.
        Entity*& operator[](const GruppenSchluessel& schluessel);

    private:
        struct Platz {
            // A free slot has no name.
            GruppenSchluessel schluessel{nullptr, nullptr, 0};
            Entity* gruppe = nullptr;
        };
        static std::size_t hash(const GruppenSchluessel& schluessel);
        Platz& suche(const GruppenSchluessel& schluessel);
        void wachse();

        std::pmr::vector<Platz> plaetze_;
        std::size_t belegt_ = 0;
    };

    KXMLArt geplanteArt(const std::string& name) const;
    const Feld& feldVon(const std::string& name);
    const KXMLPfad* pfadVon(const std::string& pfad, const KXMLPfad* eltern);
    Entity* neueEntity(const KXMLPfad* name, bool blatt);
    void fuegeHinzu(const Feld& feld, const std::vector<long>& indices, std::string wert, std::string referenzId);
    const KXMLPfad::Reihenfolge& reihenfolgeVon(const KXMLPfad& gruppe);
    int positionVon(const Entity& entity);
    void ordne(std::pmr::vector<Entity*>& kinder);
    void ordneRekursiv(Entity& gruppe);
    void pruefeLuecken(const std::pmr::vector<Entity*>& kinder);
    void schreibe(const Entity& entity, std::string& out) const;
    void schreibeAttribut(const char* name, const std::string& wert, std::string& out) const;
    std::string schreibeAnhaenge(const Entity& anhaenge) const;

    const IMetaDatenartVZApp& meta_;
    const KXMLSchreibPlan* plan_;
    // The plan's, or read by this write when there is no plan.
    KXMLWurzelDaten eigeneWurzelDaten_;
    const KXMLWurzelDaten* wurzelDaten_;
    bool escapeValues_ = false;

    KXMLPfad::Reihenfolge eigeneWurzelReihenfolge_;
    const KXMLPfad::Reihenfolge* wurzelReihenfolge_;
    std::unordered_map<std::string, KXMLPfad> pfade_;
    std::unordered_map<std::string, Feld> felder_;
    std::vector<std::unique_ptr<KXMLPfad::Reihenfolge>> eigeneReihenfolgen_;
    // The memory of the lists below and of every node's children, given back all at once
    // when the write ends: a write would otherwise allocate and free some thirty small
    // blocks. A declaration's write fits the first buffer as a rule, which lies in the
    // writer itself. Declared before everything that takes from it.
    static constexpr std::size_t kSpeicherAnfang = 4096;
    alignas(std::max_align_t) std::byte speicherAnfang_[kSpeicherAnfang];
    std::pmr::monotonic_buffer_resource speicher_{speicherAnfang_, kSpeicherAnfang};
    // The nodes of this write, made in blocks as they are needed and destroyed together.
    // A declaration's tree fits the first block as a rule, which lies in the writer itself;
    // further blocks come from the write's memory.
    static constexpr std::size_t kBlockGroesse = 64;
    alignas(Entity) std::byte ersterBlock_[kBlockGroesse * sizeof(Entity)];
    std::pmr::vector<Entity*> entityBloecke_{&speicher_};
    Entity* block_ = reinterpret_cast<Entity*>(ersterBlock_);
    std::size_t entitiesImBlock_ = 0;
    // The size of a value's text once written, summed up to reserve the output.
    std::size_t geschaetzteLaenge_ = 0;
    std::pmr::vector<Entity*> oberste_{&speicher_};
    GruppenTabelle gruppen_{&speicher_};
    // The groups of the value added last, from the top: values come in the order of their
    // identifiers, so the next one lies in the same groups as a rule and needs no lookup.
    struct Glied {
        const KXMLPfad* name;
        long index;
        Entity* gruppe;
    };
    std::pmr::vector<Glied> letzteGruppen_{&speicher_};
    std::pmr::vector<std::pair<const KXMLPfad*, long>> lueckenPuffer_{&speicher_};
};

// Appends text with the five XML special characters and the carriage return replaced by
// references, in attribute values also tab and line feed, so that a parser reads back
// exactly the text.
void escapeXml(const std::string& text, std::string& out, bool attribut);

} // namespace korvelrules_51_0
