/*
 * Stores a result code and a message; the shorter constructors delegate to the one that sets both.
 */
#include "util/TavoException.h"

namespace tavo::exception {

namespace {
// Constructing a std::string from a null pointer is undefined, so null is caught here.
std::string textOrEmpty(const char* message)
{
    return message != nullptr ? std::string(message) : std::string();
}
} // namespace

TavoException::TavoException(int code, const std::string& message) : code_(code), message_(message) {}

TavoException::TavoException(const std::string& message) : TavoException(kDefaultCode, message) {}

TavoException::TavoException(const char* message) : TavoException(kDefaultCode, textOrEmpty(message)) {}

TavoException::TavoException(int code, const char* message) : TavoException(code, textOrEmpty(message)) {}

TavoException::~TavoException() = default;

const char* TavoException::what() const noexcept
{
    // The pointer is valid only while this exception exists and is not assigned to.
    return message_.c_str();
}

} // namespace tavo::exception
