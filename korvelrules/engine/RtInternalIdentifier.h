#pragma once
// An occurrence inside a validation run: the field's unique name (or a container's
// path), indices, USB number, an optional semantic index and an attribute selector.
// Key of the run state's maps and sets.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace korvelrules_51_0 {

class RtInternalIdentifier;

// Hash of an index vector, the same that identifiers use for their indices.
std::uint32_t indexVectorHash(const std::vector<int>& indices);

struct IndexVectorHash {
    std::size_t operator()(const std::vector<int>& indices) const { return indexVectorHash(indices); }
};

// A repetition given not by its number but by the value of the group's index field:
// either that value itself (a text) or the occurrence of a field holding it.
class SemanticIndexSpec {
public:
    static constexpr int kKeiner = 0;
    static constexpr int kIdentifier = 1;
    static constexpr int kText = 2;

    SemanticIndexSpec();
    explicit SemanticIndexSpec(const RtInternalIdentifier& identifier);
    explicit SemanticIndexSpec(std::string text);
    SemanticIndexSpec(const SemanticIndexSpec& other);
    // Leaves other of kind 0.
    SemanticIndexSpec(SemanticIndexSpec&& other) noexcept;
    SemanticIndexSpec& operator=(SemanticIndexSpec other) noexcept;
    virtual ~SemanticIndexSpec();
    void swap(SemanticIndexSpec& other) noexcept;

    int getKind() const { return kind_; }
    bool isNone() const { return kind_ == kKeiner; }
    bool isIdentifier() const { return kind_ == kIdentifier; }
    bool isText() const { return kind_ == kText; }
    // Null unless the kind is kIdentifier.
    const RtInternalIdentifier* getIdentifier() const { return identifier_.get(); }
    const std::string& getText() const { return text_; }

    bool operator==(const SemanticIndexSpec& other) const;
    bool operator!=(const SemanticIndexSpec& other) const { return !(*this == other); }
    bool operator<(const SemanticIndexSpec& other) const;
    std::uint32_t hash() const;

private:
    int kind_;
    std::unique_ptr<RtInternalIdentifier> identifier_;
    std::string text_;
};

class RtInternalIdentifier {
public:
    RtInternalIdentifier(std::string name, std::vector<int> indices, int usb);
    RtInternalIdentifier(std::string name, std::vector<int> indices, int usb, SemanticIndexSpec semanticIndex,
                         std::string attribute);
    RtInternalIdentifier(const RtInternalIdentifier&) = default;
    RtInternalIdentifier(RtInternalIdentifier&&) noexcept = default;
    RtInternalIdentifier& operator=(const RtInternalIdentifier&) = default;
    RtInternalIdentifier& operator=(RtInternalIdentifier&&) noexcept = default;
    virtual ~RtInternalIdentifier();

    // out becomes this identifier with the index at position replaced by value and no
    // semantic index (the semantic index has been resolved). Throws std::out_of_range for
    // a position outside the indices.
    void withIndex(RtInternalIdentifier& out, int position, int value) const;
    // Takes new contents, reusing this identifier's storage (resolving references in a
    // loop fills one identifier per step). The semantic index is taken over, not copied.
    void setze(const std::string& name, const int* indices, std::size_t anzahl, int usb,
               SemanticIndexSpec&& semanticIndex, const std::string& attribute);
    // The USB number followed by the indices.
    std::vector<int> toLayerIndices() const;

    int getUsb() const { return usb_; }
    void setUsb(int usb)
    {
        usb_ = usb;
        hashBekannt_ = false;
    }
    // The number of the field in the form's metadata, when the maker knew it (-1 otherwise).
    // Only a hint for the run state's lookups, which check it against the name: it takes
    // no part in comparing or hashing, and setze drops it with the old name.
    int getFeldNummer() const { return feldNummer_; }
    void setFeldNummer(int nummer) { feldNummer_ = nummer; }
    const std::vector<int>& getIndices() const { return indices_; }
    const std::string& getName() const { return name_; }
    const SemanticIndexSpec& getSemanticIndex() const { return semanticIndex_; }
    // When not empty, reading through this identifier gives the value's attribute of this name.
    const std::string& getAttribute() const { return attribute_; }

    bool operator==(const RtInternalIdentifier& other) const;
    bool operator!=(const RtInternalIdentifier& other) const { return !(*this == other); }
    // Name length, index count, USB number, indices, name bytes, then the semantic index.
    bool operator<(const RtInternalIdentifier& other) const;
    // Computed on the first call and kept (the identifier cannot change but through setUsb
    // and assignment, which keep it right): rules look up one identifier many times. An
    // identifier that threads share must have been hashed once before it is shared.
    std::uint32_t hash() const
    {
        if (!hashBekannt_) {
            hash_ = berechneHash();
            hashBekannt_ = true;
        }
        return hash_;
    }

private:
    std::uint32_t berechneHash() const;

    mutable std::uint32_t hash_ = 0;
    mutable bool hashBekannt_ = false;
    int usb_;
    int feldNummer_ = -1;
    std::vector<int> indices_;
    std::string name_;
    SemanticIndexSpec semanticIndex_;
    std::string attribute_;
};

} // namespace korvelrules_51_0

namespace std {
template <>
struct hash<korvelrules_51_0::RtInternalIdentifier> {
    size_t operator()(const korvelrules_51_0::RtInternalIdentifier& id) const { return id.hash(); }
};
} // namespace std
