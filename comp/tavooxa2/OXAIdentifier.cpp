#include "comp/tavooxa2/OXAIdentifier.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "util/Number.h"

namespace tavo::oxa2 {

namespace {

const OXAIdentifier::Indices& requireIndex(const OXAIdentifier::Indices& indices)
{
    if (indices.empty()) {
        throw std::invalid_argument("Es muss immer mindestens ein Index angegeben werden");
    }
    return indices;
}

OXAIdentifier::Indices levelIndices(const std::string& pfad, bool countLevels)
{
    if (!countLevels) {
        return {1, 1};
    }
    return OXAIdentifier::Indices(static_cast<std::size_t>(std::count(pfad.begin(), pfad.end(), '/')), 1);
}

std::string indexText(long index)
{
    return index == OXAIdentifier::kUnbekannterIndex ? std::string("0") : util::toString(index);
}

}  // namespace

OXAIdentifier::OXAIdentifier() : indices_{1, 1}, usb_(kKeinUsb) {}

OXAIdentifier::OXAIdentifier(std::string name, Indices indices) : OXAIdentifier(std::move(name), std::move(indices), kKeinUsb)
{
}

OXAIdentifier::OXAIdentifier(std::string name, Indices indices, int usb)
    : name_(std::move(name)), indices_(std::move(indices)), usb_(usb)
{
    requireIndex(indices_);
}

OXAIdentifier::OXAIdentifier(std::string pfad, bool countLevels)
    : name_(std::move(pfad)), indices_(levelIndices(name_, countLevels)), usb_(kKeinUsb)
{
}

OXAIdentifier::OXAIdentifier(const korvelrules_51_0::IIdentifier& other)
    : name_(other.getName()), indices_(requireIndex(other.getIndices())), usb_(other.getUsb())
{
}

OXAIdentifier::OXAIdentifier(const plugin2::iface::IPrintIdentifier* other) : OXAIdentifier()
{
    if (other != nullptr) {
        name_ = other->getName();
        indices_ = requireIndex(other->getIndices());
        usb_ = other->getUsb();
    }
}

OXAIdentifier::OXAIdentifier(const OXAIdentifier& other) = default;
OXAIdentifier::OXAIdentifier(OXAIdentifier&& other) noexcept = default;
OXAIdentifier& OXAIdentifier::operator=(const OXAIdentifier& other) = default;
OXAIdentifier& OXAIdentifier::operator=(OXAIdentifier&& other) noexcept = default;
OXAIdentifier::~OXAIdentifier() = default;

const std::string& OXAIdentifier::getName() const
{
    return name_;
}

const OXAIdentifier::Indices& OXAIdentifier::getIndices() const
{
    return indices_;
}

int OXAIdentifier::getUsb() const
{
    return usb_;
}

OXAIdentifier* OXAIdentifier::clone() const
{
    return new OXAIdentifier(*this);
}

const std::string& OXAIdentifier::getGruppe() const
{
    static const std::string gruppe = "DEFAULT";
    return gruppe;
}

bool OXAIdentifier::operator==(const OXAIdentifier& other) const
{
    return usb_ == other.usb_ && name_ == other.name_ && indices_ == other.indices_;
}

bool OXAIdentifier::operator<(const OXAIdentifier& other) const
{
    return IdentifierLess()(*this, other);
}

// The parts the order compares, read directly where the type is OXAIdentifier.
struct IdentifierLessParts {
    static const std::string& name(const korvelrules_51_0::IIdentifier& id) { return id.getName(); }
    static const std::string& name(const OXAIdentifier& id) { return id.name_; }
    static int usb(const korvelrules_51_0::IIdentifier& id) { return id.getUsb(); }
    static int usb(const OXAIdentifier& id) { return id.usb_; }
    static const std::vector<long>& indices(const korvelrules_51_0::IIdentifier& id) { return id.getIndices(); }
    static const std::vector<long>& indices(const OXAIdentifier& id) { return id.indices_; }

    // By name, then USB number, then the index lists; each part is read only when the ones before
    // are equal. An identifier is never less than itself: a block is often asked with its own
    // identifiers, and a search then meets the very object, whose full comparison is the costliest.
    template <typename A, typename B>
    static bool less(const A& a, const B& b)
    {
        if (static_cast<const korvelrules_51_0::IIdentifier*>(&a) == static_cast<const korvelrules_51_0::IIdentifier*>(&b)) {
            return false;
        }
        if (const int byName = name(a).compare(name(b)); byName != 0) {
            return byName < 0;
        }
        if (usb(a) != usb(b)) {
            return usb(a) < usb(b);
        }
        return indices(a) < indices(b);
    }
};

bool IdentifierLess::operator()(const korvelrules_51_0::IIdentifier& a, const korvelrules_51_0::IIdentifier& b) const
{
    return IdentifierLessParts::less(a, b);
}

bool IdentifierLess::operator()(const OXAIdentifier& a, const OXAIdentifier& b) const
{
    return IdentifierLessParts::less(a, b);
}

bool IdentifierLess::operator()(const OXAIdentifier& a, const korvelrules_51_0::IIdentifier& b) const
{
    return IdentifierLessParts::less(a, b);
}

bool IdentifierLess::operator()(const korvelrules_51_0::IIdentifier& a, const OXAIdentifier& b) const
{
    return IdentifierLessParts::less(a, b);
}

void requireIndices(const korvelrules_51_0::IIdentifier& identifier)
{
    requireIndex(identifier.getIndices());
}

std::string textOfIdentifierIndexed(const korvelrules_51_0::IIdentifier& identifier)
{
    const std::string& name = identifier.getName();
    const auto& indices = identifier.getIndices();
    std::string text;
    std::size_t start = name.find('/');
    std::size_t used = 0;  // indices taken by the levels before the last
    while (start != std::string::npos) {
        const std::size_t next = name.find('/', start + 1);
        text.append(name, start, next == std::string::npos ? std::string::npos : next - start);
        text += '[';
        if (next == std::string::npos) {
            if (!indices.empty()) {
                text += indexText(indices.back());
            }
        } else if (used + 1 < indices.size()) {
            text += indexText(indices[used++]);
        } else {
            text += '*';
        }
        text += ']';
        start = next;
    }
    return text;
}

std::string getKurzname(const korvelrules_51_0::IIdentifier& identifier)
{
    const std::string& name = identifier.getName();
    const std::size_t slash = name.rfind('/');
    return slash == std::string::npos ? name : name.substr(slash + 1);
}

std::string getErstesSegment(const korvelrules_51_0::IIdentifier& identifier)
{
    const std::string& name = identifier.getName();
    const std::size_t next = name.find('/', 1);
    if (name.empty() || next == std::string::npos) {
        return std::string();
    }
    return name.substr(1, next - 1);
}

}  // namespace tavo::oxa2
