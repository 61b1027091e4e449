/*
 * Checks the mapping between JSON and C++ structs whose fields are listed by macros. The tests
 * read loosely typed input into records, try values that don't fit, and write records back to see
 * which fields appear and in what order. A value that can't be used leaves its member empty and
 * doesn't spoil the rest of the record.
 */
#include <gtest/gtest.h>

#include <climits>

#include "platform/foundation/Record.h"

using namespace hv;

namespace {
struct MappedBase {
    std::string createDate;
    long long totalCount = 0;
    HV_RECORD(MappedBase, createDate, totalCount)
};
struct Img {
    std::string path;
    HV_RECORD(Img, path)
};
struct Doc : MappedBase {
    std::string title;
    int readCount = 0;
    double score = 0;
    bool top = false;
    std::optional<std::string> memo;
    std::vector<Img> imgs;
    Img cover;
    // The trailing underscore avoids the C++ keyword; in JSON the key is "class".
    std::string class_;
    Json extra;
    HV_RECORD_DERIVED(Doc, MappedBase, title, readCount, score, top, memo, imgs, cover, class_, extra)
};
}  // namespace

TEST(RecordTest, MapsByNameWithLenientConversions) {
    auto doc = recordFromJson<Doc>(Json::parse(R"({
        "title": 42, "readCount": "17", "score": "2.5", "top": 1,
        "memo": null, "unknown": "x", "Title": "wrong case",
        "imgs": [{"path": "a.png"}, 7, null, {"path": 3}],
        "cover": {"path": "c.png"}, "class": "k", "extra": {"k": [1]},
        "createDate": "2016-05-01T08:00:00", "totalCount": "31"
    })"));
    EXPECT_EQ(doc.title, "42");
    EXPECT_EQ(doc.readCount, 17);
    EXPECT_DOUBLE_EQ(doc.score, 2.5);
    EXPECT_TRUE(doc.top);
    EXPECT_FALSE(doc.memo.has_value());
    // Only objects become list items, so 7 and null are dropped and two of the four remain. Inside
    // the last one, the number 3 is turned into the text "3".
    ASSERT_EQ(doc.imgs.size(), 2u);
    EXPECT_EQ(doc.imgs[0].path, "a.png");
    EXPECT_EQ(doc.imgs[1].path, "3");
    EXPECT_EQ(doc.cover.path, "c.png");
    EXPECT_EQ(doc.class_, "k");
    EXPECT_EQ(doc.extra["k"][0], 1);
    EXPECT_EQ(doc.createDate, "2016-05-01T08:00:00");
    EXPECT_EQ(doc.totalCount, 31);
}

TEST(RecordTest, OddValuesLeaveMembersEmpty) {
    struct Case { const char* json; };
    // The last two inputs aren't objects at all and give a record with its members empty instead
    // of an error.
    for (auto text : {R"({"readCount": "abc", "title": {"a":1}, "imgs": "x", "cover": 5, "score": [1]})",
                      R"({"readCount": null, "title": null, "imgs": null, "cover": null, "score": null})",
                      R"({"readCount": 1e300, "title": [], "top": "maybe"})", R"([])", R"("text")"}) {
        SCOPED_TRACE(text);
        auto doc = recordFromJson<Doc>(Json::parse(text));
        EXPECT_EQ(doc.title, "");
        EXPECT_TRUE(doc.imgs.empty());
        EXPECT_EQ(doc.cover.path, "");
        EXPECT_EQ(doc.score, 0);
        EXPECT_FALSE(doc.top);
    }
}

namespace {
// The starting values are not zero on purpose: they show that an unusable number resets the member
// to 0 rather than leaving it untouched.
struct Widths {
    int i = -1;
    unsigned u = 1;
    long long ll = -1;
    unsigned long long ull = 1;
    float f = -1;
    HV_RECORD(Widths, i, u, ll, ull, f)
};
}  // namespace

// Numbers outside a member's range are missing values, never a wrapped or undefined conversion.
TEST(RecordTest, NumbersOutOfRangeAreMissing) {
    struct Case { const char* json; Widths want; };
    const Widths missing{0, 0, 0, 0, 0};  // what a member left empty holds
    // The first three rows lie outside the ranges, as whole numbers, as floating-point numbers and
    // as texts; 2147483648 is one more than an int holds. The fourth row sits at or near the
    // limits and must pass. The last shows fractions cut toward zero, so -2.9 gives -2.
    for (const auto& c : std::vector<Case>{
             {R"({"i": 2147483648, "u": -1, "ll": 9223372036854775808, "ull": -5, "f": 1e300})", missing},
             {R"({"i": 3e9, "u": -1.5e0, "ll": 9.3e18, "ull": 1.9e19, "f": -1e39})", missing},
             {R"({"i": "99999999999", "u": "-2", "ll": "1e19", "ull": "-1e3", "f": "4e38"})", missing},
             {R"({"i": -2147483648, "u": 4294967295, "ll": -9.2e18, "ull": 18446744073709551615, "f": 3e38})",
              {INT_MIN, UINT_MAX, -9200000000000000000LL, ULLONG_MAX, 3e38f}},
             {R"({"i": -2.9, "u": "7.9", "ll": "-12", "ull": 1e19, "f": "0.5"})",
              {-2, 7, -12, 10000000000000000000ULL, 0.5f}}}) {
        SCOPED_TRACE(c.json);
        auto w = recordFromJson<Widths>(Json::parse(c.json));
        EXPECT_EQ(w.i, c.want.i);
        EXPECT_EQ(w.u, c.want.u);
        EXPECT_EQ(w.ll, c.want.ll);
        EXPECT_EQ(w.ull, c.want.ull);
        EXPECT_EQ(w.f, c.want.f);
    }
}

TEST(RecordTest, RoundTripKeepsDeclarationOrderAndLeavesOutEmpties) {
    Doc doc;
    doc.createDate = "2016-05-01T08:00:00";
    doc.title = "標題";
    doc.memo = "";
    doc.imgs = {Img{"a.png"}};
    auto j = recordToJson(doc);
    std::vector<std::string> keys;
    for (auto it = j.begin(); it != j.end(); ++it) keys.push_back(it.key());
    // Base fields come first, then the record's own. Zero numbers and false are written, but the
    // empty class_ and the null extra are left out. memo stays because it was set, even though its
    // text is empty.
    EXPECT_EQ(keys, (std::vector<std::string>{"createDate", "totalCount", "title", "readCount", "score", "top",
                                              "memo", "imgs", "cover"}));
    // The cover's only field is empty, so the nested record is written as an object without keys.
    EXPECT_EQ(j["cover"], Json::object());
    auto back = recordFromJson<Doc>(j);
    EXPECT_EQ(back.title, doc.title);
    EXPECT_EQ(back.memo, std::optional<std::string>(""));
    EXPECT_EQ(back.imgs[0].path, "a.png");
    EXPECT_EQ(recordToJson(back), j);
}

TEST(RecordTest, TextFromNumbersAndListsOfRecords) {
    struct Case { Json in; std::string out; };
    // Whole numbers lose their fraction, so 12.0 reads "12", and 0.1 keeps its short form instead
    // of a long binary expansion. true becomes "1".
    for (auto& c : std::vector<Case>{{12, "12"}, {-3, "-3"}, {1.5, "1.5"}, {12.0, "12"}, {0.1, "0.1"},
                                     {true, "1"}, {"x", "x"}}) {
        EXPECT_EQ(recordFromJson<Img>(Json{{"path", c.in}}).path, c.out) << c.in.dump();
    }
    auto list = recordsFromJson<Img>(Json::parse(R"([{"path":"a"}, 1, {"path":"b"}])"));
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[1].path, "b");
    // Anything but a list at the top gives no records; an object is not taken as a list of one.
    EXPECT_TRUE(recordsFromJson<Img>(Json::object()).empty());
}
