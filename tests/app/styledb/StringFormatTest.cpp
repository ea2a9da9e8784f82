/*
 * Runs FormatString over a table of texts and arguments: a numbered placeholder is filled as often
 * as it occurs, while a number without an argument and braces that hold no valid number must come
 * out unchanged.
 */
#include <gtest/gtest.h>

#include "app/styledb/StringFormat.h"

namespace {

TEST(FormatString, FillsPositionalPlaceholdersAndLeavesEverythingElse) {
    struct Case {
        const char* text;
        std::vector<std::string> args;
        const char* formatted;
    };
    const Case cases[] = {
        {"ID : {0}", {"u42"}, "ID : u42"},
        {"{1} before {0}", {"a", "b"}, "b before a"},
        {"{0}{0}", {"x"}, "xx"},
        {"no argument {2}", {"a"}, "no argument {2}"},
        {"{} {x} {-1} {0", {"a"}, "{} {x} {-1} {0"},
        {"{0}", {"{1}"}, "{1}"},  // an argument is never read as a placeholder
        {"", {"a"}, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(vestiqora::FormatString(c.text, c.args), c.formatted) << c.text;
}

}  // namespace
