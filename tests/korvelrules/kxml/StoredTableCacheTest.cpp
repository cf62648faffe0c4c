/*
 * Packs small semicolon-separated texts with zlib and checks how they come back as named columns,
 * and which error text a bad line, a damaged stream or a wrong size gives. The helper record
 * points into the object that built it, so that object has to outlive each use of the record. The
 * last test goes through the cache, which takes an array of records closed by one with a null
 * name.
 */
#include "korvelrules/kxml/StoredTableCache.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <zlib.h>

namespace {

using namespace korvelrules_51_0;

// A stored record of the text, compressed as the generator would store it.
struct Gespeichert {
    explicit Gespeichert(const std::string& name_, const std::string& text) : name(name_)
    {
        // compressBound gives the largest size needed; compress then writes the real length back
        // into laenge, and the buffer is cut to it before the record takes its pointer and size.
        uLongf laenge = compressBound(static_cast<uLong>(text.size()));
        daten.resize(laenge);
        compress(daten.data(), &laenge, reinterpret_cast<const Bytef*>(text.data()), static_cast<uLong>(text.size()));
        daten.resize(laenge);
        record = StoredTableDef{name.c_str(), static_cast<std::uint32_t>(text.size()),
                                static_cast<std::uint32_t>(daten.size()), daten.data()};
    }
    std::string name;
    std::vector<unsigned char> daten;
    StoredTableDef record;
};

// Returns the text of the error. A record that decodes after all marks the test as failed and
// gives an empty text.
std::string fehlerVon(const StoredTableDef& record)
{
    try {
        decodeStoredTable(record);
    } catch (const std::runtime_error& e) {
        return e.what();
    }
    ADD_FAILURE() << "decoded without error";
    return std::string();
}

TEST(StoredTableCache, DecodesColumnsSkippingEmptyLinesAndTrimmingCells)
{
    // The carriage return goes with the trimming of B, the blank line adds no row, and the last
    // line counts without a line break.
    const Gespeichert tabelle("T", " A ;B\r\nx; y \n\n1;2");
    const ITableCache::Tabelle spalten = decodeStoredTable(tabelle.record);
    const ITableCache::Tabelle erwartet = {{"A", {"x", "1"}}, {"B", {"y", "2"}}};
    EXPECT_EQ(spalten, erwartet);
}

TEST(StoredTableCache, EmptyHeaderGivesOneUnnamedColumn)
{
    // Unlike an empty data line, an empty first line is not skipped: it is the header, with a
    // single empty name.
    const Gespeichert tabelle("T", "\nx\n");
    EXPECT_EQ(decodeStoredTable(tabelle.record), (ITableCache::Tabelle{{"", {"x"}}}));
}

TEST(StoredTableCache, RefusesLinesThatDoNotFitTheHeader)
{
    // The temporary lives until the end of the full expression, so the record's pointers still
    // hold while fehlerVon decodes it.
    EXPECT_EQ(fehlerVon(Gespeichert("Liste", "A;B\nx\n").record),
              "Erroneous csv-file Liste values x do not correspond to header size 2");
    // A line of a lone carriage return is not empty: one cell.
    EXPECT_EQ(fehlerVon(Gespeichert("Liste", "A;B\n\r\n").record),
              "Erroneous csv-file Liste values \r do not correspond to header size 2");
    // A trailing separator makes one cell more.
    EXPECT_EQ(fehlerVon(Gespeichert("Liste", "A;B\nx;y;\n").record),
              "Erroneous csv-file Liste values x;y; do not correspond to header size 2");
}

TEST(StoredTableCache, RefusesBrokenStreamsAndWrongSizes)
{
    Gespeichert falscheGroesse("T", "A\nx\n");
    // The text has 4 bytes. Unpacking into 5 succeeds, so the first half of the message shows code
    // 0 and the size comparison is what fails.
    falscheGroesse.record.plainSize += 1;
    EXPECT_EQ(fehlerVon(falscheGroesse.record), "0 != Z_OK || 4 != static_cast<uLongf>(5)");

    Gespeichert zuKlein("T", "A\nx\n");
    zuKlein.record.plainSize = 2;
    // rfind with position 0 tests for a prefix, which leaves the reported length open.
    EXPECT_EQ(fehlerVon(zuKlein.record).rfind(std::to_string(Z_BUF_ERROR) + " != Z_OK || ", 0), 0u);

    Gespeichert kaputt("T", "A\nx\n");
    // The record points at these bytes, so the change reaches it without rebuilding. The first
    // byte belongs to the zlib header.
    kaputt.daten[0] ^= 0xFF;
    EXPECT_EQ(fehlerVon(kaputt.record).rfind(std::to_string(Z_DATA_ERROR) + " != Z_OK || ", 0), 0u);
}

TEST(StoredTableCache, KeepsTheFirstTableOfANameAndRefusesUnknownNames)
{
    const Gespeichert erste("T", "A\n1\n");
    const Gespeichert zweite("T", "A\n2\n");
    const Gespeichert andere("U", "B\n3\n");
    const StoredTableDef records[] = {erste.record, zweite.record, andere.record, {nullptr, 0, 0, nullptr}};
    const StoredTableCache cache(records);
    EXPECT_EQ(cache.getTable("T").at("A"), (ITableCache::Spalte{"1"}));
    EXPECT_EQ(cache.getTable("U").at("B"), (ITableCache::Spalte{"3"}));
    try {
        cache.getTable("V");
        FAIL();
    } catch (const std::out_of_range& e) {
        EXPECT_STREQ(e.what(), "invalid map<K, T> key");
    }

    // Tables are decoded while the cache is built: one bad record makes the constructor throw,
    // though nobody has asked for that table.
    Gespeichert kaputt("K", "A\nx\n");
    kaputt.record.plainSize = 1;
    const StoredTableDef mitFehler[] = {erste.record, kaputt.record, {nullptr, 0, 0, nullptr}};
    EXPECT_THROW(StoredTableCache{mitFehler}, std::runtime_error);
}

} // namespace
