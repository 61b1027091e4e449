#include <gmock/gmock.h>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "platform/foundation/Json.h"
#include "platform/testing/JsonFailureText.h"
#include "platform/testing/ValuePrinters.h"

namespace {

// The message of the one failure `check` reports.
template <class Check>
std::string failureOf(Check check) {
    ::testing::TestPartResultArray results;
    {
        ::testing::ScopedFakeTestPartResultReporter reporter(
            ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &results);
        check();
    }
    if (results.size() != 1) return std::to_string(results.size()) + " failures";
    return results.GetTestPartResult(0).message();
}

// A JSON value compared with a text: both sides read as text, whichever side the text is
// on and however it is held, never as the text's address.
TEST(JsonFailureText, BothSidesOfAJsonAndTextComparisonPrintAsText) {
    hv::Json answer{{"state", "2"}};
    const char* expected = "X";
    char held[] = "X";
    char* pointer = held;
    struct Case {
        const char* check;
        std::string message;
        const char* shown;
    };
    const Case cases[] = {
        {"json == pointer", failureOf([&] { EXPECT_EQ(answer["state"], expected); }), "expected\n    Which is: \"X\""},
        {"pointer == json", failureOf([&] { EXPECT_EQ(expected, answer["state"]); }), "expected\n    Which is: \"X\""},
        {"json == literal", failureOf([&] { EXPECT_EQ(answer["state"], "X"); }), "Which is: \"2\"\n  \"X\""},
        {"json == array", failureOf([&] { EXPECT_EQ(answer["state"], held); }), "held\n    Which is: \"X\""},
        {"json == char*", failureOf([&] { EXPECT_EQ(answer["state"], pointer); }), "pointer\n    Which is: \"X\""},
        {"json != literal", failureOf([&] { EXPECT_NE(answer["state"], "2"); }), "actual: \"2\" vs \"2\""},
    };
    for (const Case& c : cases) {
        EXPECT_NE(c.message.find(c.shown), std::string::npos) << c.check << ":\n" << c.message;
        EXPECT_EQ(c.message.find("0x"), std::string::npos) << c.check << ":\n" << c.message;
    }
}

// A failed check says what the values are: no raw bytes of a frame, a row, a day or a
// duration, and a Chinese text as itself, not as escapes of its bytes.
TEST(ValuePrinters, FailuresShowValuesAsTheyRead) {
    using namespace std::chrono;
    const std::string screen = "== 我的投稿 ==\n[3] 第3名 · 頭像";
    struct Case {
        const char* check;
        std::string message;
        const char* shown;
    };
    const Case cases[] = {
        {"frames", failureOf([] { EXPECT_EQ(hv::Rect(0, 64, 375, 44), hv::Rect(0, 70, 375, 44)); }),
         "(0, 64, 375 x 44)"},
        {"colours", failureOf([] { EXPECT_EQ(hv::Color::red(), hv::Color::white()); }), "rgba(1, 0, 0, 1)"},
        {"rows", failureOf([] { EXPECT_EQ(hv::IndexPath::forRow(3, 0), hv::IndexPath::forRow(2, 0)); }),
         "section 0 row 3"},
        {"days", failureOf([] { EXPECT_EQ(sys_days(2022y / December / 16d), sys_days(2022y / December / 17d)); }),
         "2022-12-16"},
        {"calendar days", failureOf([] { EXPECT_EQ(2022y / December / 16d, 2022y / December / 6d); }), "2022-12-06"},
        {"durations", failureOf([] { EXPECT_EQ(milliseconds(1500), seconds(0)); }), "1.5 s"},
        {"a Chinese text", failureOf([&] { EXPECT_EQ(screen, "第3名"); }), "[3] 第3名 · 頭像"},
        {"a Chinese text matched", failureOf([&] { EXPECT_THAT(screen, ::testing::HasSubstr("第2名")); }),
         "\"== 我的投稿 ==\n[3] 第3名 · 頭像\""},
    };
    for (const Case& c : cases) {
        EXPECT_NE(c.message.find(c.shown), std::string::npos) << c.check << ":\n" << c.message;
        EXPECT_EQ(c.message.find("-byte object"), std::string::npos) << c.check << ":\n" << c.message;
        EXPECT_EQ(c.message.find("\\x"), std::string::npos) << c.check << ":\n" << c.message;
    }
    // A text that is no UTF-8 still shows its bytes.
    EXPECT_NE(failureOf([] { EXPECT_EQ(std::string("\xff\x01"), "a"); }).find("\\xFF"), std::string::npos);
}

}  // namespace
