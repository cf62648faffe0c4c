#pragma once

#include <map>
#include <string>

#include "comp/tavooxa2/print/Formatter.h"
#include "platform/print2/BaseObject.h"

namespace tavo::print2::businesslogic::formatter {

// The formatter of each field format name. Built once per process on first
// use and only read afterwards, so print runs on several threads share it;
// formatters are handed out by reference, which leaves their (plain)
// reference counts untouched.
class FormatterRegistry {
public:
    static const FormatterRegistry& getInstance();

    // An unknown name logs and answers the text formatter.
    const Formatter& getFormatter(const std::string& formatName) const;

private:
    FormatterRegistry();

    BaseIntrusivePtr<Formatter> default_;
    std::map<std::string, BaseIntrusivePtr<Formatter>> formatter_;
};

}  // namespace tavo::print2::businesslogic::formatter
