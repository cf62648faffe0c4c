#pragma once

#include <string>
#include <vector>

#include "korvelrules/runtime/IValidatorIntern.h"
#include "korvelrules/runtime/RuntimeController.h"

namespace korvelrules_51_0 {
class IMetaDatenartVZApp;
class ValidierungsModus;
}  // namespace korvelrules_51_0

namespace tavo_q71_2023 {

// The form's rule set: one generated method per rule (R_tavo_q71_2023_Regeln.cpp), run
// by kind in the order of its rule lists, per entity of the declaration. Holds nothing
// between runs but the metadata it reads the assessment year from.
class R_tavo_q71_2023 : public korvelrules_51_0::IValidatorIntern {
public:
    explicit R_tavo_q71_2023(const korvelrules_51_0::IMetaDatenartVZApp* meta);
    ~R_tavo_q71_2023() override;
    R_tavo_q71_2023(const R_tavo_q71_2023&) = delete;
    R_tavo_q71_2023& operator=(const R_tavo_q71_2023&) = delete;

    void init(korvelrules_51_0::RuntimeController* ctx) override;
    // Runs the rules of the kind the run options select (0 errors, 1 hints, 2 none,
    // 3 all); any other kind throws std::runtime_error.
    void pruefeRegeln(korvelrules_51_0::RuntimeController* ctx, const korvelrules_51_0::ValidierungsModus* modus) override;

private:
    using Methode = void (R_tavo_q71_2023::*)(korvelrules_51_0::RuntimeController*, const std::vector<int>&);
    // One entry of a rule list; a list ends with a null method.
    struct Regel {
        Methode methode;
        const char* name;
    };
    using Liste = void (R_tavo_q71_2023::*)(korvelrules_51_0::RuntimeController*, const std::vector<int>&);

    void fuehreAus(korvelrules_51_0::RuntimeController* ctx, const Regel* regeln, const std::vector<int>& indexVektor);
    // Runs a list of the entity once when the declaration holds the entity.
    void iteriereEntitaet(korvelrules_51_0::RuntimeController* ctx, const char* entitaet, Liste liste);

    void regelliste_Gesamt_Fehler(korvelrules_51_0::RuntimeController* ctx, const std::vector<int>& indexVektor);
    void regelliste_Gesamt_Hinweise(korvelrules_51_0::RuntimeController* ctx, const std::vector<int>& indexVektor);
    void regelliste_Gesamt_Alle(korvelrules_51_0::RuntimeController* ctx, const std::vector<int>& indexVektor);
    void regelliste_USt2A_Fehler(korvelrules_51_0::RuntimeController* ctx, const std::vector<int>& indexVektor);
    void regelliste_USt2A_Hinweise(korvelrules_51_0::RuntimeController* ctx, const std::vector<int>& indexVektor);
    void regelliste_USt2A_Alle(korvelrules_51_0::RuntimeController* ctx, const std::vector<int>& indexVektor);
    void regelliste_UN_Fehler(korvelrules_51_0::RuntimeController* ctx, const std::vector<int>& indexVektor);
    void regelliste_UN_Hinweise(korvelrules_51_0::RuntimeController* ctx, const std::vector<int>& indexVektor);
    void regelliste_UN_Alle(korvelrules_51_0::RuntimeController* ctx, const std::vector<int>& indexVektor);
    void regelliste_FV_Fehler(korvelrules_51_0::RuntimeController* ctx, const std::vector<int>& indexVektor);
    void regelliste_FV_Alle(korvelrules_51_0::RuntimeController* ctx, const std::vector<int>& indexVektor);
    void regelliste_Vorsatz_Fehler(korvelrules_51_0::RuntimeController* ctx, const std::vector<int>& indexVektor);
    void regelliste_Vorsatz_Alle(korvelrules_51_0::RuntimeController* ctx, const std::vector<int>& indexVektor);

    void iteriereEntitaet_USt2A_Fehler(korvelrules_51_0::RuntimeController* ctx);
    void iteriereEntitaet_USt2A_Hinweise(korvelrules_51_0::RuntimeController* ctx);
    void iteriereEntitaet_USt2A_Alle(korvelrules_51_0::RuntimeController* ctx);
    void iteriereEntitaet_UN_Fehler(korvelrules_51_0::RuntimeController* ctx);
    void iteriereEntitaet_UN_Hinweise(korvelrules_51_0::RuntimeController* ctx);
    void iteriereEntitaet_UN_Alle(korvelrules_51_0::RuntimeController* ctx);
    void iteriereEntitaet_FV_Fehler(korvelrules_51_0::RuntimeController* ctx);
    void iteriereEntitaet_FV_Alle(korvelrules_51_0::RuntimeController* ctx);
    void iteriereEntitaet_Vorsatz_Fehler(korvelrules_51_0::RuntimeController* ctx);
    void iteriereEntitaet_Vorsatz_Alle(korvelrules_51_0::RuntimeController* ctx);

    // The metadata value "VZ", the assessment year, as decimal text.
    std::string veranlagungszeitraum() const;

#include "generated/tavo_q71_2023/R_tavo_q71_2023_Listen.inc"
#include "generated/tavo_q71_2023/R_tavo_q71_2023_Methoden.inc"

    const korvelrules_51_0::IMetaDatenartVZApp* meta_;
};

}  // namespace tavo_q71_2023
