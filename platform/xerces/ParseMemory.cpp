#include "platform/xerces/ParseMemory.h"

#include <new>

#include <xercesc/util/OutOfMemoryException.hpp>
#include <xercesc/util/PlatformUtils.hpp>

namespace tavo::xerces {

namespace {

// Every block starts with a header that names its size class, so that deallocate knows where it
// goes, and for a large block its capacity; 16 bytes keep the caller's part aligned as the heap's
// blocks are. A large block has its links in the list of live large blocks before that header.
constexpr std::size_t kHeader = 16;
constexpr std::size_t kSmallest = 32;
constexpr std::size_t kLarge = ~std::size_t(0);
constexpr std::size_t kChunk = 64 * 1024;

struct Header
{
    std::size_t klass;
    std::size_t capacity;
};
static_assert(sizeof(Header) == kHeader);

// Trivially destructible, so it can still be read while thread-local objects are destroyed.
thread_local bool tReserveGone = false;

// The memory a thread keeps between its parsers. A parser's reader alone takes some 160 KB and its
// tables a few chunks; handed back to the heap at the end of every parse, they leave the top of
// the heap free beyond the heap's trim threshold, so each parse returns the pages to the system
// and the next one faults them in again, which costs more time than the parse itself. Kept here,
// the next parser on the thread takes them over. Bounded, so that a thread never keeps more than
// about one parser's memory.
class Reserve
{
public:
    Reserve() = default;
    Reserve(const Reserve&) = delete;
    Reserve& operator=(const Reserve&) = delete;
    ~Reserve()
    {
        for (const Large& block : large_) {
            ::operator delete(block.block);
        }
        tReserveGone = true;
    }

    // The reserve of the calling thread; null while the thread ends after it was torn down.
    static Reserve* ofThread()
    {
        if (tReserveGone) {
            return nullptr;
        }
        thread_local Reserve reserve;
        return &reserve;
    }

    std::unique_ptr<char[]> takeChunk()
    {
        if (chunks_.empty()) {
            return nullptr;
        }
        std::unique_ptr<char[]> chunk = std::move(chunks_.back());
        chunks_.pop_back();
        bytes_ -= kChunk;
        return chunk;
    }

    // Keeps the chunk when there is room; otherwise leaves it with the caller.
    bool keepChunk(std::unique_ptr<char[]>& chunk) noexcept
    {
        if (bytes_ + kChunk > kLimit || chunks_.size() == chunks_.capacity()) {
            return false;
        }
        chunks_.push_back(std::move(chunk)); // within the reserved capacity: cannot throw
        bytes_ += kChunk;
        return true;
    }

    // A kept large block of at least the given size, but not one so large that most of it would
    // lie idle; null when there is none.
    char* takeLarge(std::size_t size)
    {
        for (std::size_t k = large_.size(); k-- > 0;) {
            const Large block = large_[k];
            if (block.capacity >= size && block.capacity / 2 <= size) {
                large_[k] = large_.back();
                large_.pop_back();
                bytes_ -= block.capacity;
                return block.block;
            }
        }
        return nullptr;
    }

    bool keepLarge(char* block, std::size_t capacity) noexcept
    {
        if (bytes_ + capacity > kLimit || large_.size() == large_.capacity()) {
            return false;
        }
        large_.push_back(Large{block, capacity}); // within the reserved capacity: cannot throw
        bytes_ += capacity;
        return true;
    }

private:
    static constexpr std::size_t kLimit = 1024 * 1024;
    struct Large
    {
        char* block;
        std::size_t capacity;
    };

    // Reserved up front, so that keeping a block never allocates (it runs in deallocate and in
    // destructors).
    std::vector<std::unique_ptr<char[]>> chunks_ = withCapacity<std::unique_ptr<char[]>>(kLimit / kChunk);
    std::vector<Large> large_ = withCapacity<Large>(8);
    std::size_t bytes_ = 0;

    template <typename T>
    static std::vector<T> withCapacity(std::size_t n)
    {
        std::vector<T> v;
        v.reserve(n);
        return v;
    }
};

} // namespace

ParseMemory::ParseMemory() = default;

ParseMemory::~ParseMemory()
{
    // Large blocks still held by objects that were left to end with this memory.
    while (large_ != nullptr) {
        freeLarge(large_);
    }
    Reserve* const reserve = Reserve::ofThread();
    if (reserve == nullptr) {
        return;
    }
    for (std::unique_ptr<char[]>& chunk : chunks_) {
        if (!reserve->keepChunk(chunk)) {
            break;
        }
    }
}

tavoxerces::MemoryManager* ParseMemory::getExceptionMemoryManager()
{
    return tavoxerces::XMLPlatformUtils::fgMemoryManager;
}

char* ParseMemory::fromChunk(std::size_t size)
{
    if (static_cast<std::size_t>(end_ - next_) < size) {
        nextChunk();
    }
    char* block = next_;
    next_ += size;
    return block;
}

[[gnu::noinline]] void ParseMemory::nextChunk()
{
    chunks_.emplace_back();
    Reserve* const reserve = Reserve::ofThread();
    if (reserve != nullptr) {
        chunks_.back() = reserve->takeChunk();
    }
    if (!chunks_.back()) {
        chunks_.back().reset(new char[kChunk]);
    }
    next_ = chunks_.back().get();
    end_ = next_ + kChunk;
}

[[gnu::noinline]] char* ParseMemory::largeBlock(std::size_t size)
{
    static_assert(sizeof(LargeBlock) % 16 == 0, "keeps the caller's part aligned");
    constexpr std::size_t kLargeHeader = sizeof(LargeBlock) + kHeader;
    if (size > kLarge - kLargeHeader) {
        throw std::bad_alloc();
    }
    Reserve* const reserve = Reserve::ofThread();
    char* block = reserve != nullptr ? reserve->takeLarge(size + kLargeHeader) : nullptr;
    if (block == nullptr) {
        block = static_cast<char*>(::operator new(size + kLargeHeader));
        reinterpret_cast<Header*>(block + sizeof(LargeBlock))->capacity = size + kLargeHeader;
    }
    auto* links = reinterpret_cast<LargeBlock*>(block);
    links->prev = nullptr;
    links->next = large_;
    if (large_ != nullptr) {
        large_->prev = links;
    }
    large_ = links;
    return block + sizeof(LargeBlock);
}

[[gnu::noinline]] void ParseMemory::freeLarge(LargeBlock* links)
{
    (links->prev != nullptr ? links->prev->next : large_) = links->next;
    if (links->next != nullptr) {
        links->next->prev = links->prev;
    }
    char* const block = reinterpret_cast<char*>(links);
    const std::size_t capacity = reinterpret_cast<const Header*>(block + sizeof(LargeBlock))->capacity;
    Reserve* const reserve = Reserve::ofThread();
    if (reserve == nullptr || !reserve->keepLarge(block, capacity)) {
        ::operator delete(block);
    }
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
            block = largeBlock(size);
            klass = kLarge;
        } else if (free_[klass] != nullptr) {
            block = reinterpret_cast<char*>(free_[klass]);
            free_[klass] = free_[klass]->next;
        } else {
            block = fromChunk(blockSize);
        }
        reinterpret_cast<Header*>(block)->klass = klass;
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
    const std::size_t klass = reinterpret_cast<const Header*>(block)->klass;
    if (klass == kLarge) {
        freeLarge(reinterpret_cast<LargeBlock*>(block - sizeof(LargeBlock)));
        return;
    }
    auto* freed = reinterpret_cast<FreeBlock*>(block);
    freed->next = free_[klass];
    free_[klass] = freed;
}

} // namespace tavo::xerces
