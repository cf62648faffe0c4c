#pragma once

#include <cstddef>
#include <string>

namespace tavo::util {

/// Decodes standard Base64 with '=' padding; CR and LF are skipped wherever they stand. Throws
/// std::runtime_error for a length that is not a multiple of 4, a character outside the alphabet or
/// padding before the end.
std::string decodeBase64(const std::string& text);

/// Appends the decoded bytes of data[0, length) to out. Returns false (out unchanged) for a character
/// outside the alphabet or misplaced padding; throws std::runtime_error for a bad length. A null data
/// pointer appends nothing and returns true.
bool decodeBase64Into(const char* data, std::size_t length, std::string& out);

/// Decodes into a buffer of at least decodedSizeBase64(length) bytes and returns the byte count.
/// Throws std::runtime_error for null pointers, a bad length or characters that are not Base64.
std::size_t decodeBase64Buffer(unsigned char* out, const char* source, std::size_t length);

/// ((length + 3) / 4) * 3; throws std::runtime_error unless length is a multiple of 4.
std::size_t decodedSizeBase64(std::size_t length);

} // namespace tavo::util
