/*
 * Pins how text becomes whole and real numbers and how reals are written back. toInteger and
 * toReal throw both for malformed text and for values out of range, while fittingInteger and
 * fittingReal return an empty optional for a number too large for its type and still throw for
 * text that is no number. Reals too small for a double are not treated as absent: they read as
 * zero or a subnormal. The last test closes the loop by feeding realText's output to toReal.
 */
#include "core/number_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <vector>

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

TEST(NumberText, NumbersBeyondTheirTypeAreAbsentAndTinyRealsReadAsTheNearestDouble) {
    struct IntegerCase {
        const char* text;
        std::optional<long long> value;
    };
    // The limits of long long and the first value past each: ...807 fits and ...808 does not,
    // while -...808 fits and -...809 does not.
    for (const IntegerCase& c : std::vector<IntegerCase>{
             {"9223372036854775807", std::numeric_limits<long long>::max()},
             {"-9223372036854775808", std::numeric_limits<long long>::min()},
             {"9223372036854775808", std::nullopt},
             {"-9223372036854775809", std::nullopt},
             {"１００００００００００００００００００００", std::nullopt},
         }) {
        EXPECT_EQ(fittingInteger(c.text), c.value) << c.text;
    }
    struct RealCase {
        const char* text;
        std::optional<double> value;
    };
    // The mantissa counts as well as the exponent: 12345678901234567890e300 is about 1.2e319,
    // beyond the double limit of about 1.8e308. An exponent too long for an integer type must
    // still resolve, to absent when positive and to zero when negative.
    for (const RealCase& c : std::vector<RealCase>{
             {"1e308", 1e308},
             {"1e309", std::nullopt},
             {"-1.8e308", std::nullopt},
             {"12345678901234567890e300", std::nullopt},
             {"1e99999999999999999999", std::nullopt},
             {"1e-400", 0.0},
             {"0.0000001e-99999999999999999999", 0.0},
             {"1e-310", 1e-310},
             {"1e-320", 1e-320},
             {"0e999999", 0.0},
         }) {
        EXPECT_EQ(fittingReal(c.text), c.value) << c.text;
    }
    // -0.0 == 0.0, so comparing values could not show that the sign survives underflow; signbit
    // does.
    EXPECT_TRUE(std::signbit(*fittingReal("-1e-400")));
    EXPECT_ANY_THROW(toReal("1e400"));
    EXPECT_ANY_THROW(fittingInteger("1e3"));
    EXPECT_ANY_THROW(fittingReal("1,5"));
}

TEST(NumberText, RealsAreWrittenShortestWithADecimalPointAndReadBack) {
    EXPECT_EQ(realText(98.0), "98.0");
    EXPECT_EQ(realText(1.2), "1.2");
    EXPECT_EQ(realText(-0.5), "-0.5");
    EXPECT_EQ(realText(0.1 + 0.2), "0.30000000000000004");
    // Large and small values are spelled out without an exponent, and a whole number gets ".0".
    EXPECT_EQ(realText(1e16), "10000000000000000.0");
    EXPECT_EQ(realText(1.5e-5), "0.000015");
    EXPECT_EQ(realText(std::numeric_limits<double>::infinity()), "inf");
    EXPECT_EQ(realText(std::nan("")), "nan");
    // Includes 5e-324, the smallest positive double, and 0.1 + 0.2, which needs 17 digits, so a
    // writer that drops precision fails the exact comparison.
    for (double value : {98.0, 1.15, 0.1 + 0.2, 1e300, 5e-324, 123456.789}) {
        EXPECT_EQ(toReal(realText(value)), value) << realText(value);
    }
}

}  // namespace
}  // namespace torineo
