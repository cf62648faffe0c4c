#include "generated/tavo_q71_2023/QYValidator_tavo_q71_2023.h"

#include "generated/tavo_q71_2023/FormProperties.h"
#include "korvelrules/engine/KorvelRulesException.h"

namespace tavo_q71_2023 {

QYValidator_tavo_q71_2023::QYValidator_tavo_q71_2023() = default;

QYValidator_tavo_q71_2023::~QYValidator_tavo_q71_2023() = default;

void QYValidator_tavo_q71_2023::checkAll(korvelrules_51_0::IDaten*, const korvelrules_51_0::ApplikationsBedingungen&,
                                         korvelrules_51_0::IErgebnis*, const korvelrules_51_0::ValidierungsModus*,
                                         korvelrules_51_0::ILogger*) const
{
    throw korvelrules_51_0::ValidatorException("tavo", "2023", "Q71",
                                               "Validator_tavo_q71_2023::checkAll(): die Regeln des Formulars "
                                               "sind in diesem Stand nicht enthalten");
}

const korvelrules_51_0::IMetaDatenartVZApp* QYValidator_tavo_q71_2023::getMeta() const
{
    return nullptr;
}

boost::any QYValidator_tavo_q71_2023::getProperty(const std::string& key) const
{
    return getFormProperty(key);
}

}  // namespace tavo_q71_2023
