#pragma once

// Check boxes: a yes format allows only its true value, a yes/no format its true
// and its false value; display options may replace both by texts of their own.

#include "korvelrules/formats/FormatDef.h"
#include "korvelrules/formats/IFormatDefinition.h"

#include <string>

namespace korvelrules_51_0 {

class FormatDefinitionJa : public IFormatDefinition {
public:
    explicit FormatDefinitionJa(const FormatDefJa& record);
    ~FormatDefinitionJa() override;

    int check(const FormatCheckContext& context, const IMetaDataValidierung* meta) const override;
    const boost::any* getParameter(const std::string& key) const override;
    int getFormatTyp() const override { return JA; }
    std::string convert(const std::string& value, const DarstellungsOptionen& options, bool toDisplay,
                        IDefdatenSteuernummer* definitionData) const override;
    int compare(const std::string& a, const std::string& b) const override;

private:
    boost::any feldtyp_;
    std::string wahr_;
    boost::any wahrParameter_;
    boost::any laenge_;
};

class FormatDefinitionJaNein : public IFormatDefinition {
public:
    explicit FormatDefinitionJaNein(const FormatDefJaNein& record);
    ~FormatDefinitionJaNein() override;

    int check(const FormatCheckContext& context, const IMetaDataValidierung* meta) const override;
    const boost::any* getParameter(const std::string& key) const override;
    int getFormatTyp() const override { return JA_NEIN; }
    std::string convert(const std::string& value, const DarstellungsOptionen& options, bool toDisplay,
                        IDefdatenSteuernummer* definitionData) const override;
    // The true value orders before every other value.
    int compare(const std::string& a, const std::string& b) const override;

private:
    boost::any feldtyp_;
    std::string wahr_;
    std::string falsch_;
    boost::any wahrParameter_;
    boost::any falschParameter_;
    boost::any minLaenge_;
    boost::any maxLaenge_;
};

} // namespace korvelrules_51_0
