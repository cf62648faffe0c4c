#pragma once

// Free text and value lists: a text with a length range, an optional pattern and
// a line-break rule; a closed list of values with display texts and attributes;
// an open list that only orders; a list read from a stored value table.

#include "korvelrules/formats/FormatDef.h"
#include "korvelrules/formats/IFormatDefinition.h"

#include <atomic>
#include <map>
#include <set>
#include <string>
#include <unordered_set>
#include <vector>

namespace korvelrules_51_0 {

class ITableCache;
class Pattern;

class FormatDefinitionString : public IFormatDefinition {
public:
    using AttributMap = std::map<std::string, std::map<std::string, std::string>>;
    using Zeile = std::map<std::string, std::string>;

    // Kind "String".
    explicit FormatDefinitionString(const FormatDefString& record);
    // Kind "Enumeration" from a value list.
    explicit FormatDefinitionString(const FormatDefEnumeration& record);
    // Kind "NichtAbgeschlosseneEnumeration".
    explicit FormatDefinitionString(const FormatDefOffeneEnumeration& record);
    // Kind "Enumeration" from a stored value table. Throws std::out_of_range for an
    // unknown table or column and std::invalid_argument for key and display columns
    // of different length.
    FormatDefinitionString(const FormatDefTabellenEnumeration& record, const ITableCache& tableCache);
    ~FormatDefinitionString() override;

    int check(const FormatCheckContext& context, const IMetaDataValidierung* meta) const override;
    const boost::any* getParameter(const std::string& key) const override;
    int getFormatTyp() const override { return STRING; }
    std::string convert(const std::string& value, const DarstellungsOptionen& options, bool toDisplay,
                        IDefdatenSteuernummer* definitionData) const override;
    int compare(const std::string& a, const std::string& b) const override;

    const std::string& getFeldtyp() const { return feldtyp_; }
    bool isOhnePruefung() const { return ohnePruefung_; }
    int getMinLaenge() const { return minLaengeMeta_; }
    int getMaxLaenge() const { return maxLaengeMeta_; }
    // The own text, or the catalogue's text for an invalid list value.
    std::string getFehlertext() const;
    std::string getEnumerationAttribut(const std::string& value, const std::string& attribut) const;
    const std::string& getKeyColumn() const { return schluesselSpalte_; }
    const std::vector<std::string>& getCategoryColumns() const { return kategorieSpalten_; }
    // Key values of the table rows whose category columns hold exactly these values.
    std::set<std::string> getCategoryValues(const std::vector<std::string>& kategorieWerte) const;

private:
    bool istOffen() const;
    void setzeWerte(std::vector<std::string> werte);
    void setzeAnzeigewerte(std::vector<std::string> anzeigewerte);

    std::string feldtyp_;
    boost::any feldtypParameter_;
    int minLaenge_ = -1;
    boost::any minLaengeParameter_;
    int maxLaenge_ = -1;
    boost::any maxLaengeParameter_;
    int minLaengeMeta_ = -1;
    int maxLaengeMeta_ = -1;
    std::string muster_;
    // The compiled muster_, fetched from the shared pattern cache on the first check. Any
    // thread may store it: all of them get the same entry of the cache.
    mutable std::atomic<const Pattern*> kompiliertesMuster_{nullptr};
    std::string fehlertext_;
    boost::any fehlertextParameter_;
    bool newlineErlaubt_ = false;
    bool ohnePruefung_ = false;
    std::vector<std::string> werte_;
    boost::any werteParameter_;
    std::vector<std::string> anzeigewerte_;
    boost::any anzeigewerteParameter_;
    std::map<std::string, std::string> wertZuAnzeige_;
    std::map<std::string, std::string> anzeigeZuWert_;
    AttributMap attribute_;
    boost::any attributeParameter_;
    std::string sValue_;
    boost::any sValueParameter_;
    const std::map<std::string, std::vector<std::string>>* tabelle_ = nullptr;
    std::map<std::vector<std::string>, std::vector<Zeile>> kategorien_;
    std::vector<std::string> kategorieSpalten_;
    std::string schluesselSpalte_;
    std::string anzeigeSpalte_;
    std::unordered_set<std::string> werteSet_;
};

} // namespace korvelrules_51_0
