#pragma once
// One write of the payload writer: the output tree built from the data, ordered by the
// metadata, checked for gaps and written as text. Built and destroyed by every write.

#include <cstddef>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace korvelrules_51_0 {

class IDaten;
class IMetaDatenartVZApp;
class IMurnDaten;
class XMLWriterModus;

// A path that occurs in one write (a group or a field), held once however many
// occurrences it has; nodes of the tree point at it.
struct KXMLPfad {
    std::string pfad;
    // Where the element name (the last step) begins.
    std::size_t tagAnfang = 0;
    // The group path this one lies in; null for a top-level group.
    KXMLPfad* eltern = nullptr;
    // The place among its siblings in the metadata's list of its kind, -1 when not listed;
    // looked up on first use, for leaves and groups apart.
    int positionAlsBlatt = -2;
    int positionAlsGruppe = -2;
    // For groups: where the metadata places their children; the writer's shared plan's
    // or, for a group the plan does not know, one of this write's own.
    struct Reihenfolge {
        std::unordered_map<std::string, int> container;
        std::unordered_map<std::string, int> felder;
    };
    const Reihenfolge* reihenfolge = nullptr;
    std::unique_ptr<Reihenfolge> eigeneReihenfolge;

    bool hatTag(const char* tag) const { return pfad.compare(tagAnfang, std::string::npos, tag) == 0; }
};

// One node of the output tree: a group element or a leaf with its value.
class Entity {
public:
    Entity(KXMLPfad* name, bool blatt);
    virtual ~Entity();
    Entity(const Entity&) = delete;
    Entity& operator=(const Entity&) = delete;

    // One per path step down to the node: a leaf's are its identifier's (the data must not
    // change during the write), a group's its own.
    const std::vector<long>& indices() const { return blatt ? *blattIndices : gruppenIndices; }

    KXMLPfad* name;
    bool blatt;
    const std::vector<long>* blattIndices = nullptr;
    std::vector<long> gruppenIndices;
    // Written instead of the last path step (the root element name of a top-level group).
    const std::string* tag = nullptr;
    // Leaves: the value and the receipt reference, read from the data when the tree is built.
    std::string wert;
    std::string referenzId;
    // Groups: the children in the order in which they are written.
    std::vector<std::unique_ptr<Entity>> kinder;
    // The place among the siblings, set before they are sorted.
    int position = -1;
};

// The order of siblings: leaves before groups, then the place of the name in the
// metadata's list of its kind (a name not in the list first), then the indices.
class EntityComparator {
public:
    bool operator()(const std::unique_ptr<Entity>& a, const std::unique_ptr<Entity>& b) const;
};

// What a value's name means to the writer: a group (not written as a value), a value
// that is written, or a transient one that is left out.
enum class KXMLArt { Gruppe, Schreiben, Transient };

// What the metadata say about writing their groups and fields, worked out once per
// writer from the metadata's tree and read by all its writes at once: the places of the
// children of every group, and what each path of the tree means. A name outside the
// tree is looked up by the write itself, as before.
struct KXMLSchreibPlan {
    KXMLPfad::Reihenfolge wurzel;
    std::unordered_map<std::string, KXMLPfad::Reihenfolge> gruppen;
    std::unordered_map<std::string, KXMLArt> arten;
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
    // What a value's name means, found once per name: whether it is written, and the paths
    // of the groups it lies in, the field's own last.
    struct Feld {
        Art art = Art::Schreiben;
        std::vector<KXMLPfad*> stufen;
    };
    struct GruppenSchluessel {
        const Entity* eltern;
        const KXMLPfad* name;
        long index;
        bool operator==(const GruppenSchluessel& other) const
        {
            return eltern == other.eltern && name == other.name && index == other.index;
        }
    };
    struct GruppenHash {
        std::size_t operator()(const GruppenSchluessel& schluessel) const;
    };

    KXMLArt geplanteArt(const std::string& name) const;
    const Feld& feldVon(const std::string& name);
    KXMLPfad* pfadVon(const std::string& pfad, KXMLPfad* eltern);
    void fuegeHinzu(const Feld& feld, const std::vector<long>& indices, std::string wert, std::string referenzId);
    const KXMLPfad::Reihenfolge& reihenfolgeVon(KXMLPfad& gruppe);
    int positionVon(Entity& entity);
    void ordne(std::vector<std::unique_ptr<Entity>>& kinder);
    void ordneRekursiv(Entity& gruppe);
    void pruefeLuecken(const std::vector<std::unique_ptr<Entity>>& kinder);
    void schreibe(const Entity& entity, std::string& out) const;
    void schreibeAttribut(const char* name, const std::string& wert, std::string& out) const;
    std::string schreibeAnhaenge(const Entity& anhaenge) const;

    const IMetaDatenartVZApp& meta_;
    bool rootGroupLevelAsRoot_;
    std::string rootElementName_;
    std::string anhaengeVersion_;
    std::string schemaVersion_;
    bool murnAnnotation_;
    std::string version_;
    bool escapeValues_ = false;

    const KXMLSchreibPlan* plan_;
    KXMLPfad::Reihenfolge eigeneWurzelReihenfolge_;
    const KXMLPfad::Reihenfolge* wurzelReihenfolge_;
    std::unordered_map<std::string, KXMLPfad> pfade_;
    std::unordered_map<std::string, Feld> felder_;
    std::vector<std::unique_ptr<Entity>> oberste_;
    std::unordered_map<GruppenSchluessel, Entity*, GruppenHash> gruppen_;
    std::vector<std::pair<const KXMLPfad*, long>> lueckenPuffer_;
};

// Appends text with the five XML special characters and the carriage return replaced by
// references, in attribute values also tab and line feed, so that a parser reads back
// exactly the text.
void escapeXml(const std::string& text, std::string& out, bool attribut);

} // namespace korvelrules_51_0
