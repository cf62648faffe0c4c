/*
 * Copies, refills, compares and hashes occurrence identifiers and their semantic indexes. An
 * identifier holds a semantic index, which may in turn own another identifier, so copying,
 * comparing and hashing follow that chain downwards. Equality, ordering and hash are built on the
 * same parts: name, indices, USB number and semantic index. They have to change together, or map
 * lookups would miss existing keys. The hash is cached, so a step that changes one of these parts
 * must also drop the cached value.
 */
#include "korvelrules/engine/RtInternalIdentifier.h"

#include <cstdint>
#include <cstring>
#include <utility>

namespace korvelrules_51_0 {

namespace {

constexpr std::uint32_t kFnvStart = 2166136261u;
constexpr std::uint32_t kFnvPrim = 16777619u;
constexpr std::uint32_t kGoldenerSchnitt = 0x9E3779B9u;

// FNV-1a: each byte is xored in before the multiplication, which wraps modulo 2^32. Length 0 gives
// kFnvStart.
std::uint32_t fnv(const unsigned char* bytes, std::size_t laenge) {
    std::uint32_t h = kFnvStart;
    for (std::size_t i = 0; i < laenge; ++i)
        h = (h ^ bytes[i]) * kFnvPrim;
    return h;
}

std::uint32_t fnv(const std::string& text) {
    return fnv(reinterpret_cast<const unsigned char*>(text.data()), text.size());
}

// Over the four bytes in little-endian order, whatever the machine's byte order.
std::uint32_t fnv(std::uint32_t wert) {
    const unsigned char bytes[4] = {static_cast<unsigned char>(wert), static_cast<unsigned char>(wert >> 8),
                                    static_cast<unsigned char>(wert >> 16), static_cast<unsigned char>(wert >> 24)};
    return fnv(bytes, 4);
}

// The cast is defined for negative values too: -1 is hashed as four bytes 0xFF.
std::uint32_t fnvInt(int wert) { return fnv(static_cast<std::uint32_t>(wert)); }

// Mixing in the shifted old seed makes the result depend on the order of the calls. From seed 0
// the shifts vanish and the result is simply h + kGoldenerSchnitt.
void kombiniere(std::uint32_t& seed, std::uint32_t h) { seed ^= h + kGoldenerSchnitt + (seed << 6) + (seed >> 2); }

// Of kind 0 with nothing in it: two such indexes are equal, without comparing them.
bool ohneSemantischenIndex(const SemanticIndexSpec& index) {
    return index.isNone() && index.getIdentifier() == nullptr && index.getText().empty();
}

} // namespace

// An empty vector gives 0. Because of kombiniere, {1, 2} and {2, 1} go through different seeds.
std::uint32_t indexVectorHash(const std::vector<int>& indices) {
    std::uint32_t seed = 0;
    for (const int index : indices)
        kombiniere(seed, fnvInt(index));
    return seed;
}

SemanticIndexSpec::SemanticIndexSpec() : kind_(kKeiner) {}

SemanticIndexSpec::SemanticIndexSpec(const RtInternalIdentifier& identifier)
    : kind_(kIdentifier), identifier_(std::make_unique<RtInternalIdentifier>(identifier)) {}

SemanticIndexSpec::SemanticIndexSpec(std::string text) : kind_(kText), text_(std::move(text)) {}

// Deep copy: each index owns its identifier alone, so the copy gets a new one, and a null pointer
// stays null.
SemanticIndexSpec::SemanticIndexSpec(const SemanticIndexSpec& other)
    : kind_(other.kind_),
      identifier_(other.identifier_ ? std::make_unique<RtInternalIdentifier>(*other.identifier_) : nullptr),
      text_(other.text_) {}

// The kind is reset together with the pointer; otherwise other would still claim kIdentifier while
// holding null.
SemanticIndexSpec::SemanticIndexSpec(SemanticIndexSpec&& other) noexcept
    : kind_(std::exchange(other.kind_, kKeiner)), identifier_(std::move(other.identifier_)),
      text_(std::move(other.text_)) {
    // A moved-from string has unspecified contents, and operator== compares the text for every
    // kind.
    other.text_.clear();
}

// The parameter is already a copy or a moved value, so swapping cannot fail, and the old contents
// die with the parameter. This one operator serves both copy and move assignment.
SemanticIndexSpec& SemanticIndexSpec::operator=(SemanticIndexSpec other) noexcept {
    swap(other);
    return *this;
}

SemanticIndexSpec::~SemanticIndexSpec() = default;

void SemanticIndexSpec::swap(SemanticIndexSpec& other) noexcept {
    std::swap(kind_, other.kind_);
    identifier_.swap(other.identifier_);
    text_.swap(other.text_);
}

bool SemanticIndexSpec::operator==(const SemanticIndexSpec& other) const {
    if (kind_ != other.kind_ || text_ != other.text_)
        return false;
    // With at least one pointer missing, the two are equal only if both are missing.
    if (!identifier_ || !other.identifier_)
        return !identifier_ && !other.identifier_;
    return *identifier_ == *other.identifier_;
}

bool SemanticIndexSpec::operator<(const SemanticIndexSpec& other) const {
    if (kind_ != other.kind_)
        return kind_ < other.kind_;
    if (identifier_ && other.identifier_) {
        if (*identifier_ < *other.identifier_)
            return true;
        if (*other.identifier_ < *identifier_)
            return false;
    } else if (identifier_ || other.identifier_) {
        // An index without an identifier sorts before one that has it.
        return !identifier_;
    }
    return text_ < other.text_;
}

std::uint32_t SemanticIndexSpec::hash() const {
    if (kind_ == kText) {
        std::uint32_t seed = 0;
        kombiniere(seed, fnv(text_));
        return seed;
    }
    // The sum is what kombiniere yields from seed 0, written out. The nested identifier supplies
    // its own cached hash.
    if (kind_ == kIdentifier && identifier_)
        return fnv(identifier_->hash()) + kGoldenerSchnitt;
    return 0;
}

RtInternalIdentifier::RtInternalIdentifier(std::string name, std::vector<int> indices, int usb)
    : usb_(usb), indices_(std::move(indices)), name_(std::move(name)) {}

RtInternalIdentifier::RtInternalIdentifier(std::string name, std::vector<int> indices, int usb,
                                           SemanticIndexSpec semanticIndex, std::string attribute)
    : usb_(usb), indices_(std::move(indices)), name_(std::move(name)), semanticIndex_(std::move(semanticIndex)),
      attribute_(std::move(attribute)) {}

RtInternalIdentifier::~RtInternalIdentifier() = default;

void RtInternalIdentifier::withIndex(RtInternalIdentifier& out, int position, int value) const {
    std::vector<int> indices = indices_;
    // A negative position becomes a huge unsigned value, so at throws for it as well, before out
    // has been touched.
    indices.at(static_cast<std::size_t>(position)) = value;
    out = RtInternalIdentifier(name_, std::move(indices), usb_, SemanticIndexSpec(), attribute_);
    // The newly built identifier starts with -1; the name is unchanged, so the field number still
    // applies.
    out.feldNummer_ = feldNummer_;
}

void RtInternalIdentifier::setze(const std::string& name, const int* indices, std::size_t anzahl, int usb,
                                 SemanticIndexSpec&& semanticIndex, const std::string& attribute) {
    // Resolving a reference refills one identifier per step, mostly with a name of eight
    // characters again: that is copied as one word into the storage it already has.
    if (name.size() == 8 && name_.size() == 8) {
        std::uint64_t wort;
        std::memcpy(&wort, name.data(), 8);
        std::memcpy(&name_[0], &wort, 8);
    } else {
        name_.assign(name);
    }
    indices_.assign(indices, indices + anzahl);
    usb_ = usb;
    // Most identifiers of a rule have no semantic index: nothing to move then.
    if (!semanticIndex.isNone() || !semanticIndex_.isNone()) {
        // Also runs when only the old index is set, which the assignment then clears. Skipping
        // that case would leave the previous occurrence's index in place.
        semanticIndex_ = std::move(semanticIndex);
    }
    // Tests both sides for the same reason: an empty new attribute must still erase an old one.
    if (!attribute.empty() || !attribute_.empty()) {
        attribute_.assign(attribute);
    }
    // The cached hash and the field number belong to the previous contents; keeping the hash would
    // send lookups to the wrong bucket.
    hashBekannt_ = false;
    feldNummer_ = -1;
}

// USB number 2 with indices {3, 1} gives {2, 3, 1}.
std::vector<int> RtInternalIdentifier::toLayerIndices() const {
    std::vector<int> layer;
    layer.reserve(indices_.size() + 1);
    layer.push_back(usb_);
    layer.insert(layer.end(), indices_.begin(), indices_.end());
    return layer;
}

bool RtInternalIdentifier::operator==(const RtInternalIdentifier& other) const {
    // Sizes and numbers before any bytes: hash lookups compare keys that are mostly equal, and
    // the run's few indices are cheaper to compare in place than through memcmp.
    if (usb_ != other.usb_ || indices_.size() != other.indices_.size() || name_.size() != other.name_.size())
        return false;
    for (std::size_t i = 0; i < indices_.size(); ++i) {
        if (indices_[i] != other.indices_[i])
            return false;
    }
    // The sizes were found equal above, so testing one name covers both eight-byte reads.
    if (name_.size() == 8) {
        // Field names have eight characters: compared as one word, without a call.
        std::uint64_t a;
        std::uint64_t b;
        std::memcpy(&a, name_.data(), 8);
        std::memcpy(&b, other.name_.data(), 8);
        if (a != b)
            return false;
    } else if (std::memcmp(name_.data(), other.name_.data(), name_.size()) != 0) {
        return false;
    }
    // The attribute is not compared, so identifiers that differ only in it count as the same key.
    return (ohneSemantischenIndex(semanticIndex_) && ohneSemantischenIndex(other.semanticIndex_)) ||
           semanticIndex_ == other.semanticIndex_;
}

// The order is strict but not alphabetical: name "B" sorts before "AA" because it is shorter. The
// size checks also let memcmp use one length for both names.
bool RtInternalIdentifier::operator<(const RtInternalIdentifier& other) const {
    // Cheap differences first: the run state's maps compare many keys of one field.
    if (name_.size() != other.name_.size())
        return name_.size() < other.name_.size();
    if (indices_.size() != other.indices_.size())
        return indices_.size() < other.indices_.size();
    if (usb_ != other.usb_)
        return usb_ < other.usb_;
    if (indices_ != other.indices_)
        return indices_ < other.indices_;
    if (const int vergleich = std::memcmp(name_.data(), other.name_.data(), name_.size()); vergleich != 0)
        return vergleich < 0;
    return semanticIndex_ < other.semanticIndex_;
}

// Attribute and field number stay out because operator== ignores them, and equal identifiers must
// hash alike. An identifier without a semantic index still mixes in the hash of 0.
std::uint32_t RtInternalIdentifier::berechneHash() const {
    std::uint32_t seed = 0;
    kombiniere(seed, fnv(name_));
    kombiniere(seed, indexVectorHash(indices_));
    kombiniere(seed, fnvInt(usb_));
    kombiniere(seed, fnv(semanticIndex_.hash()));
    return seed;
}

} // namespace korvelrules_51_0
