/*
 * Checks the two steps by which JSON text becomes typed values. ParseJson turns text into a
 * document, or into no value and a message, including for nesting beyond a limit; NumberAs then
 * takes a number out of a document only if the target type can hold it. Failures come back as an
 * empty optional, not as an exception.
 */
#include <gtest/gtest.h>

#include <string>

#include "codec/Json.h"

namespace vestiqora::codec {
namespace {

TEST(ParseJson, ReadsADocument) {
    std::string error;
    const auto doc = ParseJson(R"([{"index": 3, "name": "a"}])", error);
    ASSERT_TRUE(doc.has_value()) << error;
    EXPECT_EQ((*doc)[0]["index"], 3);
    EXPECT_TRUE(error.empty());
}

TEST(ParseJson, EveryLibraryFailureBecomesAnError) {
    // The "too deep" text is balanced, valid JSON, so only the nesting limit can refuse it. The
    // 1e400 case is well-formed too, but exceeds what a double holds.
    const struct {
        const char* name;
        std::string text;
        const char* errorHas;
    } cases[] = {
        {"syntax", "[{\"index\": }]", "syntax error"},
        {"number out of range", "[{\"index\": 1e400}]", "number overflow"},
        {"truncated", "{\"a\": [1, 2", "syntax error"},
        {"empty", "", "syntax error"},
        {"invalid UTF-8", "[\"\xff\"]", "syntax error"},
        {"too deep", std::string(200000, '[') + std::string(200000, ']'), "nesting deeper than 64"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(ParseJson(c.text, error).has_value()) << c.name;
        EXPECT_NE(error.find(c.errorHas), std::string::npos) << c.name << ": " << error;
    }
}

// The default limit is inclusive: 64 levels pass and 65 do not. Numbers add no level, so [[1]]
// fits a limit of 2. The last text ends a string with an escaped backslash followed by the real
// closing quote, which a scan must not take for an escaped quote.
TEST(ParseJson, DepthLimitCountsContainers) {
    std::string error;
    EXPECT_TRUE(ParseJson(std::string(64, '[') + std::string(64, ']'), error).has_value()) << error;
    EXPECT_FALSE(ParseJson(std::string(65, '[') + std::string(65, ']'), error).has_value());
    EXPECT_TRUE(ParseJson("[[1]]", error, 2).has_value());
    EXPECT_FALSE(ParseJson("[[[1]]]", error, 2).has_value());
    // Brackets inside strings (an escaped quote does not end one) are text.
    EXPECT_TRUE(ParseJson(R"(["[[[", {"k{{": "\"[[[\\"}])", error, 2).has_value()) << error;
}

TEST(ParseJson, ErrorsLeaveOutTheLibrarysTag) {
    std::string error;
    EXPECT_FALSE(ParseJson("[1e400]", error).has_value());
    EXPECT_EQ(error, "number overflow parsing '1e400'");
    EXPECT_FALSE(ParseJson<nlohmann::ordered_json>("{\"a\": }", error).has_value());
    // rfind with position 0 matches only at the start, so this also proves that nothing precedes
    // the message. Column 7 is the closing brace, found where a value was expected.
    EXPECT_EQ(error.rfind("parse error at line 1, column 7: ", 0), 0u) << error;
}

TEST(NumberAs, TakesOnlyNumbersTheTargetHolds) {
    const auto doc = nlohmann::json::parse(R"({
        "int": -7, "big": 2147483648, "intMin": -2147483648, "u64": 18446744073709551615,
        "real": 2.75, "negReal": -2147483648.5, "beyondFloat": 1e300, "floatMax": 3.4028234e38,
        "text": "3", "flag": true, "none": null, "list": [1]})");
    const auto asInt = [&](const char* key) { return NumberAs<int32_t>(doc.at(key)); };
    const auto asFloat = [&](const char* key) { return NumberAs<float>(doc.at(key)); };
    EXPECT_EQ(asInt("int"), -7);
    EXPECT_EQ(asInt("big"), std::nullopt);
    // Written as a subtraction because 2147483648 does not fit a 32-bit int, and the minus sign is
    // applied only after the literal is read.
    EXPECT_EQ(asInt("intMin"), -2147483647 - 1);
    EXPECT_EQ(asInt("u64"), std::nullopt);
    EXPECT_EQ(asInt("real"), 2);
    // Fractions are cut towards zero before the range matters: -2147483648.5 becomes the smallest
    // int32_t and is accepted, just as 2.75 becomes 2.
    EXPECT_EQ(asInt("negReal"), -2147483647 - 1);
    EXPECT_EQ(asInt("beyondFloat"), std::nullopt);
    EXPECT_EQ(NumberAs<int64_t>(doc.at("u64")), std::nullopt);
    EXPECT_EQ(NumberAs<uint64_t>(doc.at("u64")), 18446744073709551615u);
    // A negative number is refused for an unsigned target, not wrapped round to a large one.
    EXPECT_EQ(NumberAs<uint32_t>(doc.at("int")), std::nullopt);
    // 9.3e18 lies just above the int64_t maximum of about 9.22e18.
    EXPECT_EQ(NumberAs<int64_t>(nlohmann::json(9.3e18)), std::nullopt);
    EXPECT_EQ(asFloat("real"), 2.75f);
    EXPECT_EQ(asFloat("beyondFloat"), std::nullopt);
    EXPECT_TRUE(asFloat("floatMax").has_value());
    EXPECT_EQ(NumberAs<double>(doc.at("beyondFloat")), 1e300);
    // Nothing is coerced: the text "3" and the value true count as no number for either kind of
    // target.
    for (const char* key : {"text", "flag", "none", "list"}) {
        EXPECT_EQ(asInt(key), std::nullopt) << key;
        EXPECT_EQ(asFloat(key), std::nullopt) << key;
    }
}

}  // namespace
}  // namespace vestiqora::codec
