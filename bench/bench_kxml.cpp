// Reading and writing a declaration payload against a bare parse of the same bytes: the
// payload reader should cost little beyond the parser, the writer no more than a read.
// Run with --benchmark_counters_tabular=true; compare bytes_per_second of Reader/N (ReaderBlock/N
// into a block of the value store) and Writer/N with BareSax2/N (0: a 20 KB payload, 1: a 2 MB payload).
#include <benchmark/benchmark.h>

#include <deque>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <xercesc/framework/MemBufInputSource.hpp>
#include <xercesc/sax2/DefaultHandler.hpp>
#include <xercesc/sax2/SAX2XMLReader.hpp>
#include <xercesc/sax2/XMLReaderFactory.hpp>
#include <xercesc/util/PlatformUtils.hpp>
#include <xercesc/util/XMLUni.hpp>

#include "comp/tavooxa2/OXADaten.h"
#include "korvelrules/engine/IDaten.h"
#include "korvelrules/engine/RtExternalIdentifier.h"
#include "korvelrules/formats/FormatDef.h"
#include "korvelrules/formats/FormatFactory.h"
#include "korvelrules/kxml/KXMLReader.h"
#include "korvelrules/kxml/KXMLWriter.h"
#include "korvelrules/runtime/MetaDatenartVZApp.h"
#include "korvelrules/runtime/MetaTables.h"
#include "platform/xerces/XercesAlias.h"
#include "bench/BenchSupport.h"
#include "tests/support/Steuerung.h"

namespace {

using namespace korvelrules_51_0;

// Values in the order they were added, as a plain list: the benchmark measures the reader
// and the writer, not a map of the caller's.
class ListenDaten : public IDaten {
public:
    // Values come out only through createIterator; a lookup by identifier gives an empty string
    // whatever was added.
    std::string getWert(const IIdentifier*) const override { return std::string(); }
    std::string getPfad(const IIdentifier*) const override { return std::string(); }
    // The caller owns the iterator, which refers to werte_ and so must not outlive this object.
    IDatenIterator* createIterator() const override { return new Iterator(werte_); }
    void addWert(const IIdentifier* id, std::string wert) override
    {
        // Appends without searching, so a field added twice is kept twice and the cost does not
        // depend on what is already stored.
        werte_.emplace_back(RtExternalIdentifier(id), std::move(wert));
    }
    std::size_t size() const { return werte_.size(); }

private:
    // A deque: growing it copies nothing.
    using Liste = std::deque<std::pair<RtExternalIdentifier, std::string>>;
    // Walks by index, not by a deque iterator, which an append would invalidate.
    class Iterator : public IDatenIterator {
    public:
        explicit Iterator(const Liste& liste) : liste_(liste) {}
        bool isValid() const override { return k_ < liste_.size(); }
        void next() override { ++k_; }
        // Neither this nor getWert checks k_, so both need isValid() to be true first. The pointer
        // leads into the list and is not the caller's to delete.
        const IIdentifier* getIdentifier() const override { return &liste_[k_].first; }
        std::string getWert() const override { return liste_[k_].second; }

    private:
        const Liste& liste_;
        std::size_t k_ = 0;
    };
    Liste werte_;
};

// Shared by meta() and payload(), so that the field table and the XML agree: k from 0 to 39 gives
// E3000410 to E3000449.
constexpr int kFelder = 40;

// A form shaped like the annual return: a general part of 40 fields and a repeated group.
const MetaDatenartVZApp& meta()
{
    // The statics build on each other in this order, and the later ones hold pointers into the
    // earlier ones. They are set up on the first call, which Writer makes before its loop.
    static const FormatDefString text{{}, -1, -1, -1, -1, "", "", true, true};
    // Complete before felder is built and const afterwards: the field records point into these
    // strings, which must not move or change.
    static const std::vector<std::string> pfade = [] {
        std::vector<std::string> pfade;
        for (int k = 0; k < kFelder; ++k) {
            pfade.push_back("/USt2A/Allg/E30004" + std::to_string(10 + k));
        }
        pfade.push_back("/USt2A/Umsaetze/Betrag");
        pfade.push_back("/USt2A/Umsaetze/Text");
        return pfade;
    }();
    static const std::vector<MetaFeldDef> felder = [] {
        std::vector<MetaFeldDef> felder;
        for (const std::string& pfad : pfade) {
            // The size before the append serves as the running number, 0 to 41. The name is the
            // tail of the same string: in "/USt2A/Umsaetze/Betrag" the last slash is at 15, so it
            // starts at 16 with "Betrag".
            felder.push_back(MetaFeldDef{static_cast<int>(felder.size()), pfad.c_str() + pfad.rfind('/') + 1,
                                         pfad.c_str(), 1, FORMAT_STRING, &text, "", "", "", "", false, false, nullptr,
                                         false, -1, 0, nullptr, 0, nullptr, "", nullptr});
        }
        // An empty record closes the table, because init is given no count of fields.
        felder.push_back(MetaFeldDef{});
        return felder;
    }();
    // Closed by an entry with a null path, for the same reason.
    static const MetaContainerDef container[] = {{"/USt2A", 1, "", -1, "", nullptr},
                                                 {"/USt2A/Allg", 1, "", -1, "", nullptr},
                                                 {"/USt2A/Umsaetze", 99, "", -1, "", nullptr},
                                                 {nullptr, -1, nullptr, -1, nullptr, nullptr}};
    static const std::unique_ptr<MetaDatenartVZApp> meta = [] {
        const MetaAppDef app{"51.0.0", ',', "Q71", 2023, 2023, "2023", "tavo", "10.0", "", true, false, "Q71", "2.0",
                             "urn:q71", "1", "urn:anhaenge", true, nullptr, 0};
        const MetaFeldDef* const tabellen[] = {felder.data(), nullptr};
        auto meta = std::make_unique<MetaDatenartVZApp>();
        meta->init(app, tabellen, container, nullptr);
        return meta;
    }();
    return *meta;
}

// Writes the 40 general fields once, then repeats the group until the size is reached. The result
// is slightly larger than groesse, by at most part of a group and the closing tags; a very small
// groesse gives no group at all.
std::string payload(std::size_t groesse)
{
    std::string xml = "<Q71 xmlns=\"urn:q71\" version=\"2023\"><USt2A><Allg>";
    for (int k = 0; k < kFelder; ++k) {
        const std::string name = "E30004" + std::to_string(10 + k);
        xml += "<" + name + ">" + std::to_string(1000 * k) + ",00</" + name + ">";
    }
    xml += "</Allg>";
    // The length of the text ends the loop, while k only numbers the groups. The &amp; in each
    // text gives the reader an entity to resolve and the writer a character to escape.
    for (int k = 1; xml.size() < groesse; ++k) {
        xml += "<Umsaetze><Betrag>" + std::to_string(k) + ",50</Betrag><Text>Lieferung &amp; Leistung Nr. " +
               std::to_string(k) + "</Text></Umsaetze>";
    }
    return xml + "</USt2A></Q71>";
}

const std::string& sample(int which)
{
    // Both texts are built on the first call, whichever is asked for. The callers fetch theirs
    // before the loop, so this is never timed.
    static const std::string small = payload(20 * 1024);
    static const std::string large = payload(2 * 1024 * 1024);
    return which == 0 ? small : large;
}

const KXMLReader& reader()
{
    // One const reader serves all reads; it is created on the first call of lies() and reused from
    // then on.
    static const KXMLReader reader("Q71", "", false, "", false, false);
    return reader;
}

// The reader alone: a data object that keeps nothing.
class NullDaten : public IDaten {
public:
    std::string getWert(const IIdentifier*) const override { return std::string(); }
    std::string getPfad(const IIdentifier*) const override { return std::string(); }
    IDatenIterator* createIterator() const override { return nullptr; }
    // Adds up lengths instead of counting values, so size() here means bytes of values, and the
    // sum gives the loop a result to use.
    void addWert(const IIdentifier*, std::string wert) override { laenge_ += wert.size(); }
    std::size_t size() const { return laenge_; }

private:
    std::size_t laenge_ = 0;
};

// One complete read into daten. The context only borrows steuerung and daten, and the messages end
// with the call, so a benchmark sees nothing but what reached daten.
void lies(const std::string& xml, IDaten& daten)
{
    q71test::Steuerung steuerung;
    KXMLReadContext context;
    context.steuerungsInformation = &steuerung;
    context.daten = &daten;
    KXMLMeldungen meldungen;
    reader().read(xml, &context, nullptr, meldungen);
}

// Daten has to derive from IDaten, be default constructible and offer size().
template <typename Daten>
void lese(benchmark::State& state)
{
    const std::string& xml = sample(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        // Created and destroyed within the iteration, so filling and freeing the store both count
        // towards the time.
        Daten daten;
        lies(xml, daten);
        benchmark::DoNotOptimize(daten.size());
    }
    // Counts the bytes of XML read, as the bare parse does, which makes the two rates comparable.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * xml.size()));
    state.counters["bytes"] = static_cast<double>(xml.size());
}

// Into a data object that keeps every value, as a caller's does.
void Reader(benchmark::State& state)
{
    lese<ListenDaten>(state);
}

// Into a block of the value store, as a delivery's read does, with the block's teardown.
class BlockDaten : public tavo::oxa2::OXADaten {
public:
    BlockDaten() : OXADaten("/Korvel[1]/DatenTeil[1]/Nutzdatenblock[1]") {}
    std::size_t size() const { return getWerte().size(); }
};

void ReaderBlock(benchmark::State& state)
{
    lese<BlockDaten>(state);
}

// The gap between this and Reader is what storing the values costs.
void ReaderOnly(benchmark::State& state)
{
    lese<NullDaten>(state);
}

// Reads the sample once before timing, then writes the same values in every iteration.
void Writer(benchmark::State& state)
{
    const std::string& xml = sample(static_cast<int>(state.range(0)));
    ListenDaten daten;
    lies(xml, daten);
    const KXMLWriter writer(&meta());
    XMLWriterModus modus;
    // The values hold a plain "&" once parsed, which must be escaped again to be valid XML text.
    modus.escapeValues = true;
    std::size_t geschrieben = 0;
    for (auto _ : state) {
        const std::string text = writer.write(&daten, nullptr, nullptr, modus, 0);
        // The rate is based on the text produced, whose length can differ from that of the sample.
        geschrieben = text.size();
        benchmark::DoNotOptimize(text.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * geschrieben));
    state.counters["bytes"] = static_cast<double>(geschrieben);
}

void BareSax2(benchmark::State& state)
{
    q71bench::bareSax2Parse(state, sample(static_cast<int>(state.range(0))));
}

// In all five registrations the arguments 0 and 1 are passed to sample(), which picks the small or
// the large payload.
BENCHMARK(Reader)->DenseRange(0, 1)->Unit(benchmark::kMicrosecond);
BENCHMARK(ReaderBlock)->DenseRange(0, 1)->Unit(benchmark::kMicrosecond);
BENCHMARK(ReaderOnly)->DenseRange(0, 1)->Unit(benchmark::kMicrosecond);
BENCHMARK(Writer)->DenseRange(0, 1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BareSax2)->DenseRange(0, 1)->Unit(benchmark::kMicrosecond);

} // namespace

// Stands outside the unnamed namespace because it defines main, which has to be the program's
// global entry point.
Q71_BENCHMARK_MAIN_WITH_XERCES()
