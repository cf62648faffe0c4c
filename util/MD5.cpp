/*
 * Computes MD5 digests over input that arrives in pieces. update counts the bits, collects bytes
 * in buffer_ and passes each full 64-byte block to transform, which mixes it into state_. digest
 * pads and finishes a copy, so the running object stays open for more input. The comparisons work
 * on finished digests and compute both anew on each call.
 */
#include "util/MD5.h"

#include <cstring>

namespace tavo::digest {

namespace {

constexpr std::uint32_t kShift[64] = {7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22,
                                      5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20,
                                      4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23,
                                      6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21};

// floor(abs(sin(i + 1)) * 2^32), the table T of RFC 1321.
constexpr std::uint32_t kSine[64] = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
    0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
    0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
    0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
    0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391};

std::uint32_t rotateLeft(std::uint32_t x, std::uint32_t n)
{
    // n comes from kShift and lies between 4 and 23, so neither shift reaches the word width of
    // 32, which would be undefined.
    return (x << n) | (x >> (32 - n));
}

} // namespace

MD5::MD5() : count_{0, 0}, state_{0x67452301, 0xefcdab89, 0x98badcfe, 0x10325476}, buffer_{} {}

MD5::~MD5() = default;

void MD5::transform(const std::uint8_t block[64])
{
    std::uint32_t x[16];
    for (int i = 0; i < 16; ++i) {
        // The words are put together low byte first by shifting, so the result does not depend on
        // the byte order of the machine.
        x[i] = static_cast<std::uint32_t>(block[4 * i]) | (static_cast<std::uint32_t>(block[4 * i + 1]) << 8)
               | (static_cast<std::uint32_t>(block[4 * i + 2]) << 16)
               | (static_cast<std::uint32_t>(block[4 * i + 3]) << 24);
    }
    std::uint32_t a = state_[0], b = state_[1], c = state_[2], d = state_[3];
    // Each group of 16 steps has its own mixing function f and its own order g of reading the
    // words. Steps 16, 17 and 18, for example, read words 1, 6 and 11.
    for (std::uint32_t i = 0; i < 64; ++i) {
        std::uint32_t f = 0;
        std::uint32_t g = 0;
        if (i < 16) {
            f = (b & c) | (~b & d);
            g = i;
        } else if (i < 32) {
            f = (d & b) | (~d & c);
            g = (5 * i + 1) % 16;
        } else if (i < 48) {
            f = b ^ c ^ d;
            g = (3 * i + 5) % 16;
        } else {
            f = c ^ (b | ~d);
            g = (7 * i) % 16;
        }
        const std::uint32_t next = d;
        d = c;
        c = b;
        b = b + rotateLeft(a + f + kSine[i] + x[g], kShift[i]);
        a = next;
    }
    state_[0] += a;
    state_[1] += b;
    state_[2] += c;
    state_[3] += d;
}

void MD5::update(const std::uint8_t* data, std::size_t offset, std::size_t length)
{
    if (data == nullptr || length == 0) {
        return;
    }
    data += offset;
    // count_ holds bits: after 70 bytes it is 560, 560 >> 3 is 70, and the low six bits give 6,
    // the fill level of buffer_.
    std::size_t index = (count_[0] >> 3) & 0x3F;
    // Both halves are joined for the addition so that a carry out of the low word reaches the high
    // one.
    const std::uint64_t bits = (static_cast<std::uint64_t>(count_[1]) << 32 | count_[0])
                               + (static_cast<std::uint64_t>(length) << 3);
    count_[0] = static_cast<std::uint32_t>(bits);
    count_[1] = static_cast<std::uint32_t>(bits >> 32);
    std::size_t i = 0;
    const std::size_t room = 64 - index;
    // With 60 bytes buffered and 70 new ones, room is 4: these complete the buffer, the next 64
    // are transformed straight from data, and the last 2 start the new buffer.
    if (length >= room) {
        std::memcpy(buffer_ + index, data, room);
        transform(buffer_);
        for (i = room; i + 63 < length; i += 64) {
            transform(data + i);
        }
        index = 0;
    }
    std::memcpy(buffer_ + index, data + i, length - i);
}

void MD5::update(const std::string& bytes)
{
    update(reinterpret_cast<const std::uint8_t*>(bytes.data()), 0, bytes.size());
}

MD5::Digest MD5::digest() const
{
    MD5 copy(*this);
    std::uint8_t length[8];
    for (int i = 0; i < 4; ++i) {
        // The length is read from this object, because padding the copy raises the copy's own
        // count.
        length[i] = static_cast<std::uint8_t>(count_[0] >> (8 * i));
        length[i + 4] = static_cast<std::uint8_t>(count_[1] >> (8 * i));
    }
    const std::size_t index = (count_[0] >> 3) & 0x3F;
    // Padding fills up to byte 56 of a block, leaving 8 for the length. Index 3 gives 53; index 60
    // has too little room and gives 60, ending in a second block. The range is 1 to 64, so
    // padding[] suffices.
    const std::size_t padLength = index < 56 ? 56 - index : 120 - index;
    std::uint8_t padding[64] = {0x80};
    copy.update(padding, 0, padLength);
    copy.update(length, 0, 8);
    Digest out{};
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            out[4 * i + j] = static_cast<std::uint8_t>(copy.state_[i] >> (8 * j));
        }
    }
    return out;
}

int MD5::compare(const MD5& other) const
{
    const Digest a = digest();
    const Digest b = other.digest();
    const int r = std::memcmp(a.data(), b.data(), a.size());
    return r < 0 ? -1 : (r > 0 ? 1 : 0);
}

bool operator==(const MD5& a, const MD5& b) { return a.compare(b) == 0; }
bool operator!=(const MD5& a, const MD5& b) { return a.compare(b) != 0; }
bool operator<(const MD5& a, const MD5& b) { return a.compare(b) < 0; }

} // namespace tavo::digest
