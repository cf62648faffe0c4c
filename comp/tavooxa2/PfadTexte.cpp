#include "comp/tavooxa2/PfadTexte.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <exception>
#include <mutex>

#include <boost/any.hpp>

#include "comp/tavooxa2/MetaZugriff.h"
#include "korvelrules/engine/EngineConstants.h"
#include "korvelrules/runtime/IMetaContainer.h"
#include "korvelrules/runtime/IMetaDatenartVZApp.h"
#include "korvelrules/runtime/IMetaFeld.h"

namespace tavo::oxa2 {

namespace mr = korvelrules_51_0;

namespace {

std::uint64_t achtBytes(const char* text)
{
    std::uint64_t wert;
    std::memcpy(&wert, text, sizeof wert);
    return wert;
}

// A hash of a path from its length and two 8-byte words, its end and its middle: paths of a
// form share their starts and differ at their ends, and a search is made for every stored value,
// where hashing the whole text would cost more than the copy it saves. Equal texts have equal
// hashes, and the table compares the texts themselves, so a weak hash can only slow a search.
std::size_t hashVon(const std::string& text)
{
    const std::size_t laenge = text.size();
    std::uint64_t hash = laenge * 0x9E3779B97F4A7C15ull;
    if (laenge >= 8) {
        hash ^= achtBytes(text.data() + laenge - 8) * 0xC2B2AE3D27D4EB4Full;
        hash ^= achtBytes(text.data() + (laenge - 8) / 2) * 0x165667B19E3779F9ull;
    } else {
        for (const char c : text) {
            hash = (hash ^ static_cast<unsigned char>(c)) * 0x100000001B3ull;
        }
    }
    hash ^= hash >> 29;
    hash *= 0xBF58476D1CE4E5B9ull;
    return static_cast<std::size_t>(hash ^ (hash >> 32));
}

template <typename Eintrag>
const std::vector<const Eintrag*>* eintraegeVon(const boost::any& wert)
{
    return boost::any_cast<std::vector<const Eintrag*>>(&wert);
}

// The paths of the fields of this group and of all groups below it.
void sammlePfade(const mr::IMetaContainer& gruppe, std::vector<std::string>& pfade, std::size_t tiefe)
{
    // The metadata's groups form a tree of a few levels; a deeper one is no form's.
    if (tiefe > 64) {
        return;
    }
    if (const auto* felder = eintraegeVon<mr::IMetaFeld>(gruppe.getWert(mr::keys::FelderListe))) {
        for (const mr::IMetaFeld* feld : *felder) {
            if (feld != nullptr) {
                std::string pfad = metaText(feld->getWert(mr::keys::PfadName));
                if (!pfad.empty()) {
                    pfade.push_back(std::move(pfad));
                }
            }
        }
    }
    if (const auto* kinder = eintraegeVon<mr::IMetaContainer>(gruppe.getWert(mr::keys::ContainerListe))) {
        for (const mr::IMetaContainer* kind : *kinder) {
            if (kind != nullptr) {
                sammlePfade(*kind, pfade, tiefe + 1);
            }
        }
    }
}

std::atomic<const PfadTexte*> geteilteTexte{nullptr};
std::once_flag geteilteTexteFlag;

}  // namespace

PfadTexte::PfadTexte(const std::vector<std::string>& pfade) : texte_(pfade)
{
    std::sort(texte_.begin(), texte_.end());
    texte_.erase(std::unique(texte_.begin(), texte_.end()), texte_.end());
    // At most half the slots taken, so that a search meets a free slot soon.
    std::size_t groesse = 16;
    while (groesse < 2 * texte_.size()) {
        groesse *= 2;
    }
    plaetze_.assign(groesse, 0);
    maske_ = groesse - 1;
    for (std::size_t k = 0; k < texte_.size(); ++k) {
        std::size_t platz = hashVon(texte_[k]) & maske_;
        while (plaetze_[platz] != 0) {
            platz = (platz + 1) & maske_;
        }
        plaetze_[platz] = k + 1;
    }
}

const std::string* PfadTexte::finde(const std::string& name) const
{
    std::size_t platz = hashVon(name) & maske_;
    while (const std::size_t position = plaetze_[platz]) {
        const std::string& text = texte_[position - 1];
        if (text == name) {
            return &text;
        }
        platz = (platz + 1) & maske_;
    }
    return nullptr;
}

const PfadTexte* PfadTexte::geteilt()
{
    return geteilteTexte.load(std::memory_order_acquire);
}

void PfadTexte::einrichten(const mr::IMetaDatenartVZApp& meta)
{
    std::call_once(geteilteTexteFlag, [&meta] {
        try {
            std::vector<std::string> pfade;
            if (const auto* gruppen = eintraegeVon<mr::IMetaContainer>(meta.getWert(mr::keys::ContainerListe))) {
                for (const mr::IMetaContainer* gruppe : *gruppen) {
                    if (gruppe != nullptr) {
                        sammlePfade(*gruppe, pfade, 0);
                    }
                }
            }
            // Never released: identifiers point to its texts for as long as they live, and some
            // live in objects torn down at exit.
            geteilteTexte.store(new PfadTexte(pfade), std::memory_order_release);
        } catch (const std::exception&) {
            // Without a table every identifier keeps its own name, as it always may.
        }
    });
}

}  // namespace tavo::oxa2
