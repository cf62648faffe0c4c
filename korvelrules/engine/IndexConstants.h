#pragma once
// Special values inside index vectors and USB numbers. Positive values are repetition
// numbers counted from 1.

namespace korvelrules_51_0 {

// In a field reference: the current index of the iteration at this level ("e" in reference texts).
inline constexpr int kIndexAktuell = -1;
// USB number of an occurrence without USB level.
inline constexpr int kKeineUsb = -2;
// This level is given by the identifier's semantic index and still has to be looked up.
inline constexpr int kIndexSemantischOffen = -4;
// The semantic index matches no repetition of the group.
inline constexpr int kIndexSemantischNichtGefunden = -5;
// In a field reference: this level comes from the reference's semantic index template.
inline constexpr int kIndexSemantischerPlatzhalter = -6;

} // namespace korvelrules_51_0
