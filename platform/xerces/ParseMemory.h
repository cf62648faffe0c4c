#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include <xercesc/framework/MemoryManager.hpp>

#include "platform/xerces/XercesAlias.h"

namespace tavo::xerces {

/// The memory of one parser, handed to it when it is made. Building, running and destroying a
/// parser asks for many small blocks; here they come from a few large chunks, and a freed block is
/// kept by size class for the next request of its class, so each costs a few instructions instead of
/// a call of the heap, and a long-lived parser still reuses what it frees. Blocks above the largest
/// class come from the heap. When the object ends, which must be after the parser, its chunks, and
/// large blocks as they are freed, go to a small reserve of the calling thread (about one parser's
/// memory at most), from which the thread's next parser takes them before it asks the heap.
/// Exceptions take the process-wide manager, for they outlive the parser. One parser, one thread:
/// the object is not safe for concurrent use. Every block still held when the object ends is
/// released with it, so objects made in it that need no other teardown may be left to end with it.
class ParseMemory : public tavoxerces::MemoryManager
{
public:
    ParseMemory();
    ~ParseMemory() override;
    ParseMemory(const ParseMemory&) = delete;
    ParseMemory& operator=(const ParseMemory&) = delete;

    tavoxerces::MemoryManager* getExceptionMemoryManager() override;
    /// Throws the parser's OutOfMemoryException when no memory is left, as the parser's own manager
    /// does.
    void* allocate(XMLSize_t size) override;
    void deallocate(void* p) override;

private:
    // Block sizes, header included: 32, 64, ... 4096 bytes.
    static constexpr std::size_t kClasses = 8;
    struct FreeBlock
    {
        FreeBlock* next;
    };
    // The links of a live large block, before its header.
    struct LargeBlock
    {
        LargeBlock* prev;
        LargeBlock* next;
    };

    char* fromChunk(std::size_t size);
    // The slow paths, out of line so that the common ones stay short.
    void nextChunk();
    char* largeBlock(std::size_t size);
    void freeLarge(LargeBlock* links);

    FreeBlock* free_[kClasses] = {};
    std::vector<std::unique_ptr<char[]>> chunks_;
    char* next_ = nullptr;
    char* end_ = nullptr;
    LargeBlock* large_ = nullptr;
};

} // namespace tavo::xerces
