/*
 * Shows which format object createFormatDefinition builds for a type code and its record, and how
 * it reports codes, records or tables it cannot use. The code and the record must belong together:
 * 0 goes with a number, 1 with a text, 9 with a stored-table list. The third argument is the
 * application object, from which the table cache is fetched for code 9.
 */
#include "korvelrules/formats/FormatFactory.h"

#include "korvelrules/engine/ITableCache.h"

#include "FormatTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

using namespace formattest;

namespace {

// Records of each kind, shaped like those of a form's field table (the form's own
// records are checked with the validator's tests, over its generated tables).
const FormatDefJa F01{{}, "1"};
const FormatDefString F02{{}, -1, 999, 1, 999, "", "", false, false};
const FormatDefDatumBereich F08{{}, "dd.MM", true, "-", 0};
const FormatDefZahl F14{{}, true, true, false, 12, 2, 2, -1, 4, -1, 16, 1, "", ""};
const FormatDefDatum F17{{}, "dd.MM.yyyy", true, 0};
const FormatDefJaNein F23{{}, "1", "2"};

} // namespace

TEST(FormatFactory, TypeCodesSelectTheFormatKind)
{
    const std::unique_ptr<IFormatDefinition> zahl(createFormatDefinition(0, &F14, nullptr));
    const std::unique_ptr<IFormatDefinition> datum(createFormatDefinition(2, &F17, nullptr));
    const std::unique_ptr<IFormatDefinition> bereich(createFormatDefinition(3, &F08, nullptr));
    const std::unique_ptr<IFormatDefinition> jaNein(createFormatDefinition(5, &F23, nullptr));
    EXPECT_EQ(zahl->getFormatTyp(), IFormatDefinition::ZAHL);
    EXPECT_EQ(datum->getFormatTyp(), IFormatDefinition::DATUM);
    EXPECT_EQ(bereich->getFormatTyp(), IFormatDefinition::DATUM_BEREICH);
    EXPECT_EQ(jaNein->getFormatTyp(), IFormatDefinition::JA_NEIN);
    // An unknown code gives nullptr, whereas a known code without a record throws, so callers have
    // to handle both.
    EXPECT_EQ(createFormatDefinition(10, &F01, nullptr), nullptr);
    EXPECT_EQ(createFormatDefinition(-1, &F01, nullptr), nullptr);
    EXPECT_THROW(createFormatDefinition(1, nullptr, nullptr), std::invalid_argument);

    const char* const offen[] = {"a", "b", nullptr};
    const FormatDefOffeneEnumeration f8{{}, 5, offen};
    const std::unique_ptr<IFormatDefinition> offeneListe(createFormatDefinition(8, &f8, nullptr));
    // Feldtyp tells an open list from a closed one or a plain text.
    EXPECT_EQ(boost::any_cast<std::string>(*offeneListe->getParameter("Feldtyp")), "NichtAbgeschlosseneEnumeration");
}

namespace {

// What a form's application object offers the factory.
struct Anwendung {
    ITableCache* getTableCache() const
    {
        // Throwing here makes a request for the tables visible to the tests.
        if (cache == nullptr) {
            throw std::runtime_error("kein Tabellenspeicher");
        }
        return cache;
    }
    // Not owned: the cache must outlive the object.
    ITableCache* cache = nullptr;
};

} // namespace

TEST(FormatFactory, StoredTableListsAskTheApplicationForItsTables)
{
    // Not const, because Anwendung hands out a non-const pointer. Column K has no display texts,
    // which a list can do without.
    ITableCache cache(std::map<std::string, ITableCache::Tabelle>{{"T", {{"K", {"a", "b"}}}}});
    const FormatDefTabellenEnumeration f9{{}, "", "T", "K", nullptr};
    Anwendung mitTabellen{&cache};
    const std::unique_ptr<IFormatDefinition> format(createFormatDefinition(9, &f9, &mitTabellen));
    Pruefung pruefung;
    EXPECT_EQ(pruefung.pruefe(*format, "b"), 0);
    EXPECT_EQ(pruefung.pruefe(*format, "c"), 1);

    Anwendung ohneTabellen;
    EXPECT_THROW(createFormatDefinition(9, &f9, &ohneTabellen), std::runtime_error);
    // Other kinds never ask for the tables.
    const std::unique_ptr<IFormatDefinition> text(createFormatDefinition(1, &F02, &ohneTabellen));
    // Creation would have thrown had the factory asked ohneTabellen for its cache.
    EXPECT_NE(text, nullptr);
    // A missing application object is reported with the same exception type as one without tables.
    EXPECT_THROW(createFormatDefinition(9, &f9, nullptr), std::runtime_error);
}
