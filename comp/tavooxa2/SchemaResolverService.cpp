/*
 * Looks up embedded schemas by name and hands out their data with packed and unpacked sizes. The
 * table has to be filled through registerSchemas() before resolveSchema() can find anything; the
 * main and second schema names are separate optional settings from the constructor.
 */
#include "comp/tavooxa2/SchemaResolverService.h"

#include "comp/tavooxa2/EmbeddedSchemas.h"

namespace tavo::oxa2 {

namespace {

// Leaves the output untouched when there is no text.
bool copyIfSet(const char* text, std::string& out)
{
    if (text == nullptr) {
        return false;
    }
    out = text;
    return true;
}

}  // namespace

BaseResolverService::BaseResolverService(plugin2::iface::IHostContext* hostContext, const char* mainSchemaName,
                                         const char* secondSchemaName, const char* label)
    : BasePluginService(hostContext), mainSchemaName_(mainSchemaName), secondSchemaName_(secondSchemaName),
      label_(label)
{
}

BaseResolverService::~BaseResolverService() = default;

void BaseResolverService::registerSchemas(const unsigned char* const* daten, const char* const* namen,
                                          const unsigned int* groessenGepackt, const unsigned int* groessen)
{
    // The four arrays run in parallel and the null pointer in daten ends them all, so the other
    // three need an entry for each schema before it.
    for (std::size_t i = 0; daten[i] != nullptr; ++i) {
        schemaTabelle_.emplace(namen[i], Eintrag{daten[i], groessenGepackt[i], groessen[i]});
    }
}

bool BaseResolverService::getMainSchemaName(std::string& name) const
{
    return copyIfSet(mainSchemaName_, name);
}

bool BaseResolverService::getSecondSchemaName(std::string& name) const
{
    return copyIfSet(secondSchemaName_, name);
}

bool BaseResolverService::resolveSchema(const std::string& name, const unsigned char*& daten, unsigned int& groesse,
                                        unsigned int& groesseGepackt) const
{
    // On a miss the size is 0, but daten and groesseGepackt keep the caller's values; use them
    // only after true.
    groesse = 0;
    const auto it = schemaTabelle_.find(name);
    if (it == schemaTabelle_.end()) {
        return false;
    }
    // Hands out the registered pointer without copying or inflating, so the data must outlive its
    // users.
    daten = it->second.daten;
    groesse = it->second.groesse;
    groesseGepackt = it->second.groesseGepackt;
    return true;
}

std::string BaseResolverService::getLabel() const
{
    // A std::string must not be built from a null pointer, hence the substitute text.
    return label_ != nullptr ? label_ : "NN";
}

std::string BaseResolverService::getExtraText() const
{
    return std::string();
}

void registerEmbeddedSchemas(BaseResolverService& service)
{
    service.registerSchemas(kSchemaDaten, kSchemaNamen, kSchemaGroessenGepackt, kSchemaGroessen);
}

}  // namespace tavo::oxa2
