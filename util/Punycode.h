#pragma once

#include "util/PunycodeException.h"

#include <functional>
#include <string>

namespace tavo::util::utf8str {

/// The ACE prefix of internationalised domain labels.
inline const std::string kAcePrefix = "xn--";

/// The Punycode form (without prefix) of a UTF-8 label; throws PunycodeException.
std::string encodePunycode(const std::string& label);
/// The UTF-8 label of a Punycode text (without prefix). Code points outside the Basic Multilingual Plane
/// and surrogates cannot be written and throw PunycodeException, as do malformed texts.
std::string decodePunycode(const std::string& text);

/// The label when it is ASCII, else "xn--" + Punycode of the lower-cased label.
std::string encodeLabel(const std::string& label);
/// Decodes a label that begins with exactly "xn--"; other labels are returned unchanged.
std::string decodeLabel(const std::string& label);

/// Local part (through the last '@') unchanged, then every '.'-separated label of the domain mapped.
std::string mapEmailDomain(const std::string& address, const std::function<std::string(const std::string&)>& f);

/// false with an empty output when the address is not valid UTF-8 or a label cannot be encoded.
bool encodeEmailAddress(const std::string& address, std::string& output);
/// false with the address copied when a label cannot be decoded or the result is not valid UTF-8.
bool decodeEmailAddress(const std::string& address, std::string& output);

} // namespace tavo::util::utf8str
