#pragma once

#include <map>
#include <string>
#include <vector>

#include "comp/tavooxa2/BasePluginService.h"
#include "platform/tavoapi/IServices.h"
#include "util/xml/XmlStreamWriter.h"

namespace korvelrules_51_0 {
class IMetaContainer;
class IMetaDatenartVZApp;
class IMetaFeld;
class IQYValidator;
}  // namespace korvelrules_51_0

namespace tavo::oxa2 {

// Namespace of the select-list answer.
extern const char* const kAuswahlListenNamespace;

// Builds the select-list answer on the caller's output text: one list of
// proposed values per field, ordered by field id. Nothing is written until
// finish, and nothing at all when no list was added.
class AuswahlListenWriter {
public:
    explicit AuswahlListenWriter(std::string& output);

    // A second list for the same field id is ignored.
    void addListe(const std::string& feldId, const std::vector<std::string>& werte);
    // Writes the document once, when lists were added.
    void finish();

private:
    void write();

    util::xml::XmlStreamWriter writer_;
    std::map<std::string, std::vector<std::string>> listen_;
    bool finished_ = false;
};

// Answers the host's requests for the proposed values of the form's open
// enumerations ("NichtAbgeschlosseneEnumeration"), from the form metadata.
class SelectListService final : public BasePluginService<plugin2::iface::ISelectListService> {
public:
    // Takes ownership of the host context; keeps only the validator's
    // metadata, which must outlive the service. Throws nothing: metadata the
    // validator cannot give make every request fail.
    SelectListService(const korvelrules_51_0::IQYValidator& validator, plugin2::iface::IHostContext* hostContext);
    ~SelectListService() override;

    // An empty field id asks for the lists of every field. 0 when lists were
    // written, 610001008 when there are none for the request, 610001032 when
    // the metadata fail, 610001001 on any other failure.
    int getSelectList(const std::string& feldId, std::string& xml) override;

private:
    int collect(const std::string& feldId, AuswahlListenWriter& builder) const;

    const korvelrules_51_0::IMetaDatenartVZApp* meta_;
};

// The field's "Feldtyp", empty when it has none.
std::string getFeldtyp(const korvelrules_51_0::IMetaFeld& feld);

// Appends the container's fields to the list, then those of each child
// container the same way (depth first, a container's own fields first).
void walkMetaContainer(const korvelrules_51_0::IMetaContainer& container,
                       std::vector<const korvelrules_51_0::IMetaFeld*>& felder);

}  // namespace tavo::oxa2
