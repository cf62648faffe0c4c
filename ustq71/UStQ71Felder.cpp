/*
 * Looks up the form's field identifiers by name in the metadata once, so that later calls can use
 * them without a search.
 */
#include "ustq71/UStQ71Felder.h"

#include <exception>

#include "comp/tavooxa2/Enrichments.h"
#include "comp/tavooxa2/MetaZugriff.h"

namespace tavo::ustq71 {

UStQ71Felder::UStQ71Felder(const korvelrules_51_0::IMetaDatenartVZApp& meta_)
    : meta(&meta_),
      copyright(oxa2::createIdentifierByName(meta_, "Copyright")),
      bescheid(oxa2::createIdentifierByName(meta_, "Bescheid")),
      artRueckuebermittlung(oxa2::createIdentifierByName(meta_, "ArtRueckuebermittlung")),
      adresseRueckuebermittlung(oxa2::createIdentifierByName(meta_, "AdresseRueckuebermittlung")),
      schluesselRueckuebermittlung(oxa2::createIdentifierByName(meta_, "SchluesselRueckuebermittlung")),
      bundesfinanzamtsnummer(oxa2::createIdentifierByName(meta_, "Bundesfinanzamtsnummer")),
      informationsteil(oxa2::createIdentifierByName(meta_, "Informationsteil")),
      hinweisUStBescheid(oxa2::createIdentifierByName(meta_, "HinweisUStBescheid")),
      pfade(meta_)
{
    try {
        // Caught here so that a failure costs only the mapping text. A failed lookup in the
        // initializer list, by contrast, leaves the constructor and no table comes into being.
        mappingInfo = oxa2::AnreichernMappingInfos::ermittle(&meta_);
    } catch (const std::exception&) {
        mappingInfo.reset();
    }
}

}  // namespace tavo::ustq71
