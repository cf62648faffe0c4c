#pragma once

#include <string>

#include "platform/print2/BaseObject.h"
#include "platform/print2/FormatConditionalAssignmentPredicate.h"

namespace tavo::print2 {

// The engine's own conditions, created by name when the plug-in's factory
// does not know a condition class. Each honours "negiert"="ja" itself.
//   Bedingung_istWahr         always true
//   Bedingung_istGesetzt      the variable "varname" exists and is not empty
//   Bedingung_variablenWert   the variable "varname" equals "varstringwert"
//   Bedingung_einmaligWahr    true the first time in the area "sperrBereich"
//                             ("VATER": the enclosing level), remembered
//                             under "sperrVariable"
//   Bedingung_arithmetisch    "wert1" "operation" "wert2" as numbers after
//                             ${} references are resolved; operation one of
//                             groesser, kleiner, gleich, ungleich,
//                             groesserGleich, kleinerGleich
BaseIntrusivePtr<FormatConditionalAssignmentPredicate> createEngineCondition(const std::string& name);

// Resolves ${name} references of a text against the innermost local level
// (falling back to the global store). "\${" stands for a literal "${" that
// is resolved only when the page numbers are known. Values are resolved
// again, to a bounded depth; an unknown variable gives the empty text.
class FormatState;
std::string resolveVariables(const FormatState& state, const std::string& text);

}  // namespace tavo::print2
