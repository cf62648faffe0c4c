#include "platform/xerces/ParseMemory.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <xercesc/framework/MemBufInputSource.hpp>
#include <xercesc/sax2/DefaultHandler.hpp>
#include <xercesc/sax2/SAX2XMLReader.hpp>
#include <xercesc/sax2/XMLReaderFactory.hpp>
#include <xercesc/util/PlatformUtils.hpp>

namespace {

using tavo::xerces::ParseMemory;

TEST(ParseMemory, BlocksAreAlignedDisjointAndReusedByTheirClass)
{
    ParseMemory memory;
    std::vector<char*> blocks;
    for (std::size_t size : {0u, 1u, 15u, 16u, 17u, 100u, 4079u, 4080u, 4081u, 70000u}) {
        char* block = static_cast<char*>(memory.allocate(size));
        ASSERT_EQ(reinterpret_cast<std::uintptr_t>(block) % 16, 0u) << size;
        std::memset(block, static_cast<int>(size & 0xFF), size);
        blocks.push_back(block);
    }
    // Filling one block left every other intact.
    std::size_t k = 0;
    for (std::size_t size : {0u, 1u, 15u, 16u, 17u, 100u, 4079u, 4080u, 4081u, 70000u}) {
        for (std::size_t at = 0; at < size; ++at) {
            ASSERT_EQ(static_cast<unsigned char>(blocks[k][at]), size & 0xFF) << size;
        }
        ++k;
    }
    char* small = blocks[5];
    memory.deallocate(small);
    EXPECT_EQ(memory.allocate(90), small) << "a freed block serves the next request of its class";
    for (char* block : blocks) {
        if (block != small) {
            memory.deallocate(block);
        }
    }
    memory.deallocate(nullptr);
    EXPECT_EQ(memory.getExceptionMemoryManager(), tavoxerces::XMLPlatformUtils::fgMemoryManager);
}

TEST(ParseMemory, EachSizeGoesToTheSmallestClassThatHoldsIt)
{
    // The largest size of each class (blocks of 32 to 4096 bytes, a 16-byte header each): a freed
    // block serves a request of its largest size, and never one a byte larger.
    for (const std::size_t largest : {16u, 48u, 112u, 240u, 496u, 1008u, 2032u, 4080u}) {
        ParseMemory memory;
        void* block = memory.allocate(largest - (largest > 16 ? largest / 2 - 8 : 16));
        memory.deallocate(block);
        EXPECT_EQ(memory.allocate(largest), block) << largest;
        memory.deallocate(block);
        void* larger = memory.allocate(largest + 1);
        EXPECT_NE(larger, block) << largest;
        memory.deallocate(larger);
    }
}

TEST(ParseMemory, ManyBlocksSpanSeveralChunks)
{
    ParseMemory memory;
    std::set<void*> seen;
    for (int k = 0; k < 10000; ++k) {
        void* block = memory.allocate(static_cast<XMLSize_t>(k % 300));
        EXPECT_TRUE(seen.insert(block).second);
    }
}

TEST(ParseMemory, CarriesAParserThroughRepeatedParses)
{
    ParseMemory memory;
    tavoxerces::DefaultHandler handler;
    const std::unique_ptr<tavoxerces::SAX2XMLReader> parser(tavoxerces::XMLReaderFactory::createXMLReader(&memory));
    parser->setContentHandler(&handler);
    parser->setErrorHandler(&handler);
    std::string xml = "<r xmlns:p=\"urn:p\">";
    for (int k = 0; k < 2000; ++k) {
        xml += "<p:e" + std::to_string(k) + " a=\"" + std::string(static_cast<std::size_t>(k), 'x') + "\">t</p:e" +
               std::to_string(k) + ">";
    }
    xml += "</r>";
    for (int round = 0; round < 3; ++round) {
        tavoxerces::MemBufInputSource source(reinterpret_cast<const XMLByte*>(xml.data()), xml.size(), "t", false);
        EXPECT_NO_THROW(parser->parse(source));
    }
}

// What a parser frees outlives it on its thread, for the next parser there: a large block serves a
// later request that fits it without leaving most of it idle, and kept chunks serve small blocks.
TEST(ParseMemory, TheNextParserOfTheThreadTakesOverWhatTheLastOneFreed)
{
    // On a thread of its own, whose reserve starts empty.
    std::thread([] {
        char* large = nullptr;
        std::set<void*> small;
        {
            ParseMemory first;
            large = static_cast<char*>(first.allocate(100000));
            std::memset(large, 1, 100000);
            first.deallocate(large);
            for (int k = 0; k < 3000; ++k) {
                small.insert(first.allocate(64));
            }
        }
        // Whatever the heap got back would go to these first.
        std::vector<std::unique_ptr<char[]>> heap;
        for (std::size_t size : {100016u, 100016u, 65536u, 65536u, 65536u, 65536u}) {
            heap.emplace_back(new char[size]);
        }
        ParseMemory second;
        std::vector<char*> others;
        for (XMLSize_t size : {10000u, 120000u}) {
            others.push_back(static_cast<char*>(second.allocate(size)));
            EXPECT_NE(others.back(), large) << size;
            std::memset(others.back(), 2, size);
        }
        char* again = static_cast<char*>(second.allocate(90000));
        EXPECT_EQ(again, large);
        std::memset(again, 3, 90000);
        std::set<void*> seen;
        bool reused = false;
        for (int k = 0; k < 3000; ++k) {
            char* block = static_cast<char*>(second.allocate(64));
            std::memset(block, 4, 64);
            EXPECT_TRUE(seen.insert(block).second);
            reused = reused || small.count(block) > 0;
        }
        EXPECT_TRUE(reused) << "the chunks of the first memory serve the second";
        second.deallocate(again);
        for (char* other : others) {
            second.deallocate(other);
        }
    }).join();
}

// Blocks never handed back are released with the memory (the leak checker of the sanitizer build
// sees any that are not); large ones go to the thread's reserve like freed ones, unlinked in any order.
TEST(ParseMemory, ReleasesTheBlocksStillHeldWhenItEnds)
{
    std::thread([] {
        std::vector<char*> large;
        {
            ParseMemory memory;
            for (XMLSize_t size : {5000u, 70000u, 9000u, 300000u}) {
                large.push_back(static_cast<char*>(memory.allocate(size)));
                std::memset(large.back(), 5, size);
            }
            // First, middle and last of the live list freed; the rest left to the end.
            memory.deallocate(large[3]);
            memory.deallocate(large[1]);
            static_cast<void>(memory.allocate(100));
            static_cast<void>(memory.allocate(4000));
        }
        ParseMemory next;
        std::set<char*> taken;
        for (XMLSize_t size : {5000u, 70000u, 9000u, 300000u}) {
            taken.insert(static_cast<char*>(next.allocate(size)));
        }
        EXPECT_EQ(taken, std::set<char*>(large.begin(), large.end()));
    }).join();
}

TEST(ParseMemory, ParsersOnSeveralThreadsAtOnceKeepTheirMemoryApart)
{
    std::string xml = "<r>";
    for (int k = 0; k < 500; ++k) {
        xml += "<e" + std::to_string(k) + ">" + std::string(static_cast<std::size_t>(k), 'x') + "</e" +
               std::to_string(k) + ">";
    }
    xml += "</r>";
    std::vector<std::thread> threads;
    std::vector<int> failures(4, 0);
    for (std::size_t t = 0; t < failures.size(); ++t) {
        threads.emplace_back([&xml, &failure = failures[t]] {
            for (int round = 0; round < 20; ++round) {
                ParseMemory memory;
                tavoxerces::DefaultHandler handler;
                const std::unique_ptr<tavoxerces::SAX2XMLReader> parser(
                    tavoxerces::XMLReaderFactory::createXMLReader(&memory));
                parser->setContentHandler(&handler);
                parser->setErrorHandler(&handler);
                tavoxerces::MemBufInputSource source(reinterpret_cast<const XMLByte*>(xml.data()), xml.size(), "t",
                                                     false);
                try {
                    parser->parse(source);
                } catch (...) {
                    ++failure;
                }
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(failures, std::vector<int>(4, 0));
}

} // namespace
