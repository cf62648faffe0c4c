#pragma once

#include <map>
#include <string>

#include "comp/tavooxa2/BasePluginService.h"
#include "platform/tavoapi/IServices.h"

namespace tavo::oxa2 {

// Hands the host the XML schemas of the declaration kind by file name, as
// they are stored in the library: zlib streams with their two sizes. The host
// inflates them itself.
class BaseResolverService final : public BasePluginService<plugin2::iface::ISchemaResolverService> {
public:
    // Takes ownership of the host context. The names and the label must stay
    // valid for the life of the service; each may be null.
    BaseResolverService(plugin2::iface::IHostContext* hostContext, const char* mainSchemaName,
                        const char* secondSchemaName, const char* label);
    ~BaseResolverService() override;

    // Enters one schema per position of the parallel arrays, up to the null
    // entry of daten; a name already entered keeps its first entry. The data
    // must stay valid for the life of the service.
    void registerSchemas(const unsigned char* const* daten, const char* const* namen,
                         const unsigned int* groessenGepackt, const unsigned int* groessen);

    bool getMainSchemaName(std::string& name) const override;
    bool getSecondSchemaName(std::string& name) const override;
    // groesse is set to 0 first; daten and groesseGepackt stay untouched when
    // the name is unknown. Names are compared exactly.
    bool resolveSchema(const std::string& name, const unsigned char*& daten, unsigned int& groesse,
                       unsigned int& groesseGepackt) const override;
    // "NN" when no label is set.
    std::string getLabel() const override;
    std::string getExtraText() const override;

private:
    struct Eintrag {
        const unsigned char* daten;
        unsigned int groesseGepackt;
        unsigned int groesse;
    };

    std::map<std::string, Eintrag> schemaTabelle_;
    const char* mainSchemaName_;
    const char* secondSchemaName_;
    const char* label_;
};

// Enters the three schemas embedded in the library (the transfer envelope, the
// declaration schema and the payload wrapper), in this order.
void registerEmbeddedSchemas(BaseResolverService& service);

}  // namespace tavo::oxa2
