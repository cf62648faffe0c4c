/*
 * Builds the form's metadata by filling the embedded model app_ from the generated tables, and
 * then answers each query by passing it on to that model. The constructor does all the setup, so
 * an object is ready as soon as it exists. getMetaInstanz supplies the shared object that the
 * validator and its rules work with.
 */
#include "generated/tavo_q71_2023/Meta_tavo_q71_2023.h"

#include <unordered_set>

#include "generated/tavo_q71_2023/MetaTabellen_tavo_q71_2023.h"
#include "korvelrules/kxml/KXMLReader.h"
#include "korvelrules/kxml/KXMLWriter.h"
#include "korvelrules/runtime/MetaDataValidierungIntern.h"
#include "korvelrules/runtime/TrieNode.h"

namespace tavo_q71_2023 {

using namespace korvelrules_51_0;

// The writer keeps company with the address of app_, so the model has to stay where it was built;
// the deleted copy operations of the class ensure that.
Meta_tavo_q71_2023::Meta_tavo_q71_2023()
{
    // The form has no stored value tables, so no table cache.
    app_.init(kAnwendung, kFeldTabellen, kContainer, nullptr);
    // The application object owns the payload writer and reader from here on.
    app_.setXMLWriter(new KXMLWriter(&app_));
    app_.setXMLReader(new KXMLReader("Q71", "", false, "", false, false));
    MetaDataValidierungIntern* regelmengenMeta = app_.getRegelmengenMeta();
    // The two pointers form a half-open range, so the count must match the table's length.
    // Duplicate code points collapse in the set.
    regelmengenMeta->setErlaubteCodepoints(
        std::unordered_set<unsigned>(kErlaubteZeichen, kErlaubteZeichen + kErlaubteZeichenAnzahl));
    // Only single characters are allowed: no sequences of several code points.
    regelmengenMeta->setErlaubteZeichen(TrieNode());
}

Meta_tavo_q71_2023::~Meta_tavo_q71_2023() = default;

const std::set<std::string>& Meta_tavo_q71_2023::getSchluesselListe() const
{
    return app_.getSchluesselListe();
}

const std::string& Meta_tavo_q71_2023::getName() const
{
    return app_.getName();
}

// Passes on the model's reference without a copy, while getWertParams returns its result by value.
const boost::any& Meta_tavo_q71_2023::getWert(const std::string& schluessel) const
{
    return app_.getWert(schluessel);
}

boost::any Meta_tavo_q71_2023::getWertParams(const std::string& schluessel,
                                             const std::vector<boost::any>& parameter) const
{
    return app_.getWertParams(schluessel, parameter);
}

const korvelrules_51_0::IMetaFeld* Meta_tavo_q71_2023::sucheMetaFeld(const std::string& pfadOderName) const
{
    return app_.sucheMetaFeld(pfadOderName);
}

const korvelrules_51_0::IMetaContainer* Meta_tavo_q71_2023::sucheMetaContainer(const std::string& pfad) const
{
    return app_.sucheMetaContainer(pfad);
}

MetaDataValidierungIntern* Meta_tavo_q71_2023::getRegelmengenMeta() const
{
    return app_.getRegelmengenMeta();
}

Meta_tavo_q71_2023& getMetaInstanz()
{
    // Concurrent first calls wait for one construction. If the constructor throws, the next call
    // tries again.
    static Meta_tavo_q71_2023 instanz;
    return instanz;
}

}  // namespace tavo_q71_2023
