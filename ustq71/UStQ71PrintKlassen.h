#pragma once

#include <vector>

#include "comp/tavooxa2/PrintUtils.h"

namespace tavo::ustq71 {

// The print classes of the annual VAT return in the order they are
// registered with the print engine; classes not yet part of the library
// stand in the table without a maker.
const std::vector<oxa2::PrintKlasse>& getPrintKlassen();

}  // namespace tavo::ustq71
