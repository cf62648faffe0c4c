#include "platform/xerces/ParseMemory.h"

#include <new>

#include <xercesc/util/OutOfMemoryException.hpp>
#include <xercesc/util/PlatformUtils.hpp>

namespace tavo::xerces {

namespace {

// Every block starts with a header that names its size class, so that deallocate knows where it
// goes; 16 bytes keep the caller's part aligned as the heap's blocks are.
constexpr std::size_t kHeader = 16;
constexpr std::size_t kSmallest = 32;
constexpr std::size_t kLarge = ~std::size_t(0);
constexpr std::size_t kChunk = 64 * 1024;

} // namespace

ParseMemory::ParseMemory() = default;

ParseMemory::~ParseMemory() = default;

tavoxerces::MemoryManager* ParseMemory::getExceptionMemoryManager()
{
    return tavoxerces::XMLPlatformUtils::fgMemoryManager;
}

char* ParseMemory::fromChunk(std::size_t size)
{
    if (static_cast<std::size_t>(end_ - next_) < size) {
        chunks_.emplace_back(new char[kChunk]);
        next_ = chunks_.back().get();
        end_ = next_ + kChunk;
    }
    char* block = next_;
    next_ += size;
    return block;
}

void* ParseMemory::allocate(XMLSize_t size)
{
    try {
        std::size_t klass = 0;
        std::size_t blockSize = kSmallest;
        while (klass < kClasses && blockSize - kHeader < size) {
            ++klass;
            blockSize *= 2;
        }
        char* block = nullptr;
        if (klass == kClasses) {
            if (size > kLarge - kHeader) {
                throw std::bad_alloc();
            }
            block = static_cast<char*>(::operator new(size + kHeader));
            klass = kLarge;
        } else if (free_[klass] != nullptr) {
            block = reinterpret_cast<char*>(free_[klass]);
            free_[klass] = free_[klass]->next;
        } else {
            block = fromChunk(blockSize);
        }
        *reinterpret_cast<std::size_t*>(block) = klass;
        return block + kHeader;
    } catch (const std::bad_alloc&) {
        throw tavoxerces::OutOfMemoryException();
    }
}

void ParseMemory::deallocate(void* p)
{
    if (p == nullptr) {
        return;
    }
    char* block = static_cast<char*>(p) - kHeader;
    const std::size_t klass = *reinterpret_cast<const std::size_t*>(block);
    if (klass == kLarge) {
        ::operator delete(block);
        return;
    }
    auto* freed = reinterpret_cast<FreeBlock*>(block);
    freed->next = free_[klass];
    free_[klass] = freed;
}

} // namespace tavo::xerces
