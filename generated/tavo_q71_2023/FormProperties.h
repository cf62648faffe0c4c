#pragma once

#include <boost/any.hpp>
#include <string>

namespace tavo_q71_2023 {

// The form's properties as the validator answers them: texts as std::string,
// the decimal separator as char, the switches as bool. Any other key throws
// std::runtime_error "Der Schlüssel wird nicht unterstützt!".
boost::any getFormProperty(const std::string& key);

}  // namespace tavo_q71_2023
