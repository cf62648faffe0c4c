/*
 * Chooses the form's rules by kind and runs them in a fixed order. pruefeRegeln starts the
 * whole-form lists directly and the entity lists through iteriereEntitaet, which first checks that
 * the entity is present. Each list method hands one or two rule tables to fuehreAus, which calls
 * the rule methods one after the other. The controller is passed through all these steps, and the
 * index vector tells a rule which occurrence it is working on.
 */
#include "generated/tavo_q71_2023/R_tavo_q71_2023.h"

#include <locale>
#include <sstream>
#include <stdexcept>

#include <boost/any.hpp>

#include "korvelrules/engine/ValidierungsModus.h"
#include "korvelrules/runtime/IMetaDatenartVZApp.h"

namespace tavo_q71_2023 {

using namespace korvelrules_51_0;

namespace {

// The classic locale keeps the digits ungrouped, so 1234 becomes "1234" whatever global locale the
// host has set.
std::string dezimal(int wert)
{
    std::ostringstream out;
    out.imbue(std::locale::classic());
    out << wert;
    return out.str();
}

}  // namespace

// Stores the pointer without taking ownership, so the metadata must outlive the rule set.
R_tavo_q71_2023::R_tavo_q71_2023(const IMetaDatenartVZApp* meta) : meta_(meta) {}

R_tavo_q71_2023::~R_tavo_q71_2023() = default;

// Does nothing: pruefeRegeln receives the controller itself and does not depend on this call.
void R_tavo_q71_2023::init(RuntimeController*) {}

void R_tavo_q71_2023::pruefeRegeln(RuntimeController* ctx, const ValidierungsModus* modus)
{
    // Whole-form rules get the index 0, while entity rules get occurrence numbers from 1. The
    // vector must not be empty, because fuehreAus reads its first element for the timing line.
    const std::vector<int> gesamt{0};
    switch (modus->regelart) {
    case ValidierungsModus::kFehlerregeln:
        regelliste_Gesamt_Fehler(ctx, gesamt);
        iteriereEntitaet_USt2A_Fehler(ctx);
        iteriereEntitaet_UN_Fehler(ctx);
        iteriereEntitaet_FV_Fehler(ctx);
        iteriereEntitaet_Vorsatz_Fehler(ctx);
        return;
    case ValidierungsModus::kHinweisregeln:
        regelliste_Gesamt_Hinweise(ctx, gesamt);
        iteriereEntitaet_USt2A_Hinweise(ctx);
        iteriereEntitaet_UN_Hinweise(ctx);
        return;
    case ValidierungsModus::kKeineRegeln:
        return;
    // Errors and hints alternate by entity here: whole-form errors, whole-form hints, USt2A
    // errors, USt2A hints and so on. The order therefore differs from an error run followed by a
    // hint run.
    case ValidierungsModus::kAlleRegeln:
        regelliste_Gesamt_Alle(ctx, gesamt);
        iteriereEntitaet_USt2A_Alle(ctx);
        iteriereEntitaet_UN_Alle(ctx);
        iteriereEntitaet_FV_Alle(ctx);
        iteriereEntitaet_Vorsatz_Alle(ctx);
        return;
    default:
        // A kind of 7, for example, gives "Regelart 7 wird nicht unterstuetzt."
        throw std::runtime_error("Regelart " + dezimal(modus->regelart) + " wird nicht unterstuetzt.");
    }
}

void R_tavo_q71_2023::fuehreAus(RuntimeController* ctx, const Regel* regeln, const std::vector<int>& indexVektor)
{
    ValidationLogger* logger = ctx->getLogger();
    // The null method is the only end mark, so a table without it would be read past its end.
    // Nothing is caught here: an exception from a rule skips the rest of the run.
    for (const Regel* regel = regeln; regel->methode != nullptr; ++regel) {
        // Without tracing no clock is read and no timing line is built.
        if (!logger->isTraceEnabled()) {
            (this->*regel->methode)(ctx, indexVektor);
            continue;
        }
        // Taken directly before the call so that the time covers this rule alone.
        const ValidationLogger::Zeitpunkt start = ctx->getStartzeit();
        (this->*regel->methode)(ctx, indexVektor);
        // The first index tells the lines apart: 0 for a whole-form rule, 1 for a rule of an
        // entity. A rule that throws leaves no timing line.
        ctx->logLaufzeit(regel->name, indexVektor.front(), start);
    }
}

void R_tavo_q71_2023::iteriereEntitaet(RuntimeController* ctx, const char* entitaet, Liste liste)
{
    // Only WAHR ends the method; any other answer goes on to the count. The count is requested
    // without naming the entity, so keep this query, which does name it, ahead of it.
    if (ctx->isContainerNichtVorhanden(entitaet, 0, 0) == WAHR) {
        return;
    }
    // Every entity of this form occurs once: at most the first occurrence runs.
    int n = ctx->getMaxWiederholung(0);
    // A count of 3 is cut to 1, while 0 stays 0 and the loop does not run.
    if (n >= 1) {
        n = 1;
    }
    // Numbering starts at 1, since index 0 was used above to ask about the entity as a whole. With
    // n = 1 the list runs once and receives the vector {1}.
    for (int i = 1; i <= n; ++i) {
        if (ctx->isContainerNichtVorhanden(entitaet, i, 0) != WAHR) {
            (this->*liste)(ctx, std::vector<int>{i});
        }
    }
}

// The list of all rules of an entity is its error list followed by its hint list.
void R_tavo_q71_2023::regelliste_Gesamt_Fehler(RuntimeController* ctx, const std::vector<int>& v)
{
    fuehreAus(ctx, kRegeln_Gesamt_Fehler, v);
}
void R_tavo_q71_2023::regelliste_Gesamt_Hinweise(RuntimeController* ctx, const std::vector<int>& v)
{
    fuehreAus(ctx, kRegeln_Gesamt_Hinweise, v);
}
// Both tables get the same index vector. An exception in an error rule keeps the hint rules from
// starting.
void R_tavo_q71_2023::regelliste_Gesamt_Alle(RuntimeController* ctx, const std::vector<int>& v)
{
    fuehreAus(ctx, kRegeln_Gesamt_Fehler, v);
    fuehreAus(ctx, kRegeln_Gesamt_Hinweise, v);
}
// The entity lists share the signature of Liste, so iteriereEntitaet can take them as member
// pointers; v then holds the occurrence number.
void R_tavo_q71_2023::regelliste_USt2A_Fehler(RuntimeController* ctx, const std::vector<int>& v)
{
    fuehreAus(ctx, kRegeln_USt2A_Fehler, v);
}
void R_tavo_q71_2023::regelliste_USt2A_Hinweise(RuntimeController* ctx, const std::vector<int>& v)
{
    fuehreAus(ctx, kRegeln_USt2A_Hinweise, v);
}
void R_tavo_q71_2023::regelliste_USt2A_Alle(RuntimeController* ctx, const std::vector<int>& v)
{
    fuehreAus(ctx, kRegeln_USt2A_Fehler, v);
    fuehreAus(ctx, kRegeln_USt2A_Hinweise, v);
}
void R_tavo_q71_2023::regelliste_UN_Fehler(RuntimeController* ctx, const std::vector<int>& v)
{
    fuehreAus(ctx, kRegeln_UN_Fehler, v);
}
void R_tavo_q71_2023::regelliste_UN_Hinweise(RuntimeController* ctx, const std::vector<int>& v)
{
    fuehreAus(ctx, kRegeln_UN_Hinweise, v);
}
void R_tavo_q71_2023::regelliste_UN_Alle(RuntimeController* ctx, const std::vector<int>& v)
{
    fuehreAus(ctx, kRegeln_UN_Fehler, v);
    fuehreAus(ctx, kRegeln_UN_Hinweise, v);
}
void R_tavo_q71_2023::regelliste_FV_Fehler(RuntimeController* ctx, const std::vector<int>& v)
{
    fuehreAus(ctx, kRegeln_FV_Fehler, v);
}
void R_tavo_q71_2023::regelliste_FV_Alle(RuntimeController* ctx, const std::vector<int>& v)
{
    fuehreAus(ctx, kRegeln_FV_Fehler, v);
    fuehreAus(ctx, kRegeln_FV_Hinweise, v);
}
void R_tavo_q71_2023::regelliste_Vorsatz_Fehler(RuntimeController* ctx, const std::vector<int>& v)
{
    fuehreAus(ctx, kRegeln_Vorsatz_Fehler, v);
}
void R_tavo_q71_2023::regelliste_Vorsatz_Alle(RuntimeController* ctx, const std::vector<int>& v)
{
    fuehreAus(ctx, kRegeln_Vorsatz_Fehler, v);
    fuehreAus(ctx, kRegeln_Vorsatz_Hinweise, v);
}

// These wrappers tie an entity's container name to its list. The name is looked up as text at run
// time, so a misspelling would not be noticed by the compiler.
void R_tavo_q71_2023::iteriereEntitaet_USt2A_Fehler(RuntimeController* ctx)
{
    iteriereEntitaet(ctx, "USt2A", &R_tavo_q71_2023::regelliste_USt2A_Fehler);
}
void R_tavo_q71_2023::iteriereEntitaet_USt2A_Hinweise(RuntimeController* ctx)
{
    iteriereEntitaet(ctx, "USt2A", &R_tavo_q71_2023::regelliste_USt2A_Hinweise);
}
void R_tavo_q71_2023::iteriereEntitaet_USt2A_Alle(RuntimeController* ctx)
{
    iteriereEntitaet(ctx, "USt2A", &R_tavo_q71_2023::regelliste_USt2A_Alle);
}
void R_tavo_q71_2023::iteriereEntitaet_UN_Fehler(RuntimeController* ctx)
{
    iteriereEntitaet(ctx, "UN", &R_tavo_q71_2023::regelliste_UN_Fehler);
}
void R_tavo_q71_2023::iteriereEntitaet_UN_Hinweise(RuntimeController* ctx)
{
    iteriereEntitaet(ctx, "UN", &R_tavo_q71_2023::regelliste_UN_Hinweise);
}
void R_tavo_q71_2023::iteriereEntitaet_UN_Alle(RuntimeController* ctx)
{
    iteriereEntitaet(ctx, "UN", &R_tavo_q71_2023::regelliste_UN_Alle);
}
void R_tavo_q71_2023::iteriereEntitaet_FV_Fehler(RuntimeController* ctx)
{
    iteriereEntitaet(ctx, "FV", &R_tavo_q71_2023::regelliste_FV_Fehler);
}
void R_tavo_q71_2023::iteriereEntitaet_FV_Alle(RuntimeController* ctx)
{
    iteriereEntitaet(ctx, "FV", &R_tavo_q71_2023::regelliste_FV_Alle);
}
void R_tavo_q71_2023::iteriereEntitaet_Vorsatz_Fehler(RuntimeController* ctx)
{
    iteriereEntitaet(ctx, "Vorsatz", &R_tavo_q71_2023::regelliste_Vorsatz_Fehler);
}
void R_tavo_q71_2023::iteriereEntitaet_Vorsatz_Alle(RuntimeController* ctx)
{
    iteriereEntitaet(ctx, "Vorsatz", &R_tavo_q71_2023::regelliste_Vorsatz_Alle);
}

std::string R_tavo_q71_2023::veranlagungszeitraum() const
{
    // The cast copies the value and needs a std::string in the metadata; a year stored as int
    // would throw boost::bad_any_cast.
    return boost::any_cast<std::string>(meta_->getWert("VZ"));
}

}  // namespace tavo_q71_2023
