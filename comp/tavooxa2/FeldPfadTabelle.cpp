#include "comp/tavooxa2/FeldPfadTabelle.h"

#include <exception>
#include <type_traits>
#include <vector>

#include <boost/any.hpp>

#include "comp/tavooxa2/MetaZugriff.h"
#include "korvelrules/engine/EngineConstants.h"
#include "korvelrules/runtime/IMetaContainer.h"
#include "korvelrules/runtime/IMetaDatenartVZApp.h"
#include "korvelrules/runtime/IMetaFeld.h"

namespace tavo::oxa2 {

namespace mr = korvelrules_51_0;

namespace {

// Asked for every value of a block where the table does not answer: the key is made once.
const std::string kEingefuegtSchluessel = "EingefuegtKennzeichen";

template <typename Eintrag>
std::vector<const Eintrag*> liste(const boost::any& wert)
{
    const auto* eintraege = boost::any_cast<std::vector<const Eintrag*>>(&wert);
    return eintraege != nullptr ? *eintraege : std::vector<const Eintrag*>();
}

}  // namespace

bool hatEingefuegtKennzeichen(const mr::IMetaFeld& feld)
{
    const auto* kennzeichen = boost::any_cast<std::string>(&feld.getWert(kEingefuegtSchluessel));
    return kennzeichen != nullptr && (*kennzeichen == "J" || *kennzeichen == "P");
}

FeldPfadTabelle::FeldPfadTabelle(const mr::IMetaDatenartVZApp& meta) : meta_(&meta)
{
    try {
        // The groups' tree from the top, every field of each group.
        std::vector<const mr::IMetaContainer*> offen = liste<mr::IMetaContainer>(meta.getWert(mr::keys::ContainerListe));
        while (!offen.empty()) {
            const mr::IMetaContainer* gruppe = offen.back();
            offen.pop_back();
            if (gruppe == nullptr) {
                continue;
            }
            for (const mr::IMetaFeld* eintrag : liste<mr::IMetaFeld>(gruppe->getWert(mr::keys::FelderListe))) {
                try {
                    const std::string pfad =
                        eintrag == nullptr ? std::string() : metaText(eintrag->getWert(mr::keys::PfadName));
                    // Found as the steps find a value's field and group: by the path.
                    const mr::IMetaFeld* feld = pfad.empty() ? nullptr : findMetaFeld(meta, pfad);
                    if (feld != nullptr) {
                        Eintrag neu;
                        neu.eingefuegt = hatEingefuegtKennzeichen(*feld);
                        neu.gruppe = findMetaContainer(meta, pfad) != nullptr;
                        eintraege_.einfuegen(pfad, neu);
                    }
                } catch (const std::exception&) {
                    // Left to the metadata, which then report it in the steps as before.
                }
            }
            const auto kinder = liste<mr::IMetaContainer>(gruppe->getWert(mr::keys::ContainerListe));
            offen.insert(offen.end(), kinder.begin(), kinder.end());
        }
    } catch (const std::exception&) {
        // Metadata that cannot list their tree leave every path to themselves.
        eintraege_ = korvelrules_51_0::TextIndex<Eintrag>();
    }
}

const FeldPfadTabelle::Eintrag* FeldPfadTabelle::suche(const std::string& pfad) const
{
    return eintraege_.finde(pfad);
}

}  // namespace tavo::oxa2
