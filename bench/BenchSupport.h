#pragma once
// What the benchmark programs share: the bare parse that the readers are measured against.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>

#include <xercesc/framework/MemBufInputSource.hpp>
#include <xercesc/sax2/DefaultHandler.hpp>
#include <xercesc/sax2/SAX2XMLReader.hpp>
#include <xercesc/sax2/XMLReaderFactory.hpp>
#include <xercesc/util/PlatformUtils.hpp>
#include <xercesc/util/XMLUni.hpp>

#include "platform/xerces/XercesAlias.h"

namespace q71bench {

// One SAX2 parse of the bytes per iteration, with a fresh reader, namespaces on and no
// validation; reports the bytes per second and the size.
inline void bareSax2Parse(benchmark::State& state, const std::string& xml)
{
    tavoxerces::DefaultHandler handler;
    for (auto _ : state) {
        const std::unique_ptr<tavoxerces::SAX2XMLReader> parser(tavoxerces::XMLReaderFactory::createXMLReader());
        parser->setFeature(tavoxerces::XMLUni::fgSAX2CoreNameSpaces, true);
        parser->setFeature(tavoxerces::XMLUni::fgSAX2CoreValidation, false);
        parser->setContentHandler(&handler);
        parser->setErrorHandler(&handler);
        tavoxerces::MemBufInputSource source(reinterpret_cast<const XMLByte*>(xml.data()), xml.size(), "bench",
                                             false);
        parser->parse(source);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * xml.size()));
    state.counters["bytes"] = static_cast<double>(xml.size());
}

} // namespace q71bench

// The main function of a benchmark program that parses XML: the parser is initialised first,
// as the host does before it calls the plug-in.
#define Q71_BENCHMARK_MAIN_WITH_XERCES()                                                                  \
    int main(int argc, char** argv)                                                                       \
    {                                                                                                     \
        tavoxerces::XMLPlatformUtils::Initialize();                                                       \
        benchmark::Initialize(&argc, argv);                                                               \
        if (benchmark::ReportUnrecognizedArguments(argc, argv)) {                                         \
            return 1;                                                                                     \
        }                                                                                                 \
        benchmark::RunSpecifiedBenchmarks();                                                              \
        benchmark::Shutdown();                                                                            \
        tavoxerces::XMLPlatformUtils::Terminate();                                                        \
        return 0;                                                                                         \
    }
