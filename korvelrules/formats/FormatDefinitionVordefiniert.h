#pragma once
// Format of fields whose values follow a predefined type (IBAN, tax number, e-mail
// address ...): the check and the display conversion belong to the type's verifier.

#include "korvelrules/formats/IFormatDefinition.h"
#include "korvelrules/formats/verifiers/FeldtypVordefiniertInfo.h"

#include <boost/any.hpp>

#include <string>

namespace korvelrules_51_0 {

struct FormatDefVordefiniert;

class FormatDefinitionVordefiniert : public IFormatDefinition {
public:
    explicit FormatDefinitionVordefiniert(const FormatDefVordefiniert& record);
    // Used by the rule operations to test a value against a named type.
    FormatDefinitionVordefiniert(int minLaenge, int maxLaenge, const std::string& typName);
    ~FormatDefinitionVordefiniert() override;

    int check(const FormatCheckContext& context, const IMetaDataValidierung* meta) const override;
    // The plain test of the rule operations: 0 valid, 1 invalid; nothing is reported
    // and no length is tested.
    int checkWert(const std::string& value, IDefdatenSteuernummer* definitionData) const;
    const boost::any* getParameter(const std::string& key) const override;
    int getFormatTyp() const override;
    std::string convert(const std::string& value, const DarstellungsOptionen& options, bool toDisplay,
                        IDefdatenSteuernummer* definitionData) const override;
    // Case-insensitive, as the text format.
    int compare(const std::string& a, const std::string& b) const override;

    const std::string& getTypName() const { return typName_; }

private:
    // The error key of a verifier id; a type without one is a configuration error.
    std::string errorKeyOrThrow(int fehlerId) const;
    int checkEMailLaenge(const FormatCheckContext& context) const;

    boost::any feldtyp_;
    int minLaenge_;
    boost::any minLaengeParameter_;
    int maxLaenge_;
    boost::any maxLaengeParameter_;
    std::string minLaengeText_;
    std::string maxLaengeText_;
    std::string typName_;
    FeldtypVordefiniertInfo info_;
};

} // namespace korvelrules_51_0
