#pragma once
// The rule context of one validation run: the rule context plus the rule being evaluated
// and the reporting of its findings, with the message placeholders expanded.

#include <exception>
#include <string>

#include "korvelrules/engine/RtExternalIdentifier.h"
#include "korvelrules/engine/RtInternalIdentifier.h"
#include "korvelrules/runtime/RuntimeController.h"

namespace korvelrules_51_0 {

class CheckCommand;

class MainValidatorController : public RuntimeController {
public:
    // Nothing is owned.
    MainValidatorController(IErgebnis* ergebnis, CheckRunState* laufzustand, ValidationLogger* logger,
                            const ValidierungsModus* modus, IMetaDataValidierung* meta, CheckCommand* command);
    ~MainValidatorController() override;

    void regelNichtAusgewertet(const std::string& text) override;
    void setAktuelleRegel(const std::string& regelPfad, const int& regelTyp, int regelFlag) override;
    void setAktuelleRegel(const std::string&& regelPfad, const int& regelTyp, int regelFlag) = delete;
    void addMeldung(const std::string& feldName, const IterationState& state, const std::string& regelId,
                    const std::string& text) override;
    void addMeldung(const std::string& feldName, const IterationState& state, const std::string& regelId,
                    const Meldungstext& text) override;
    void addMeldung(const std::string& feldName, int feldNummer, const IterationState& state,
                    const std::string& regelId, const Meldungstext& text) override;
    void addAusnahmeMeldung(const std::string& feldName, const IterationState& state, const std::string& regelId,
                            const std::exception& e) override;

    // The text with every placeholder between '$' expanded for the state.
    std::string renderText(const IterationState& state, const std::string& text) const;
    // The same for a text cut into its pieces beforehand: the same result, or the same
    // exception.
    std::string renderText(const IterationState& state, const Meldungstext& text) const;
    // out is FALSCH when the named application condition holds for the occurrence, WAHR when
    // not. Throws ValidatorException when the condition is missing or fails.
    void pruefeApplikationsBedingung(ValidType& out, const std::string& name, const RtInternalIdentifier& id);

    const std::string& getRegelPfad() const { return *regelPfad_; }
    int getRegelTyp() const { return regelTyp_; }
    int getRegelFlag() const { return regelFlag_; }
    CheckCommand* getCommand() const { return command_; }

private:
    // Reports the rendered text of a finding of the current rule.
    // feldNummer is the field's number in the metadata tables, or -1 when not known.
    void melde(const std::string& feldName, int feldNummer, const IterationState& state,
               const std::string& regelId, const std::string& gerendert);
    // Appends the expansion of the text's pieces to out.
    void rendere(const IterationState& state, const Meldungstext& text, std::string& out) const;
    // Appends "$<printable path of the occurrence>$" to out.
    void feldstelle(const RtInternalIdentifier& id, std::string& out) const;
    std::string platzhalter(const IterationState& state, const std::string& roh) const;
    std::string indexPlatzhalter(const IterationState& state, const std::string& p) const;
    std::string feldPlatzhalter(const IterationState& state, const std::string& p) const;
    std::string indexFunktion(const IterationState& state, const std::string& p, const std::string& s) const;

    // The current rule's path, owned by the caller of setAktuelleRegel (see there).
    const std::string* regelPfad_;
    int regelFlag_;
    int regelTyp_;
    CheckCommand* command_;
    // The field of the finding being rendered, for placeholders that depend on it; null
    // outside a finding.
    const std::string* meldungsFeld_;
    // The rendered text of the finding being reported, kept to reuse its storage.
    std::string ausgefuellt_;
    // The occurrence of the finding being reported, kept to reuse its storage.
    RtInternalIdentifier meldungsKennung_;
    // Its external form, handed to the sinks (which copy what they keep), likewise reused.
    RtExternalIdentifier meldungsExtern_;
    // The external form of a field placeholder's occurrence, reused while rendering (a
    // controller serves one run on one thread).
    mutable RtExternalIdentifier platzhalterExtern_;
};

// Decimal text in the classic locale.
std::string intToString(int wert);

} // namespace korvelrules_51_0
