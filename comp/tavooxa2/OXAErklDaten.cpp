/*
 * Keeps the header of a tax return as block values under "/Vorsatzdat/Vorsatzdaten/" and private
 * identification numbers in a map beside them. Each header getter and setter builds its identifier
 * anew through kennung and passes it to getWert or addWert; the accessors are virtual, so a
 * subclass can keep the same fields under other paths. Two free functions stand next to the class:
 * one draws a short random reference from a generator kept per thread and seeded anew after a
 * fork, the other turns an identifier into a short path text.
 */
#include "comp/tavooxa2/OXAErklDaten.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <limits>
#include <locale>
#include <optional>
#include <sstream>
#include <thread>

#include <pthread.h>
#include <sys/types.h>
#include <unistd.h>

#include "util/Logging.h"
#include "util/Number.h"
#include "util/RandomGenerator.h"

namespace tavo::oxa2 {

namespace {

// Header fields of this kind are found by their path with the indices (1, 1).
OXAIdentifier kennung(const char* feld)
{
    // The spelling of feld is part of the key and compared with case, so "ordNrArt" and "OrdNrArt"
    // would be two fields. A getter and its setter must pass the same text.
    return OXAIdentifier(std::string("/Vorsatzdat/Vorsatzdaten/") + feld, false);
}

}  // namespace

PrivateKennnummerFehler::PrivateKennnummerFehler(const std::string& message) : std::runtime_error(message) {}
PrivateKennnummerFehler::~PrivateKennnummerFehler() = default;

// getPfad builds its text from the identifier alone, so the block path can stay empty.
OXAErklDaten::OXAErklDaten() : OXADaten(std::string()) {}
OXAErklDaten::OXAErklDaten(const OXAErklDaten& other) = default;
OXAErklDaten::~OXAErklDaten() = default;

std::string OXAErklDaten::getPfad(const korvelrules_51_0::IIdentifier* id) const
{
    return id == nullptr ? std::string() : textOfIdentifier(*id);
}

void OXAErklDaten::dump() const
{
    if (plugin2::iface::IHostLogger* logger = util::getLogger()) {
        logger->log(2, "OXAErklDaten  Nutzdaten eines Erklaerungssteuerfalls inklusive Vorsatzdaten");
    }
    dumpWerte();
}

std::string OXAErklDaten::getUnterfallart() const
{
    const OXAIdentifier id = kennung("unterfallart");
    return getWert(&id);
}

void OXAErklDaten::setUnterfallart(const std::string& wert)
{
    // A local identifier is enough here, because the block's map holds keys of its own.
    const OXAIdentifier id = kennung("unterfallart");
    addWert(&id, wert);
}

std::string OXAErklDaten::getOrdNrArt() const
{
    const OXAIdentifier id = kennung("ordNrArt");
    return getWert(&id);
}

void OXAErklDaten::setOrdNrArt(const std::string& wert)
{
    const OXAIdentifier id = kennung("ordNrArt");
    addWert(&id, wert);
}

std::string OXAErklDaten::getVorgang() const
{
    const OXAIdentifier id = kennung("vorgang");
    return getWert(&id);
}

void OXAErklDaten::setVorgang(const std::string& wert)
{
    const OXAIdentifier id = kennung("vorgang");
    addWert(&id, wert);
}

std::string OXAErklDaten::getStNr() const
{
    const OXAIdentifier id = kennung("StNr");
    return getWert(&id);
}

void OXAErklDaten::setStNr(const std::string& wert)
{
    const OXAIdentifier id = kennung("StNr");
    addWert(&id, wert);
}

std::string OXAErklDaten::getID() const
{
    const OXAIdentifier id = kennung("ID");
    return getWert(&id);
}

void OXAErklDaten::setID(const std::string& wert)
{
    const OXAIdentifier id = kennung("ID");
    addWert(&id, wert);
}

std::string OXAErklDaten::getIDEhefrau() const
{
    const OXAIdentifier id = kennung("IDEhefrau");
    return getWert(&id);
}

void OXAErklDaten::setIDEhefrau(const std::string& wert)
{
    const OXAIdentifier id = kennung("IDEhefrau");
    addWert(&id, wert);
}

std::string OXAErklDaten::getZeitraum() const
{
    const OXAIdentifier id = kennung("Zeitraum");
    return getWert(&id);
}

void OXAErklDaten::setZeitraum(const std::string& wert)
{
    const OXAIdentifier id = kennung("Zeitraum");
    addWert(&id, wert);
}

std::string OXAErklDaten::getErstelldatum() const
{
    const OXAIdentifier id = kennung("Erstelldatum");
    return getWert(&id);
}

void OXAErklDaten::setErstelldatum(const std::string& wert)
{
    const OXAIdentifier id = kennung("Erstelldatum");
    addWert(&id, wert);
}

std::string OXAErklDaten::getErstellzeit() const
{
    const OXAIdentifier id = kennung("Erstellzeit");
    return getWert(&id);
}

void OXAErklDaten::setErstellzeit(const std::string& wert)
{
    const OXAIdentifier id = kennung("Erstellzeit");
    addWert(&id, wert);
}

std::string OXAErklDaten::getAbsName() const
{
    const OXAIdentifier id = kennung("AbsName");
    return getWert(&id);
}

void OXAErklDaten::setAbsName(const std::string& wert)
{
    const OXAIdentifier id = kennung("AbsName");
    addWert(&id, wert);
}

std::string OXAErklDaten::getAbsStr() const
{
    const OXAIdentifier id = kennung("AbsStr");
    return getWert(&id);
}

void OXAErklDaten::setAbsStr(const std::string& wert)
{
    const OXAIdentifier id = kennung("AbsStr");
    addWert(&id, wert);
}

std::string OXAErklDaten::getAbsPlz() const
{
    const OXAIdentifier id = kennung("AbsPlz");
    return getWert(&id);
}

void OXAErklDaten::setAbsPlz(const std::string& wert)
{
    const OXAIdentifier id = kennung("AbsPlz");
    addWert(&id, wert);
}

std::string OXAErklDaten::getAbsOrt() const
{
    const OXAIdentifier id = kennung("AbsOrt");
    return getWert(&id);
}

void OXAErklDaten::setAbsOrt(const std::string& wert)
{
    const OXAIdentifier id = kennung("AbsOrt");
    addWert(&id, wert);
}

std::string OXAErklDaten::getPrivateKennnummer(const korvelrules_51_0::IIdentifier& id) const
{
    // Stored keys have at least one index, so without this check an identifier lacking indices
    // would look like a field without a number instead of throwing std::invalid_argument.
    requireIndices(id);
    const auto it = privateKennnummern_.find(id);
    return it == privateKennnummern_.end() ? std::string() : it->second;
}

void OXAErklDaten::setPrivateKennnummer(const korvelrules_51_0::IIdentifier& id, const std::string& nummer)
{
    // emplace leaves an existing entry as it is, so setting the same number twice throws as well.
    // The OXAIdentifier made for the key rejects an identifier without indices before the map is
    // touched.
    if (!privateKennnummern_.emplace(OXAIdentifier(id), nummer).second) {
        throw PrivateKennnummerFehler("Unter " + id.getName() + " ist bereits eine private Kennnummer hinterlegt worden");
    }
}

namespace {

// Counts the forks this process came out of: the child of a fork bumps it, so a thread's
// generator sees that it was seeded in the parent without asking for the process id on
// every reference (a system call).
std::atomic<unsigned> forkGeneration{0};

// Runs in the child before fork returns there, when the forking thread is its only one; no other
// thread has to be ordered with the count, so relaxed is enough.
void nachFork()
{
    forkGeneration.fetch_add(1, std::memory_order_relaxed);
}

// The current fork generation; -1 when the fork handler could not be installed, so that
// the callers compare process ids instead.
long forkGenerationOderUnbekannt()
{
    // Registered once, on the first call. fillTeleNummerField calls this before it makes a
    // generator, so a fork that came earlier goes uncounted but had no generator to copy.
    static const bool installiert = ::pthread_atfork(nullptr, nullptr, &nachFork) == 0;
    return installiert ? static_cast<long>(forkGeneration.load(std::memory_order_relaxed)) : -1;
}

}  // namespace

std::string fillTeleNummerField(const std::set<std::string>& excluded)
{
    // Seeding a generator costs several times the draws of one reference, so each thread
    // keeps one. Its seed mixes in the thread, as threads started at once would otherwise
    // draw alike; a forked process seeds anew, as it would repeat its parent's references.
    struct Generator {
        // Holds either a fork count with prozess 0, or -1 with the real process id. Comparing both
        // members thus serves both cases.
        long generation;
        pid_t prozess;
        util::RandomGenerator zufall;
    };
    thread_local std::optional<Generator> generator;
    const long generation = forkGenerationOderUnbekannt();
    const pid_t prozess = generation < 0 ? ::getpid() : 0;
    // A generator made at generation 0 meets generation 1 in a forked child and is replaced there,
    // while the parent stays at 0 and keeps its own. The test for an empty optional must come
    // first, as the others read through it.
    if (!generator || generator->generation != generation || generator->prozess != prozess) {
        const std::size_t faden = std::hash<std::thread::id>()(std::this_thread::get_id());
        // The multiplier is odd, so thread hashes that differ in their low 32 bits still differ
        // after the cast to 32 bits.
        const auto seed = static_cast<std::uint32_t>(util::makeRandomSeed() ^ (faden * 2654435761u));
        generator.emplace(Generator{generation, prozess, util::RandomGenerator(seed)});
    }
    // No list of earlier references is kept here, so a later call may return the same text again.
    // The result is not written to any block; setTeleNummer does that.
    return generator->zufall.randomString(3, excluded);
}

std::string textOfIdentifier(const korvelrules_51_0::IIdentifier& id)
{
    const auto& indices = id.getIndices();
    std::ostringstream text;
    // A new stream takes the global locale, which may group digits: index 1234 could come out as
    // "1.234" and read like the two indices 1 and 234.
    text.imbue(std::locale::classic());
    text << getKurzname(id) << '/';
    if (!indices.empty()) {
        // Indices between the first and the last are dropped: (1, 2, 3) gives "1.3", the same as
        // (1, 5, 3), so the text does not identify an occurrence uniquely. A single index 4 gives
        // "4.4", and an empty list leaves nothing after the slash.
        text << indices.front() << '.' << indices.back();
    }
    const int usb = id.getUsb();
    if (usb != OXAIdentifier::kKeinUsb) {
        text << '@' << (usb == std::numeric_limits<int>::min() ? OXAIdentifier::kKeinUsb : usb);
    }
    return text.str();
}

}  // namespace tavo::oxa2
