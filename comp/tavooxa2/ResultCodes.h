#pragma once

namespace tavo::oxa2 {

// Result codes of the host's code space answered by the processing.
namespace code {
constexpr int kOk = 0;
constexpr int kUnerwarteterFehler = 610001001;
constexpr int kPlausibilisierungsfehler = 610001002;
constexpr int kNurHinweise = 610001003;
constexpr int kInkonsistenterZustand = 610001017;
constexpr int kTestdatumImEchtfall = 610001019;
constexpr int kValidatorFehler = 610001032;
constexpr int kTestdatumUngueltig = 610001861;
constexpr int kKeinOxaReader = 610301001;
constexpr int kXmlUnlesbar = 610301006;
constexpr int kMehrereNutzdaten = 610301109;
constexpr int kKeinDatenTeil = 610301252;
}  // namespace code

// True for success and for the two codes that report findings.
bool isResultOk(int code);

// Merges the code of the step that just ran into the code merged so far: a
// failure, once merged, stays; errors outrank hints, hints outrank success.
int mergeResultCodes(int previous, int next);

}  // namespace tavo::oxa2
