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

TEST(ParseJson, DepthLimitCountsContainers) {
    std::string error;
    EXPECT_TRUE(ParseJson(std::string(64, '[') + std::string(64, ']'), error).has_value()) << error;
    EXPECT_FALSE(ParseJson(std::string(65, '[') + std::string(65, ']'), error).has_value());
    EXPECT_TRUE(ParseJson("[[1]]", error, 2).has_value());
    EXPECT_FALSE(ParseJson("[[[1]]]", error, 2).has_value());
}

}  // namespace
}  // namespace vestiqora::codec
