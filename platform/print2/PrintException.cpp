/*
 * Carries a message with the source file and line of the throw, and formats all three for the log.
 * The two derived exceptions add no state: they differ by type alone, so a handler can tell them
 * apart.
 */
#include "platform/print2/PrintException.h"

namespace tavo::print2 {

PrintException::PrintException(const std::string& message, const std::string& sourceFile, int line)
    : message_(message), sourceFile_(sourceFile), line_(line)
{
}

PrintException::PrintException(const PrintException&) = default;
PrintException& PrintException::operator=(const PrintException&) = default;
PrintException::~PrintException() = default;

const char* PrintException::what() const noexcept
{
    // Points into message_, so the pointer is valid while this exception lives and until
    // initMessage() changes the text.
    return message_.c_str();
}

const std::string& PrintException::getMessage() const
{
    return message_;
}

std::string PrintException::getExceptionStack() const
{
    return message_ + " (" + sourceFile_ + ":" + std::to_string(line_) + ")";
}

void PrintException::initMessage(const std::string& message)
{
    // The file and line of the throw stay as they were.
    message_ = message;
}

IllegalStateException::IllegalStateException(const std::string& message, const std::string& sourceFile, int line)
    : PrintException(message, sourceFile, line)
{
}
IllegalStateException::IllegalStateException(const IllegalStateException&) = default;
IllegalStateException::~IllegalStateException() = default;

AbortPrintException::AbortPrintException(const std::string& message, const std::string& sourceFile, int line)
    : PrintException(message, sourceFile, line)
{
}
AbortPrintException::AbortPrintException(const AbortPrintException&) = default;
AbortPrintException::~AbortPrintException() = default;

}  // namespace tavo::print2
