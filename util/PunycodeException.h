#pragma once

#include <stdexcept>
#include <string>

namespace tavo::util::utf8str {

/// A label that cannot be converted to or from its Punycode form.
class PunycodeException : public std::runtime_error
{
public:
    explicit PunycodeException(const std::string& message);
    ~PunycodeException() override;
};

} // namespace tavo::util::utf8str
