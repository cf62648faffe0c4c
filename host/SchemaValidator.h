#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/tavoapi/IServices.h"

namespace tavo::host {

// Inflates a zlib stream whose plain size is known. Throws std::runtime_error
// when the stream is damaged or inflates to another size.
std::string inflateZlib(const unsigned char* data, unsigned int packedSize, unsigned int plainSize);

// The host's own base schemas (transfer header, data header), which plug-in
// schemas include as "../../../KorvelBasisSchema/Schema/" + file name. Null
// for a name the host does not have.
const std::string* findBaseSchema(const std::string& fileName);

// Validates transfer XML against the schemas of one plug-in, as the host does
// before it hands a delivery on. Every schema comes from the plug-in's
// resolver or from the host's base schemas; nothing is read from the file
// system or the network, whatever a schema location or the document names.
class SchemaValidator {
public:
    // The resolver must outlive the validator.
    explicit SchemaValidator(const plugin2::iface::ISchemaResolverService& resolver);
    ~SchemaValidator();

    SchemaValidator(const SchemaValidator&) = delete;
    SchemaValidator& operator=(const SchemaValidator&) = delete;

    // The text of a schema by its location as an include or import writes
    // it, inflated once and kept. Throws std::runtime_error for a location
    // neither the plug-in nor the host resolves.
    const std::string& resolve(const std::string& location);

    // Loads the main schema and everything it includes or imports; throws
    // std::runtime_error when they cannot be loaded. Runs once.
    void load();

    // Every schema text resolved so far, by its location.
    const std::map<std::string, std::string>& resolvedSchemas() const;

    // The findings of validating the document against the plug-in's main
    // schema, each "line L, column C: message"; empty when the document is
    // valid. Loads the schemas first (see load).
    std::vector<std::string> validate(const std::string& xml);

private:
    class Impl;

    const plugin2::iface::ISchemaResolverService& resolver_;
    std::map<std::string, std::string> texts_;
    std::unique_ptr<Impl> impl_;
};

}  // namespace tavo::host
