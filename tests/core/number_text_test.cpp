#include "core/number_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace torineo {
namespace {

TEST(NumberText, IntegersReadAsTheNumberTestReadsThem) {
    EXPECT_EQ(toInteger("12"), 12);
    EXPECT_EQ(toInteger(" +12 "), 12);
    EXPECT_EQ(toInteger("-5"), -5);
    EXPECT_EQ(toInteger("１２"), 12);  // full-width digits
    EXPECT_EQ(toInteger("\u3000７\u3000"), 7);
    EXPECT_EQ(toInteger("1_000"), 1000);
}

TEST(NumberText, TextsThatAreNoIntegerOrTooLargeThrow) {
    EXPECT_ANY_THROW(toInteger("12.0"));
    EXPECT_ANY_THROW(toInteger("abc"));
    EXPECT_ANY_THROW(toInteger(""));
    EXPECT_ANY_THROW(toInteger("99999999999999999999"));
}

TEST(NumberText, RealsReadIntegerAndRealTexts) {
    EXPECT_EQ(toReal("98.0"), 98.0);
    EXPECT_EQ(toReal(" 1.5 "), 1.5);
    EXPECT_EQ(toReal("１.５"), 1.5);
    EXPECT_EQ(toReal("12"), 12.0);
    EXPECT_EQ(toReal("+1e3"), 1000.0);
    EXPECT_EQ(toReal("10."), 10.0);
    EXPECT_TRUE(std::isinf(toReal("-Infinity")));
    EXPECT_TRUE(std::isnan(toReal("NaN")));
    EXPECT_ANY_THROW(toReal("1,5"));
}

TEST(NumberText, RealsAreWrittenShortestWithADecimalPointAndReadBack) {
    EXPECT_EQ(realText(98.0), "98.0");
    EXPECT_EQ(realText(1.2), "1.2");
    EXPECT_EQ(realText(-0.5), "-0.5");
    EXPECT_EQ(realText(0.1 + 0.2), "0.30000000000000004");
    EXPECT_EQ(realText(1e16), "10000000000000000.0");
    EXPECT_EQ(realText(1.5e-5), "0.000015");
    EXPECT_EQ(realText(std::numeric_limits<double>::infinity()), "inf");
    EXPECT_EQ(realText(std::nan("")), "nan");
    for (double value : {98.0, 1.15, 0.1 + 0.2, 1e300, 5e-324, 123456.789}) {
        EXPECT_EQ(toReal(realText(value)), value) << realText(value);
    }
}

}  // namespace
}  // namespace torineo
