/*
 * Checks that the domain set built from the stored list has its full size, runs from AAA to ZW
 * without comment text, and equals what topLevelDomains() returns.
 */
#include "korvelrules/formats/verifiers/EMailVerifier.h"

#include <gtest/gtest.h>

namespace korvelrules_51_0 {
namespace {

TEST(TopLevelDomains, StoredListGivesAllDomainsWithoutTheComment) {
    const auto domains = buildTopLevelDomainSet();
    EXPECT_EQ(domains.size(), 1498u);
    EXPECT_EQ(*domains.begin(), "AAA");
    EXPECT_EQ(*domains.rbegin(), "ZW"); // the last line has no line feed
    EXPECT_EQ(domains.count("XN--P1AI"), 1u);
    for (const auto& domain : domains)
        EXPECT_EQ(domain.find('#'), std::string::npos) << domain;
    EXPECT_EQ(topLevelDomains(), domains);
}

} // namespace
} // namespace korvelrules_51_0
