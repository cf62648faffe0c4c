/*
 * Checks how the form's processing options travel from a table to their readers.
 * buildProcessingInfoList turns table entries into an ordered list of pairs, which either fills a
 * ProcessingInfoService or is read by DataProcessingInfo. On both ways the first pair of a key
 * counts, so the order of the list is part of the contract. The service also owns the host context
 * it is given.
 */
#include <gtest/gtest.h>

#include <boost/lexical_cast.hpp>

#include "comp/tavooxa2/BasePluginService.h"
#include "comp/tavooxa2/DataProcessingInfo.h"
#include "comp/tavooxa2/ProcessingInfo.h"
#include "comp/tavooxa2/ProcessingInfoService.h"

namespace tavo::oxa2 {
namespace {

namespace iface = plugin2::iface;

TEST(ProcessingInfoListTest, HoldsTheTenPairsOfTheFormInOrder)
{
    // The comparison covers order as well as content, so moving an entry is a change this test
    // reports.
    const ProcessingInfoList expected = {
        {"isBetaVersion", "false"},
        {"verfahren", "KorvelErklaerung"},
        {"datenArt", "USt"},
        {"allowNonAuthenticatedTransmission", "false"},
        {"allowAuthenticatedTransmission", "true"},
        {"allowPrinting", "true"},
        {"allowFirstPagePrinting", "false"},
        {"transformNutzdaten", "true"},
        {"allowTransportSchluessel", "false"},
        {"validateXmlFull", "true"},
    };
    EXPECT_EQ(kProcessingInfoList, expected);
}

TEST(ProcessingInfoListTest, BuildPutsBetaFirstAndDropsTheTablesOwnBetaEntry)
{
    // An entry without text takes its value from the flag, so "b" becomes "true". The table's own
    // isBetaVersion entry would be "true" too, but it is dropped in favour of the leading "false".
    const ProcessingInfoEntry table[] = {{"a", "1", false}, {"isBetaVersion", nullptr, true}, {"b", nullptr, true}};
    EXPECT_EQ(buildProcessingInfoList(table, 3),
              (ProcessingInfoList{{"isBetaVersion", "false"}, {"a", "1"}, {"b", "true"}}));
    // The count, not the array, sets the limit: with 0 entries only the beta pair remains.
    EXPECT_EQ(buildProcessingInfoList(table, 0), (ProcessingInfoList{{"isBetaVersion", "false"}}));
}

class CountingContext : public iface::IHostContext {
public:
    // Counts through a reference to the test's variable, so the number can still be read after the
    // object is gone.
    explicit CountingContext(int& deletions) : deletions_(deletions) {}
    ~CountingContext() override { ++deletions_; }

private:
    int& deletions_;
};

TEST(ProcessingInfoServiceTest, UnfilledServiceKnowsNoKey)
{
    ProcessingInfoService service(nullptr);
    std::string value = "unberuehrt";
    EXPECT_FALSE(service.getValue("allowPrinting", value));
    // A failed lookup leaves the caller's variable as it was, so a default set beforehand
    // survives.
    EXPECT_EQ(value, "unberuehrt");
}

TEST(ProcessingInfoServiceTest, FillGivesEveryPairAndFirstValueWins)
{
    ProcessingInfoService service(nullptr);
    EXPECT_EQ(fillProcessingInfoService(&service, kProcessingInfoList), &service);
    std::string value;
    for (const auto& [key, expected] : kProcessingInfoList) {
        ASSERT_TRUE(service.getValue(key, value)) << key;
        EXPECT_EQ(value, expected) << key;
    }
    // Neither setValue nor a second fill replaces an existing key: both values keep their first
    // text, while the new key "neu" is added.
    service.setValue("allowPrinting", "false");
    fillProcessingInfoService(&service, {{"verfahren", "Anders"}, {"neu", "x"}});
    ASSERT_TRUE(service.getValue("allowPrinting", value));
    EXPECT_EQ(value, "true");
    ASSERT_TRUE(service.getValue("verfahren", value));
    EXPECT_EQ(value, "KorvelErklaerung");
    ASSERT_TRUE(service.getValue("neu", value));
    EXPECT_EQ(value, "x");
    EXPECT_FALSE(service.getValue("allowMultipleData", value));
}

TEST(ProcessingInfoServiceTest, FillPassesANullServiceThrough)
{
    EXPECT_EQ(fillProcessingInfoService(nullptr, kProcessingInfoList), nullptr);
}

TEST(ProcessingInfoServiceTest, OwnsItsHostContextAndDeletesItOnce)
{
    int deletions = 0;
    auto* context = new CountingContext(deletions);
    {
        // The inner block ends the service's life, so the counter can be read before and after.
        // The test must not delete the context itself, as that would free it twice.
        ProcessingInfoService service(context);
        const iface::IProcessingInfoService& view = service;
        EXPECT_EQ(service.getHostContext(), context);
        EXPECT_EQ(view.getHostContext(), context);
        EXPECT_EQ(deletions, 0);
    }
    EXPECT_EQ(deletions, 1);
}

TEST(DataProcessingInfoTest, FormDefaultsWhenTheKeysAreAbsent)
{
    // The form's list has neither allowMultipleData nor validReceiver, so the results 1 and 'F'
    // are the built-in defaults.
    const DataProcessingInfo info(kProcessingInfoList);
    EXPECT_EQ(info.isAllowMultipleData(), 1U);
    EXPECT_EQ(info.getValidReceiver(), 'F');
    EXPECT_EQ(info.getProcessingInfoList(), kProcessingInfoList);
    EXPECT_EQ(info.getProcessingInfoList2(), kProcessingInfoList);
}

TEST(DataProcessingInfoTest, AllowMultipleDataReadsAnUnsignedNumber)
{
    EXPECT_EQ(DataProcessingInfo(ProcessingInfoList{{"allowMultipleData", "3"}}).isAllowMultipleData(), 3U);
    EXPECT_EQ(DataProcessingInfo(ProcessingInfoList{{"allowMultipleData", "7"}, {"allowMultipleData", "9"}}).isAllowMultipleData(), 7U)
        << "the first pair of a key counts";
    // The whole text has to be a number, so "3x" fails. "-1" deserves its own case: a plain
    // boost::lexical_cast to an unsigned type would wrap it to a large number instead of throwing.
    for (const char* bad : {"-1", "drei", "", "3x"}) {
        EXPECT_THROW(DataProcessingInfo(ProcessingInfoList{{"allowMultipleData", bad}}).isAllowMultipleData(), boost::bad_lexical_cast)
            << "value '" << bad << "'";
    }
}

TEST(DataProcessingInfoTest, ValidReceiverIsTheFirstCharacter)
{
    EXPECT_EQ(DataProcessingInfo(ProcessingInfoList{{"validReceiver", "Land"}}).getValidReceiver(), 'L');
    EXPECT_EQ(DataProcessingInfo(ProcessingInfoList{{"validReceiver", ""}}).getValidReceiver(), 'F');
    // The key differs only in the case of one letter and is therefore not found, so the default
    // applies and not 'X'.
    EXPECT_EQ(DataProcessingInfo(ProcessingInfoList{{"validreceiver", "X"}}).getValidReceiver(), 'F') << "keys match exactly";
}

}  // namespace
}  // namespace tavo::oxa2
