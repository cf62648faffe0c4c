#pragma once

#include <exception>
#include <string>

#include "platform/print2/Print2Export.h"

namespace tavo::print2 {

// The print engine's exception: a message with the source file and line of
// the throw. The engine catches it, logs all three and ends the run.
class PRINT2_EXPORT PrintException : public std::exception {
public:
    PrintException(const std::string& message, const std::string& sourceFile, int line);
    PrintException(const PrintException&);
    PrintException& operator=(const PrintException&);
    ~PrintException() override;

    const char* what() const noexcept override;
    virtual const std::string& getMessage() const;
    // Message, file and line in one text, as the engine logs them.
    virtual std::string getExceptionStack() const;
    virtual void initMessage(const std::string& message);

    const std::string& getSourceFile() const { return sourceFile_; }
    int getLine() const { return line_; }

private:
    std::string message_;
    std::string sourceFile_;
    int line_;
};

// An impossible state, such as a data field of an unexpected type.
class PRINT2_EXPORT IllegalStateException : public PrintException {
public:
    IllegalStateException(const std::string& message, const std::string& sourceFile, int line);
    IllegalStateException(const IllegalStateException&);
    ~IllegalStateException() override;
};

// Ends the print run.
class PRINT2_EXPORT AbortPrintException : public PrintException {
public:
    AbortPrintException(const std::string& message, const std::string& sourceFile, int line);
    AbortPrintException(const AbortPrintException&);
    ~AbortPrintException() override;
};

}  // namespace tavo::print2
