#pragma once

#include <string>

namespace tavo::print2 {

// UTF-8 into Windows-1252, the encoding of the PDF's base-14 fonts. A
// character that code page lacks, and every malformed byte sequence, becomes
// '?'; ersetzt tells whether that happened.
std::string utf8ToCp1252(const std::string& utf8, bool& ersetzt);

}  // namespace tavo::print2
