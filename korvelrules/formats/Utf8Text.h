#pragma once

// UTF-8 helpers of the formats: values are byte strings holding UTF-8, lengths
// of text fields count code points.

#include <ostream>
#include <string>

namespace korvelrules_51_0 {

// Returned for every position that does not start a valid sequence.
inline constexpr int kKeinCodepoint = 0xFFFF;

// Decodes the code point at the byte position and moves the position past it.
// At or beyond the end the position becomes all bits set; an invalid sequence
// leaves the position where it was. Both answer kKeinCodepoint.
int nextUtf8CodePoint(unsigned& position, const std::string& text);

// Number of code points; a text that is not valid UTF-8 counts its bytes.
unsigned utf8Length(const std::string& text);

// The code points start to start + count - 1, or what the text has of them.
std::string utf8Substring(const std::string& text, unsigned start, unsigned count);

void appendUtf8CodePoint(std::ostream& out, unsigned codePoint);

} // namespace korvelrules_51_0
