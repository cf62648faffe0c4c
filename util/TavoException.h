#pragma once

#include <exception>
#include <string>

namespace tavo::exception {

/// Failure carrying a result code of the host's code space beside its message.
class TavoException : public std::exception
{
public:
    /// The host's general failure, used when a thrower names no code.
    static constexpr int kDefaultCode = 610001001;

    TavoException(int code, const std::string& message);
    explicit TavoException(const std::string& message);
    /// A null pointer gives an empty message.
    explicit TavoException(const char* message);
    TavoException(int code, const char* message);
    TavoException(const TavoException&) = default;
    TavoException& operator=(const TavoException&) = default;
    ~TavoException() override;

    const char* what() const noexcept override;
    int getCode() const noexcept { return code_; }
    const std::string& getMessage() const noexcept { return message_; }

private:
    int code_;
    std::string message_;
};

} // namespace tavo::exception
