/*
 * Pins down what callers may rely on in the two exception types: the code and text that
 * TavoException carries through construction, copying and assignment, and the standard base
 * classes through which both types can be caught.
 */
#include "util/PunycodeException.h"
#include "util/TavoException.h"

#include <gtest/gtest.h>

#include <stdexcept>

using tavo::exception::TavoException;

TEST(TavoException, MessageAloneCarriesTheGeneralFailureCode)
{
    const TavoException fromString(std::string("kaputt"));
    const TavoException fromText("kaputt");
    EXPECT_EQ(fromString.getCode(), 610001001);
    EXPECT_EQ(fromText.getCode(), 610001001);
    EXPECT_STREQ(fromText.what(), "kaputt");
}

TEST(TavoException, NullTextGivesEmptyMessage)
{
    // Building a std::string straight from a null pointer is undefined, so the constructor for C
    // text has to catch null itself. The cast selects that constructor.
    const TavoException plain(static_cast<const char*>(nullptr));
    const TavoException coded(610001053, static_cast<const char*>(nullptr));
    EXPECT_STREQ(plain.what(), "");
    EXPECT_EQ(coded.getCode(), 610001053);
    EXPECT_TRUE(coded.getMessage().empty());
}

TEST(TavoException, CopyAndAssignmentCarryCodeAndMessage)
{
    const TavoException original(610001014, "eins");
    TavoException copy(original);
    EXPECT_EQ(copy.getCode(), 610001014);
    EXPECT_EQ(copy.getMessage(), "eins");

    // The source is a temporary that is gone after this line, so the message must be held by the
    // target itself.
    copy = TavoException(610001053, "zwei");
    EXPECT_EQ(copy.getCode(), 610001053);
    EXPECT_STREQ(copy.what(), "zwei");
}

TEST(TavoException, IsCaughtAsStdException)
{
    try {
        throw TavoException(610001053, "Pfad");
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "Pfad");
    }
}

TEST(PunycodeException, IsARuntimeErrorWithItsText)
{
    try {
        throw tavo::util::utf8str::PunycodeException("Punycode decoding: Overflow");
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Punycode decoding: Overflow");
    }
}
