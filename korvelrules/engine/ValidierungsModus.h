#pragma once
// Options of one validation run. The caller builds one with the defaults and sets the
// fields it needs directly.

#include <boost/date_time/posix_time/posix_time_types.hpp>

#include "korvelrules/engine/DarstellungsInformation.h"

namespace korvelrules_51_0 {

class IDefdatenSteuernummer;

class ValidierungsModus {
public:
    // Formal-check modes.
    static constexpr int kNurFormalePruefung = 0;
    static constexpr int kRegelnOhneFormaleFehler = 1;
    static constexpr int kRegelnImmer = 2;
    // Rule kinds ("Regelart").
    static constexpr int kFehlerregeln = 0;
    static constexpr int kHinweisregeln = 1;
    static constexpr int kKeineRegeln = 2;
    static constexpr int kAlleRegeln = 3;

    // Formal-check mode 2, all rules, no tax-office data, empty display options,
    // reference time now in German local time.
    ValidierungsModus();
    ValidierungsModus(const ValidierungsModus&) = default;
    ValidierungsModus& operator=(const ValidierungsModus&) = default;
    virtual ~ValidierungsModus();

    // Tax-office definition data of the federal states; not owned, must outlive the run; may be null.
    IDefdatenSteuernummer* defdatenSteuernummer = nullptr;
    DarstellungsInformation darstellungsInformation;
    // 0 formal check only; 1 rules only when the sink holds no more errors than the format
    // checks that ended with a warning; 2 rules always.
    int formalePruefungModus = kRegelnImmer;
    // 0 error rules, 1 hint rules, 2 none, 3 all.
    int regelart = kAlleRegeln;
    // The date and time the rules compare dates against.
    boost::posix_time::ptime bezugszeitpunkt;
};

} // namespace korvelrules_51_0
