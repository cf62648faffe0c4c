/*
 * Implements an exception that passes its message on to std::runtime_error unchanged.
 */
#include "util/PunycodeException.h"

namespace tavo::util::utf8str {

PunycodeException::PunycodeException(const std::string& message) : std::runtime_error(message) {}

PunycodeException::~PunycodeException() = default;

} // namespace tavo::util::utf8str
