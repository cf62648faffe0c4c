#include "comp/tavooxa2/PfadTexte.h"

#include <algorithm>
#include <atomic>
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
    for (std::size_t k = 0; k < texte_.size(); ++k) {
        positionen_.einfuegen(texte_[k], k);
    }
}

const std::string* PfadTexte::finde(const std::string& name) const
{
    const std::size_t* position = positionen_.finde(name);
    return position != nullptr ? &texte_[*position] : nullptr;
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
