/*
 * Turns the metadata's boost::any answers into plain types. Texts and flags fall back to an empty
 * value, reader and writer to null, while a missing or mistyped path name raises
 * std::runtime_error. createIdentifierByName builds on getPfadName, which finds the field through
 * findMetaFeld.
 */
#include "comp/tavooxa2/MetaZugriff.h"

#include <stdexcept>
#include <vector>

#include "korvelrules/runtime/IMetaContainer.h"
#include "korvelrules/runtime/IMetaDatenartVZApp.h"
#include "korvelrules/runtime/IMetaFeld.h"
#include "korvelrules/runtime/IXMLReader.h"
#include "korvelrules/runtime/IXMLWriter.h"

namespace tavo::oxa2 {

namespace mr = korvelrules_51_0;

std::string metaText(const boost::any& wert)
{
    // The pointer form of any_cast gives null instead of throwing, and it matches the exact type:
    // a held const char* yields the empty text.
    const auto* text = boost::any_cast<std::string>(&wert);
    return text == nullptr ? std::string() : *text;
}

bool metaBool(const boost::any& wert)
{
    const auto* flag = boost::any_cast<bool>(&wert);
    return flag != nullptr && *flag;
}

const mr::IMetaFeld* findMetaFeld(const mr::IMetaDatenartVZApp& meta, const std::string& name)
{
    return meta.sucheMetaFeld(name);
}

const mr::IMetaContainer* findMetaContainer(const mr::IMetaDatenartVZApp& meta, const std::string& pfad)
{
    return meta.sucheMetaContainer(pfad);
}

std::string getPfadName(const mr::IMetaDatenartVZApp& meta, const std::string& feldName)
{
    const auto quoted = [&feldName] { return "\"" + feldName + "\""; };
    const mr::IMetaFeld* feld = nullptr;
    try {
        feld = findMetaFeld(meta, feldName);
        if (feld != nullptr) {
            return boost::any_cast<const std::string&>(feld->getWert("PfadName"));
        }
    } catch (const boost::bad_any_cast& e) {
        // bad_any_cast does not derive from std::runtime_error, so the handler below would not
        // catch it.
        throw std::runtime_error("Meta-Informationen zum Feld " + quoted() +
                                 " liegen nicht im richtigen Format vor: " + e.what());
    } catch (const std::runtime_error& e) {
        throw std::runtime_error("Es liegen keine entsprechenden Meta-Informationen zum Feld " + quoted() +
                                 " vor: " + e.what());
    }
    // Reached when the lookup gives null; thrown outside the try so that the handler above does
    // not wrap the message again.
    throw std::runtime_error("Es liegen keine entsprechenden Meta-Informationen zum Feld " + quoted() +
                             " vor: Meta-Informationen zum Feld " + quoted() + " koennen nicht geladen werden");
}

OXAIdentifier createIdentifierByName(const mr::IMetaDatenartVZApp& meta, const std::string& feldName)
{
    const std::string pfad = getPfadName(meta, feldName);
    // The temporary identifier only supplies the indices that go with the path.
    return OXAIdentifier(pfad, OXAIdentifier(pfad, true).getIndices());
}

const mr::IXMLReader* getXmlReader(const mr::IMetaDatenartVZApp* meta)
{
    if (meta == nullptr) {
        return nullptr;
    }
    const boost::any& wert = meta->getWert("XMLReader");
    // any_cast does not convert between pointer types, so a reader stored as a non-const pointer
    // needs the second attempt below.
    if (const auto* reader = boost::any_cast<const mr::IXMLReader*>(&wert)) {
        return *reader;
    }
    const auto* reader = boost::any_cast<mr::IXMLReader*>(&wert);
    return reader == nullptr ? nullptr : *reader;
}

const mr::IXMLWriter* getXmlWriter(const mr::IMetaDatenartVZApp* meta)
{
    if (meta == nullptr) {
        return nullptr;
    }
    const boost::any& wert = meta->getWert("XMLWriter");
    // Both pointer types are tried here too; a stored null pointer is returned as null.
    if (const auto* writer = boost::any_cast<const mr::IXMLWriter*>(&wert)) {
        return *writer;
    }
    const auto* writer = boost::any_cast<mr::IXMLWriter*>(&wert);
    return writer == nullptr ? nullptr : *writer;
}

}  // namespace tavo::oxa2
