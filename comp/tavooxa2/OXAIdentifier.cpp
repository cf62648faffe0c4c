#include "comp/tavooxa2/OXAIdentifier.h"

#include <algorithm>
#include <array>
#include <functional>
#include <stdexcept>
#include <utility>

#include "comp/tavooxa2/PfadTexte.h"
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

// Lists of ones of every length up to this are shared.
constexpr std::size_t kGeteilteEinsenMax = 16;

// The shared list of laenge ones, for laenge <= kGeteilteEinsenMax. Built once and never changed
// nor destroyed, so that identifiers in objects torn down at exit still find it.
const OXAIdentifier::Indices* einsen(std::size_t laenge)
{
    static const auto* const listen = [] {
        auto* neu = new std::array<OXAIdentifier::Indices, kGeteilteEinsenMax + 1>();
        for (std::size_t n = 0; n <= kGeteilteEinsenMax; ++n) {
            (*neu)[n].assign(n, 1);
        }
        return neu;
    }();
    return &(*listen)[laenge];
}

// The shared list equal to these indices; null when they are not all ones or too many.
const OXAIdentifier::Indices* geteilteListe(const OXAIdentifier::Indices& indices)
{
    if (indices.size() > kGeteilteEinsenMax) {
        return nullptr;
    }
    for (const long index : indices) {
        if (index != 1) {
            return nullptr;
        }
    }
    return einsen(indices.size());
}

}  // namespace

// Both for a text to copy and one to take over.
template <typename Text>
void OXAIdentifier::setzeName(Text&& name)
{
    const PfadTexte* texte = PfadTexte::geteilt();
    if (const std::string* geteilt = texte == nullptr ? nullptr : texte->finde(name)) {
        name_ = geteilt;
        eigenerName_.clear();
        return;
    }
    eigenerName_ = std::forward<Text>(name);
    name_ = &eigenerName_;
}

// Both for an identifier to copy and one to take over.
template <typename Quelle>
void OXAIdentifier::uebernimmName(Quelle&& other)
{
    if (other.name_ != &other.eigenerName_) {
        name_ = other.name_;
        eigenerName_.clear();
        return;
    }
    eigenerName_ = std::forward<Quelle>(other).eigenerName_;
    name_ = &eigenerName_;
}

OXAIdentifier::OXAIdentifier() : name_(&eigenerName_), indices_(einsen(2)), usb_(kKeinUsb) {}

OXAIdentifier::OXAIdentifier(std::string name, Indices indices) : OXAIdentifier(std::move(name), std::move(indices), kKeinUsb)
{
}

OXAIdentifier::OXAIdentifier(std::string name, Indices indices, int usb) : usb_(usb)
{
    requireIndex(indices);
    setzeName(std::move(name));
    setzeIndices(std::move(indices));
}

OXAIdentifier::OXAIdentifier(std::string pfad, bool countLevels) : usb_(kKeinUsb)
{
    setzeIndices(levelIndices(pfad, countLevels));
    setzeName(std::move(pfad));
}

OXAIdentifier::OXAIdentifier(const korvelrules_51_0::IIdentifier& other) : usb_(other.getUsb())
{
    setzeIndices(requireIndex(other.getIndices()));
    setzeName(other.getName());
}

OXAIdentifier::OXAIdentifier(const IdentifierTeile& teile) : usb_(teile.usb)
{
    setzeIndices(requireIndex(*teile.indices));
    if (teile.formText != nullptr) {
        name_ = teile.formText;
    } else {
        setzeName(*teile.name);
    }
}

IdentifierTeile IdentifierTeile::mitFormText(const korvelrules_51_0::IIdentifier& id)
{
    IdentifierTeile teile(id);
    const PfadTexte* texte = PfadTexte::geteilt();
    if (const std::string* text = texte == nullptr ? nullptr : texte->finde(*teile.name)) {
        teile.formText = text;
        teile.name = text;
    }
    return teile;
}

OXAIdentifier::OXAIdentifier(const plugin2::iface::IPrintIdentifier* other) : OXAIdentifier()
{
    if (other != nullptr) {
        setzeName(other->getName());
        setzeIndices(requireIndex(other->getIndices()));
        usb_ = other->getUsb();
    }
}

OXAIdentifier::OXAIdentifier(const OXAIdentifier& other) : usb_(other.usb_)
{
    uebernimmName(other);
    uebernimmIndices(other);
}

OXAIdentifier::OXAIdentifier(OXAIdentifier&& other) noexcept : indices_(other.indices_), usb_(other.usb_)
{
    uebernimmName(std::move(other));
    if (other.indices_ == &other.eigeneIndices_) {
        eigeneIndices_ = std::move(other.eigeneIndices_);
        indices_ = &eigeneIndices_;
    }
}

OXAIdentifier& OXAIdentifier::operator=(const OXAIdentifier& other)
{
    if (this != &other) {
        uebernimmName(other);
        uebernimmIndices(other);
        usb_ = other.usb_;
    }
    return *this;
}

OXAIdentifier& OXAIdentifier::operator=(OXAIdentifier&& other) noexcept
{
    if (this != &other) {
        uebernimmName(std::move(other));
        if (other.indices_ == &other.eigeneIndices_) {
            eigeneIndices_ = std::move(other.eigeneIndices_);
            indices_ = &eigeneIndices_;
        } else {
            indices_ = other.indices_;
        }
        usb_ = other.usb_;
    }
    return *this;
}

OXAIdentifier::~OXAIdentifier() = default;

void OXAIdentifier::setzeIndices(const Indices& indices)
{
    if (const Indices* geteilt = geteilteListe(indices)) {
        indices_ = geteilt;
        return;
    }
    eigeneIndices_ = indices;
    indices_ = &eigeneIndices_;
}

void OXAIdentifier::setzeIndices(Indices&& indices)
{
    if (const Indices* geteilt = geteilteListe(indices)) {
        indices_ = geteilt;
        return;
    }
    eigeneIndices_ = std::move(indices);
    indices_ = &eigeneIndices_;
}

void OXAIdentifier::uebernimmIndices(const OXAIdentifier& other)
{
    if (other.indices_ != &other.eigeneIndices_) {
        indices_ = other.indices_;
        return;
    }
    eigeneIndices_ = other.eigeneIndices_;
    indices_ = &eigeneIndices_;
}

const std::string& OXAIdentifier::getName() const
{
    return *name_;
}

const OXAIdentifier::Indices& OXAIdentifier::getIndices() const
{
    return *indices_;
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
    // Two different texts of the form are different names (they are unique).
    const bool geteilt = name_ != &eigenerName_ && other.name_ != &other.eigenerName_;
    return usb_ == other.usb_ && (name_ == other.name_ || (!geteilt && *name_ == *other.name_)) &&
           (indices_ == other.indices_ || *indices_ == *other.indices_);
}

bool OXAIdentifier::operator<(const OXAIdentifier& other) const
{
    return IdentifierLess()(*this, other);
}

// The parts the order compares, read directly where the type is OXAIdentifier.
struct IdentifierLessParts {
    static const std::string& name(const korvelrules_51_0::IIdentifier& id) { return id.getName(); }
    static const std::string& name(const OXAIdentifier& id) { return *id.name_; }
    static int usb(const korvelrules_51_0::IIdentifier& id) { return id.getUsb(); }
    static int usb(const OXAIdentifier& id) { return id.usb_; }
    static const std::vector<long>& indices(const korvelrules_51_0::IIdentifier& id) { return id.getIndices(); }
    static const std::vector<long>& indices(const OXAIdentifier& id) { return *id.indices_; }
    static const std::string& name(const IdentifierTeile& id) { return *id.name; }
    static int usb(const IdentifierTeile& id) { return id.usb; }
    static const std::vector<long>& indices(const IdentifierTeile& id) { return *id.indices; }

    // The form's text an identifier's name points to; null for a name of its own or one read
    // through the interface.
    static const std::string* formText(const korvelrules_51_0::IIdentifier&) { return nullptr; }
    static const std::string* formText(const IdentifierTeile& id) { return id.formText; }
    static const std::string* formText(const OXAIdentifier& id) { return id.formText(); }

    static const void* objekt(const korvelrules_51_0::IIdentifier& id) { return &id; }
    // Parts read from an object are never that object: their comparison always reads them.
    static const void* objekt(const IdentifierTeile&) { return nullptr; }

    // By name, then USB number, then the index lists; each part is read only when the ones before
    // are equal. An identifier is never less than itself: a block is often asked with its own
    // identifiers, and a search then meets the very object, whose full comparison is the costliest.
    template <typename A, typename B>
    static bool less(const A& a, const B& b)
    {
        if (objekt(a) == objekt(b) && objekt(a) != nullptr) {
            return false;
        }
        // Names that are the same text of the form are equal without reading them. The form's
        // texts are sorted and unique in one array, so two different ones compare as their
        // addresses do: the value maps compare their own keys with each other that way.
        const std::string& nameA = name(a);
        const std::string& nameB = name(b);
        if (&nameA != &nameB) {
            if (formText(a) != nullptr && formText(b) != nullptr) {
                return std::less<const std::string*>()(&nameA, &nameB);
            }
            if (const int byName = nameA.compare(nameB); byName != 0) {
                return byName < 0;
            }
        }
        if (usb(a) != usb(b)) {
            return usb(a) < usb(b);
        }
        // Identifiers sharing one list of ones have equal indices.
        const std::vector<long>& indicesA = indices(a);
        const std::vector<long>& indicesB = indices(b);
        return &indicesA != &indicesB && indicesA < indicesB;
    }
};

bool IdentifierLess::operator()(const korvelrules_51_0::IIdentifier& a, const korvelrules_51_0::IIdentifier& b) const
{
    return IdentifierLessParts::less(a, b);
}

bool IdentifierLess::voll(const OXAIdentifier& a, const OXAIdentifier& b)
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

bool IdentifierLess::voll(const OXAIdentifier& a, const IdentifierTeile& b)
{
    return IdentifierLessParts::less(a, b);
}

bool IdentifierLess::voll(const IdentifierTeile& a, const OXAIdentifier& b)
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
