#include <gtest/gtest.h>

#include <string>

#include "platform/foundation/Json.h"

using namespace hv;

namespace {
std::string nested(int depth, char open, char close, std::string_view inner = "1") {
    return std::string(depth, open) + std::string(inner) + std::string(depth, close);
}
}  // namespace

// A hostile answer nested many thousands deep is unreadable rather than a stack overflow.
TEST(JsonTest, NestingDeeperThanTheLimitIsUnreadable) {
    EXPECT_TRUE(parseJson(nested(512, '[', ']')));
    EXPECT_FALSE(parseJson(nested(513, '[', ']')));
    EXPECT_FALSE(parseJson(R"({"loginUserInfo":)" + nested(100000, '[', ']') + "}"));

    std::string objects;
    for (int i = 0; i < 600; ++i) objects += R"({"a":)";
    objects += "1" + std::string(600, '}');
    EXPECT_FALSE(parseJson(objects));

    // Brackets inside texts (escaped quotes included) are not nesting.
    std::string text = R"({"t":"\")" + std::string(2000, '[') + R"("})";
    auto parsed = parseJson(text);
    ASSERT_TRUE(parsed);
    EXPECT_EQ((*parsed)["t"].get<std::string>().size(), 2001u);
}

// The parse keeps key order and, for a repeated key, the later value in the earlier place.
TEST(JsonTest, KeysKeepTheirOrderAndALaterRepeatWins) {
    auto doc = parseJson(R"({"z": 1, "a": {"y": [1, {"q": 2, "p": 3}], "x": null}, "z": 9, "m": "s"})");
    ASSERT_TRUE(doc);
    EXPECT_EQ(doc->dump(), R"({"z":9,"a":{"y":[1,{"q":2,"p":3}],"x":null},"m":"s"})");
    for (const char* bad : {"", "{", R"({"a":1,})", "[1 2]", R"({"a" 1})", "nul", "1 2"})
        EXPECT_FALSE(parseJson(bad)) << bad;
    EXPECT_EQ(parseJson("  7 ")->get<int>(), 7);
}
