#pragma once
// The metadata of one field: its properties, the Sachbereich and Kennzahl of an
// occurrence, and conversion of a value between stored and displayed form.

#include <string>
#include <vector>

#include <boost/any.hpp>

#include "korvelrules/runtime/IMetaEntity.h"

namespace korvelrules_51_0 {

class DarstellungsInformation;
class IDefdatenSteuernummer;

class IMetaFeld : public IMetaEntity {
public:
    ~IMetaFeld() override;
    // The Kennzahl of the SbKz entry that applies to the occurrence; empty when none does.
    virtual const std::string& getWertIndex(const std::vector<long>& indices, const std::string& indexWert) const = 0;
    virtual boost::any getWertParams(const std::string& schluessel, const std::vector<boost::any>& parameter) const = 0;
    // The Sachbereich of the same entry.
    virtual const std::string& getEintragIndex(const std::vector<long>& indices,
                                               const std::string& indexWert) const = 0;
    // Stored to displayed form (toDisplay) or back. Throws FormalUngueltigException for a
    // value that is formally invalid under the given display information (null: none).
    virtual std::string convert(const std::string& wert, const DarstellungsInformation* information, bool toDisplay,
                                const IDefdatenSteuernummer* definitionData) const = 0;
};

} // namespace korvelrules_51_0
