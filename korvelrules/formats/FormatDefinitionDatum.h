#pragma once

// Date fields, also partially known dates whose unknown parts are written as
// zeros; values are expected in the display form of the run.

#include "korvelrules/formats/FormatDef.h"
#include "korvelrules/formats/IFormatDefinition.h"

#include <string>

namespace korvelrules_51_0 {

class FormatDefinitionDatum : public IFormatDefinition {
public:
    explicit FormatDefinitionDatum(const FormatDefDatum& record);
    ~FormatDefinitionDatum() override;

    int check(const FormatCheckContext& context, const IMetaDataValidierung* meta) const override;
    const boost::any* getParameter(const std::string& key) const override;
    int getFormatTyp() const override { return DATUM; }
    std::string convert(const std::string& value, const DarstellungsOptionen& options, bool toDisplay,
                        IDefdatenSteuernummer* definitionData) const override;
    int compare(const std::string& a, const std::string& b) const override;
    virtual const std::string& getDatumsformat() const { return muster_; }
    // The placeholder of the required format in this format's error texts.
    virtual const char* getFormatPlatzhalter() const { return "<dateFormat>"; }

    bool isTeilbekannt() const { return teilbekanntheit_ != 0; }
    bool isJahrAb1900() const { return jahrAb1900_; }

    // The required format as error texts show it: "dd.MM.yyyy" reads TT.MM.JJJJ.
    static std::string formatHinweis(const std::string& displayPattern);
    // The pattern in German letters: every "d" becomes "T", every "y" "J".
    static std::string deutscheBuchstaben(const std::string& pattern);

protected:
    FormatDefinitionDatum(const std::string& muster, bool jahrAb1900, const std::string& feldtyp,
                          const std::string& format, int laenge);
    // Replaces the format placeholder by the hint and reports.
    int meldeMitHinweis(const char* errorKey, int fehlerId, const std::string& hinweis,
                        const FormatCheckContext& context) const;

private:
    boost::any feldtyp_;
    boost::any format_;
    boost::any laenge_;
    std::string muster_;
    bool jahrAb1900_;
    int teilbekanntheit_;
    // formatHinweis (muster_), worded once for every finding whose display pattern is muster_.
    std::string hinweis_;
};

class FormatDefinitionDatumBereich : public FormatDefinitionDatum {
public:
    explicit FormatDefinitionDatumBereich(const FormatDefDatumBereich& record);
    ~FormatDefinitionDatumBereich() override;

    int check(const FormatCheckContext& context, const IMetaDataValidierung* meta) const override;
    int getFormatTyp() const override { return DATUM_BEREICH; }
    std::string convert(const std::string& value, const DarstellungsOptionen& options, bool toDisplay,
                        IDefdatenSteuernummer* definitionData) const override;
    // Orders by the start dates only.
    int compare(const std::string& a, const std::string& b) const override;
    const char* getFormatPlatzhalter() const override { return "<timeIntervalFormat>"; }

    const std::string& getBereichTrenner() const { return bereichTrenner_; }
    int getBereichsArt() const { return bereichsArt_; }

private:
    std::string bereichTrenner_;
    int bereichsArt_;
    // The hint of muster + bereichTrenner + muster, worded once.
    std::string bereichHinweis_;
};

} // namespace korvelrules_51_0
