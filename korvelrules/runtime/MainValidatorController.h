#pragma once
// The rule context of one validation run: the rule being evaluated and the reporting of
// its findings.

#include <string>

#include "korvelrules/runtime/RuntimeController.h"

namespace korvelrules_51_0 {

class CheckCommand;

class MainValidatorController : public RuntimeController {
public:
    MainValidatorController(IErgebnis* ergebnis, CheckRunState* laufzustand, ValidationLogger* logger,
                            const ValidierungsModus* modus, IMetaDataValidierung* meta, CheckCommand* command);
    ~MainValidatorController() override;

    void regelNichtAusgewertet(const std::string& text) override;

    void setAktuelleRegel(const std::string& regelPfad, const int& regelTyp, int regelFlag);
    const std::string& getRegelPfad() const { return regelPfad_; }
    int getRegelTyp() const { return regelTyp_; }
    int getRegelFlag() const { return regelFlag_; }
    CheckCommand* getCommand() const { return command_; }

private:
    std::string regelPfad_;
    int regelFlag_ = 0;
    int regelTyp_ = 0;
    CheckCommand* command_;
};

} // namespace korvelrules_51_0
