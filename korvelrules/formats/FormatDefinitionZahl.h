#pragma once

// Numbers and money amounts: the written form of a value is checked step by
// step, each finding worded by the kind of number and the format's limits.

#include "korvelrules/engine/RationalNumber.h"
#include "korvelrules/formats/FormatDef.h"
#include "korvelrules/formats/IFormatDefinition.h"

#include <string>

namespace korvelrules_51_0 {

class FormatDefinitionZahl : public IFormatDefinition {
public:
    explicit FormatDefinitionZahl(const FormatDefZahl& record);
    ~FormatDefinitionZahl() override;

    int check(const FormatCheckContext& context, const IMetaDataValidierung* meta) const override;
    const boost::any* getParameter(const std::string& key) const override;
    std::string getNullWert(const IMetaDataValidierung* meta, const DarstellungsInformation& info) const override;
    int getFormatTyp() const override { return ZAHL; }
    std::string convert(const std::string& value, const DarstellungsOptionen& options, bool toDisplay,
                        IDefdatenSteuernummer* definitionData) const override;
    int compare(const std::string& a, const std::string& b) const override;

    bool isNegativErlaubt() const { return negativErlaubt_; }

    // The situations of the check, numbered as the message tables number them.
    enum Situation {
        UNGUELTIGE_ZEICHEN = 1,
        ZU_LANG = 2,
        MINUSZEICHEN = 3,
        PLUSZEICHEN = 4,
        NULL_WERT = 5,
        FUEHRENDE_NULLEN = 6,
        HAT_TRENNER = 7,
        OHNE_TRENNER = 8,
        VORKOMMASTELLEN = 9,
        NACHKOMMASTELLEN = 10,
        NULL_MIT_VORZEICHEN = 11,
        ZU_KURZ = 12,
        ZU_KLEIN = 13,
        ZU_GROSS = 14
    };
    // The runtime formal error that words a situation for this format.
    int fehlerIdFuer(Situation situation) const;

private:
    int melde(Situation situation, const char* errorKey, char sep, const FormatCheckContext& context) const;

    boost::any feldtyp_;
    int maxVorkommastellen_;
    int nachkommastellen_;
    boost::any nachkommastellenParameter_;
    int maxNachkommastellen_;
    int minLaenge_;
    boost::any minLaengeMeta_;
    int maxLaenge_;
    boost::any maxLaengeMeta_;
    bool fuehrendeNullenErlaubt_;
    bool nullErlaubt_;
    bool negativErlaubt_;
    bool istZahl_;
    RationalNumber minWert_;
    RationalNumber maxWert_;
    std::string minWertText_;
    std::string maxWertText_;
    std::string nullen_;
};

} // namespace korvelrules_51_0
