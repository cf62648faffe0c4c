#pragma once
// What the fuzz targets share: the parser set-up, a reader of the fuzzer's bytes and a check that
// reports a broken property as a finding.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <xercesc/util/PlatformUtils.hpp>

#include "platform/xerces/XercesAlias.h"

namespace q71fuzz {

/// The parser is initialised once per process, as the host does before it calls the plug-in.
inline void initialiseXerces()
{
    static const bool done = [] {
        tavoxerces::XMLPlatformUtils::Initialize();
        return true;
    }();
    (void)done;
}

/// Reads the fuzzer's bytes front to back: single bytes as choices, then texts.
class Input
{
public:
    Input(const std::uint8_t* data, std::size_t size) : data_(reinterpret_cast<const char*>(data)), size_(size) {}

    /// The next byte, 0 when none is left.
    unsigned byte() { return at_ < size_ ? static_cast<unsigned char>(data_[at_++]) : 0u; }
    /// The bytes up to the next NUL (which is consumed) or the end.
    std::string text()
    {
        std::size_t end = at_;
        while (end < size_ && data_[end] != '\0') {
            ++end;
        }
        std::string piece(data_ + at_, end - at_);
        at_ = end < size_ ? end + 1 : end;
        return piece;
    }
    /// Everything not read yet.
    std::string rest()
    {
        std::string piece(data_ + at_, size_ - at_);
        at_ = size_;
        return piece;
    }

private:
    const char* data_;
    std::size_t size_;
    std::size_t at_ = 0;
};

} // namespace q71fuzz

/// Defines the fuzzer's start-up hook of a target that parses XML.
#define Q71_FUZZ_INITIALISE_XERCES()                                                                      \
    extern "C" int LLVMFuzzerInitialize(int*, char***)                                                    \
    {                                                                                                     \
        q71fuzz::initialiseXerces();                                                                      \
        return 0;                                                                                         \
    }

/// A broken property is a finding: the fuzzer stops and keeps the input.
#define Q71_FUZZ_CHECK(condition)                                                                         \
    do {                                                                                                  \
        if (!(condition)) {                                                                               \
            std::fprintf(stderr, "property broken: %s (%s:%d)\n", #condition, __FILE__, __LINE__);       \
            std::abort();                                                                                 \
        }                                                                                                 \
    } while (false)
