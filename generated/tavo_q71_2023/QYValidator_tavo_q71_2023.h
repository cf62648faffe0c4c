#pragma once

#include <memory>
#include <mutex>
#include <string>

#include <boost/any.hpp>

#include "korvelrules/engine/IQYValidator.h"

// The two validator exports keep the platform's decorated names of functions in the
// namespace tavo_q71_2023; only they leave the plug-in besides its entry points.
#define Q71_VALIDATOR_EXPORT __attribute__((visibility("default")))

namespace korvelrules_51_0 {
class MetaDataValidierungIntern;
}

namespace tavo_q71_2023 {

class Meta_tavo_q71_2023;
class R_tavo_q71_2023;

// The validator of the annual VAT return 2023: runs the form's formal check and rules,
// hands out its metadata and answers the form's properties. Inert until the first
// checkAll or getMeta, which build its rule set once (thread-safe).
class QYValidator_tavo_q71_2023 : public korvelrules_51_0::IQYValidator {
public:
    QYValidator_tavo_q71_2023();
    ~QYValidator_tavo_q71_2023() override;

    QYValidator_tavo_q71_2023(const QYValidator_tavo_q71_2023&) = delete;
    QYValidator_tavo_q71_2023& operator=(const QYValidator_tavo_q71_2023&) = delete;

    // Failures are logged at error level (when the logger has it on) and thrown on.
    void checkAll(korvelrules_51_0::IDaten* daten, const korvelrules_51_0::ApplikationsBedingungen& bedingungen,
                  korvelrules_51_0::IErgebnis* ergebnis, const korvelrules_51_0::ValidierungsModus* modus,
                  korvelrules_51_0::ILogger* logger) const override;
    // The process-wide metadata of the form, shared by every validator.
    const korvelrules_51_0::IMetaDatenartVZApp* getMeta() const override;
    // The form's properties (getFormProperty); needs no metadata.
    boost::any getProperty(const std::string& key) const override;

private:
    void initialisiere() const;

    mutable std::once_flag einmal_;
    mutable Meta_tavo_q71_2023* meta_ = nullptr;
    mutable korvelrules_51_0::MetaDataValidierungIntern* metaIntern_ = nullptr;
    mutable std::unique_ptr<R_tavo_q71_2023> regeln_;
};

// A new validator that the caller owns and releases with ReleaseQYValidator_tavo_q71_2023.
Q71_VALIDATOR_EXPORT const QYValidator_tavo_q71_2023* ErzeugeQYValidator_tavo_q71_2023();
// Deletes a validator of ErzeugeQYValidator_tavo_q71_2023; null is ignored.
Q71_VALIDATOR_EXPORT void ReleaseQYValidator_tavo_q71_2023(const QYValidator_tavo_q71_2023* validator);

}  // namespace tavo_q71_2023
