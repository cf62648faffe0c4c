#pragma once

#include <set>
#include <string>
#include <vector>

#include <boost/any.hpp>

#include "korvelrules/runtime/IMetaDatenartVZApp.h"
#include "korvelrules/runtime/MetaDatenartVZApp.h"

namespace korvelrules_51_0 {
class MetaDataValidierungIntern;
}

namespace tavo_q71_2023 {

// The metadata of the annual VAT return 2023: the engine's metadata model filled from
// the form's generated tables, with the payload reader and writer and the characters
// a value may contain. One instance per process (getMetaInstanz); read-only once built.
class Meta_tavo_q71_2023 : public korvelrules_51_0::IMetaDatenartVZApp {
public:
    Meta_tavo_q71_2023();
    ~Meta_tavo_q71_2023() override;
    Meta_tavo_q71_2023(const Meta_tavo_q71_2023&) = delete;
    Meta_tavo_q71_2023& operator=(const Meta_tavo_q71_2023&) = delete;

    const std::set<std::string>& getSchluesselListe() const override;
    const std::string& getName() const override;
    const boost::any& getWert(const std::string& schluessel) const override;
    boost::any getWertParams(const std::string& schluessel, const std::vector<boost::any>& parameter) const override;
    const korvelrules_51_0::IMetaFeld* sucheMetaFeld(const std::string& pfadOderName) const override;
    const korvelrules_51_0::IMetaContainer* sucheMetaContainer(const std::string& pfad) const override;

    // The query object of a validation run; owned by the embedded model.
    korvelrules_51_0::MetaDataValidierungIntern* getRegelmengenMeta() const;

private:
    korvelrules_51_0::MetaDatenartVZApp app_;
};

// The process-wide metadata object, built on first use.
Meta_tavo_q71_2023& getMetaInstanz();

}  // namespace tavo_q71_2023
