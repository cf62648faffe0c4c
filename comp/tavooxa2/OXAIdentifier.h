#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "korvelrules/engine/IIdentifier.h"
#include "platform/tavoapi/IPrintDaten.h"

namespace tavo::oxa2 {

class OXAIdentifier;

// The parts of an identifier that its order compares, read once: a value store compares one
// identifier of the caller with several of its own, and reading the caller's parts through
// virtual calls at each comparison costs more than the comparison.
struct IdentifierTeile {
    explicit IdentifierTeile(const korvelrules_51_0::IIdentifier& id)
        : name(&id.getName()), usb(id.getUsb()), indices(&id.getIndices())
    {
    }
    // The same, with the name looked up once among the form's texts (see PfadTexte): a store
    // that compares it with several of its keys then compares addresses instead of texts, and
    // a key made from it points to that text without a second lookup.
    static IdentifierTeile mitFormText(const korvelrules_51_0::IIdentifier& id);

    const std::string* name;
    int usb;
    const std::vector<long>* indices;
    // The form's text equal to the name, which name then points to; null when there is none.
    const std::string* formText = nullptr;
};

// The order of OXAIdentifier, usable for any identifier: maps keyed by
// OXAIdentifier are searched with the engine's identifiers without a copy.
// The overloads for OXAIdentifier give the same order; they read its parts
// directly instead of through virtual calls, for the value maps compare keys
// many times per delivery.
struct IdentifierLess {
    using is_transparent = void;
    bool operator()(const korvelrules_51_0::IIdentifier& a, const korvelrules_51_0::IIdentifier& b) const;
    bool operator()(const OXAIdentifier& a, const OXAIdentifier& b) const;
    bool operator()(const OXAIdentifier& a, const korvelrules_51_0::IIdentifier& b) const;
    bool operator()(const korvelrules_51_0::IIdentifier& a, const OXAIdentifier& b) const;
    bool operator()(const OXAIdentifier& a, const IdentifierTeile& b) const;
    bool operator()(const IdentifierTeile& a, const OXAIdentifier& b) const;

private:
    // The whole comparison; the inline operators above decide two different texts of the form
    // themselves (most comparisons of a value map), which saves a call each.
    static bool voll(const OXAIdentifier& a, const OXAIdentifier& b);
    static bool voll(const OXAIdentifier& a, const IdentifierTeile& b);
    static bool voll(const IdentifierTeile& a, const OXAIdentifier& b);
};

// One occurrence of a field: its path name, one repetition index per level
// and its USB number. The same object serves the rule engine and the host's
// print engine.
// Final, so that reading its parts directly answers what its getters answer.
class OXAIdentifier final : public korvelrules_51_0::IIdentifier, public plugin2::iface::IPrintIdentifier {
public:
    using Indices = std::vector<long>;

    static constexpr int kKeinUsb = -2;
    // An index of unknown position; it is written as "0".
    static constexpr long kUnbekannterIndex = -5;

    // Empty name, indices (1, 1), no USB.
    OXAIdentifier();
    // Empty indices throw std::invalid_argument.
    OXAIdentifier(std::string name, Indices indices);
    OXAIdentifier(std::string name, Indices indices, int usb);
    // With countLevels one index 1 per '/' of the path (possibly none), else (1, 1).
    OXAIdentifier(std::string pfad, bool countLevels);
    explicit OXAIdentifier(const korvelrules_51_0::IIdentifier& other);
    // Empty indices throw std::invalid_argument.
    explicit OXAIdentifier(const IdentifierTeile& teile);
    // Null gives the default identifier.
    explicit OXAIdentifier(const plugin2::iface::IPrintIdentifier* other);
    OXAIdentifier(const OXAIdentifier& other);
    OXAIdentifier(OXAIdentifier&& other) noexcept;
    OXAIdentifier& operator=(const OXAIdentifier& other);
    OXAIdentifier& operator=(OXAIdentifier&& other) noexcept;
    ~OXAIdentifier() override;

    const std::string& getName() const override;
    const Indices& getIndices() const override;
    int getUsb() const override;
    OXAIdentifier* clone() const override;
    // Always "DEFAULT".
    const std::string& getGruppe() const override;

    // The form's text the name points to (see PfadTexte); null for a name of its own.
    const std::string* formText() const { return name_ != &eigenerName_ ? name_ : nullptr; }

    bool operator==(const OXAIdentifier& other) const;
    bool operator!=(const OXAIdentifier& other) const { return !(*this == other); }
    // By name, then USB number, then the index lists.
    bool operator<(const OXAIdentifier& other) const;

private:
    friend struct IdentifierLessParts;

    // Points to eigeneIndices_ or to a shared, never changed list of ones: nearly every
    // occurrence of a declaration is the first at each of its levels, and a value store
    // copies identifiers by the dozen per block, so most copies need no list of their own.
    void setzeIndices(const Indices& indices);
    void setzeIndices(Indices&& indices);
    void uebernimmIndices(const OXAIdentifier& other);
    // Likewise the name points to eigenerName_ or to the form's text of the same path, which
    // lives as long as the process (see PfadTexte).
    template <typename Text>
    void setzeName(Text&& name);
    template <typename Quelle>
    void uebernimmName(Quelle&& other);

    const std::string* name_;
    std::string eigenerName_;
    const Indices* indices_;
    Indices eigeneIndices_;
    int usb_;
};

namespace detail {

// True when both are different texts of the form: those are sorted and unique in one array, so
// they compare as their addresses do; then kleiner tells their order.
inline bool verschiedeneFormTexte(const std::string* a, const std::string* b, bool& kleiner)
{
    if (a == nullptr || b == nullptr || a == b) {
        return false;
    }
    kleiner = std::less<const std::string*>()(a, b);
    return true;
}

}  // namespace detail

inline bool IdentifierLess::operator()(const OXAIdentifier& a, const OXAIdentifier& b) const
{
    bool kleiner = false;
    return detail::verschiedeneFormTexte(a.formText(), b.formText(), kleiner) ? kleiner : voll(a, b);
}

inline bool IdentifierLess::operator()(const OXAIdentifier& a, const IdentifierTeile& b) const
{
    bool kleiner = false;
    return detail::verschiedeneFormTexte(a.formText(), b.formText, kleiner) ? kleiner : voll(a, b);
}

inline bool IdentifierLess::operator()(const IdentifierTeile& a, const OXAIdentifier& b) const
{
    bool kleiner = false;
    return detail::verschiedeneFormTexte(a.formText, b.formText(), kleiner) ? kleiner : voll(a, b);
}

// Values of field occurrences in identifier order.
using WerteMap = std::map<OXAIdentifier, std::string, IdentifierLess>;

// Throws std::invalid_argument, as the conversion to OXAIdentifier does, for an
// identifier without indices.
void requireIndices(const korvelrules_51_0::IIdentifier& identifier);

// The query path of an occurrence: "/Vorsatz[1]/StNr[1]" for "/Vorsatz/StNr"
// with (1, 1). Middle levels without an index of their own get "*"; -5 is
// written "0"; a name without '/' gives the empty text.
std::string textOfIdentifierIndexed(const korvelrules_51_0::IIdentifier& identifier);
// The part of the name behind its last '/'.
std::string getKurzname(const korvelrules_51_0::IIdentifier& identifier);
// The first path segment without its slash ("Vorsatz" for "/Vorsatz/StNr");
// empty when the name has only one segment.
std::string getErstesSegment(const korvelrules_51_0::IIdentifier& identifier);

}  // namespace tavo::oxa2
