#pragma once

#include <boost/any.hpp>
#include <string>

#include "korvelrules/engine/IQYValidator.h"

namespace tavo_q71_2023 {

// The validator of the annual VAT return 2023: runs the form's rules, hands
// out its metadata and answers the form's properties.
class QYValidator_tavo_q71_2023 : public korvelrules_51_0::IQYValidator {
public:
    QYValidator_tavo_q71_2023();
    ~QYValidator_tavo_q71_2023() override;

    QYValidator_tavo_q71_2023(const QYValidator_tavo_q71_2023&) = delete;
    QYValidator_tavo_q71_2023& operator=(const QYValidator_tavo_q71_2023&) = delete;

    // Not yet able to run: throws korvelrules_51_0::ValidatorException.
    void checkAll(korvelrules_51_0::IDaten* daten, const korvelrules_51_0::ApplikationsBedingungen& bedingungen,
                  korvelrules_51_0::IErgebnis* ergebnis, const korvelrules_51_0::ValidierungsModus* modus,
                  korvelrules_51_0::ILogger* logger) const override;
    // Null until the form's metadata are built in.
    const korvelrules_51_0::IMetaDatenartVZApp* getMeta() const override;
    // The form's properties (getFormProperty); needs no metadata.
    boost::any getProperty(const std::string& key) const override;
};

}  // namespace tavo_q71_2023
