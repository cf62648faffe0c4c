#pragma once

#include <string>

namespace tavo::util {

/// Makes outside text safe to put into a log message: every log line must stay one line, so CR, LF,
/// TAB and the other ASCII control characters (DEL included) become visible escapes ("\r", "\n", "\t",
/// "\x01", "\x7f"), and so do the C1 control characters U+0080 to U+009F (U+0085 is a line break,
/// U+009B a terminal's CSI) and the line breaks U+2028 and U+2029 ("\u0085", "\u009b", ...).
/// Every other byte, UTF-8 sequences included, is copied unchanged.
std::string escapeControlChars(const std::string& text);

} // namespace tavo::util
