#pragma once
// One write of the payload writer: the output tree built from the data, ordered by the
// metadata, checked for gaps and written as text. Built and destroyed by every write.

#include <cstddef>
#include <map>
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

// One node of the output tree: a group element or a leaf with its value.
class Entity {
public:
    Entity(std::string name, std::vector<long> indices, std::string tag, bool blatt);
    virtual ~Entity();
    Entity(const Entity&) = delete;
    Entity& operator=(const Entity&) = delete;

    std::string name;
    std::vector<long> indices;
    std::string tag;
    bool blatt;
    // Leaves: the value and the receipt reference read from the data when the tree is built.
    std::string wert;
    std::string referenzId;
    // Groups: the children in the order in which they are written, and the child groups by
    // (path, indices) so that the values of one occurrence meet in one node.
    std::vector<std::unique_ptr<Entity>> kinder;
    std::map<std::pair<std::string, std::vector<long>>, Entity*> gruppen;
    // Place of the node among its siblings, taken from the metadata before sorting.
    int position = -1;
};

// The order of siblings: leaves before groups, then the place of the name in the
// metadata's list of its kind (a name not in the list first), then the indices.
class EntityComparator {
public:
    bool operator()(const std::unique_ptr<Entity>& a, const std::unique_ptr<Entity>& b) const;
};

class KXMLWriterInternal {
public:
    explicit KXMLWriterInternal(const IMetaDatenartVZApp& meta);
    ~KXMLWriterInternal();
    KXMLWriterInternal(const KXMLWriterInternal&) = delete;
    KXMLWriterInternal& operator=(const KXMLWriterInternal&) = delete;

    std::string write(const IDaten& daten, IMurnDaten* murn, const XMLWriterModus& modus);

private:
    // Where the metadata places the children of one group.
    struct Reihenfolge {
        std::unordered_map<std::string, int> container;
        std::unordered_map<std::string, int> felder;
    };
    enum class Art { Gruppe, Schreiben, Transient };

    Art artVon(const std::string& name);
    void fuegeHinzu(const std::string& name, const std::vector<long>& indices, std::string wert,
                    std::string referenzId);
    const Reihenfolge& reihenfolgeVon(const std::string& gruppenPfad);
    void ordne(std::vector<std::unique_ptr<Entity>>& kinder, const Reihenfolge& reihenfolge);
    void ordneRekursiv(Entity& gruppe);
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

    std::unordered_map<std::string, Reihenfolge> reihenfolgen_;
    std::unordered_map<std::string, Art> arten_;
    std::vector<std::unique_ptr<Entity>> oberste_;
    std::map<std::pair<std::string, long>, Entity*> obersteNachSchluessel_;
};

// Appends text with the five XML special characters replaced by their entities.
void escapeXml(const std::string& text, std::string& out);

} // namespace korvelrules_51_0
