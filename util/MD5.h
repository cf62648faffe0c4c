#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace tavo::digest {

/// Streaming MD5 (RFC 1321): feed any number of times, then ask for the digest.
class MD5
{
public:
    using Digest = std::array<std::uint8_t, 16>;

    MD5();
    virtual ~MD5();
    MD5(const MD5&) = default;
    MD5& operator=(const MD5&) = default;

    /// Feeds data[offset, offset + length).
    void update(const std::uint8_t* data, std::size_t offset, std::size_t length);
    void update(const std::string& bytes);
    /// The digest of everything fed so far; the object can go on being fed afterwards.
    Digest digest() const;

    /// Byte-wise three-way comparison of the two digests.
    int compare(const MD5& other) const;

private:
    void transform(const std::uint8_t block[64]);

    std::uint32_t count_[2];
    std::uint32_t state_[4];
    std::uint8_t buffer_[64];
};

bool operator==(const MD5& a, const MD5& b);
bool operator!=(const MD5& a, const MD5& b);
bool operator<(const MD5& a, const MD5& b);

} // namespace tavo::digest
