#include <gtest/gtest.h>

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

TEST(RecordTest, RoundTripKeepsDeclarationOrderAndLeavesOutEmpties) {
    Doc doc;
    doc.createDate = "2016-05-01T08:00:00";
    doc.title = "標題";
    doc.memo = "";
    doc.imgs = {Img{"a.png"}};
    auto j = recordToJson(doc);
    std::vector<std::string> keys;
    for (auto it = j.begin(); it != j.end(); ++it) keys.push_back(it.key());
    EXPECT_EQ(keys, (std::vector<std::string>{"createDate", "totalCount", "title", "readCount", "score", "top",
                                              "memo", "imgs", "cover"}));
    EXPECT_EQ(j["cover"], Json::object());
    auto back = recordFromJson<Doc>(j);
    EXPECT_EQ(back.title, doc.title);
    EXPECT_EQ(back.memo, std::optional<std::string>(""));
    EXPECT_EQ(back.imgs[0].path, "a.png");
    EXPECT_EQ(recordToJson(back), j);
}

TEST(RecordTest, TextFromNumbersAndListsOfRecords) {
    struct Case { Json in; std::string out; };
    for (auto& c : std::vector<Case>{{12, "12"}, {-3, "-3"}, {1.5, "1.5"}, {12.0, "12"}, {0.1, "0.1"},
                                     {true, "1"}, {"x", "x"}}) {
        EXPECT_EQ(recordFromJson<Img>(Json{{"path", c.in}}).path, c.out) << c.in.dump();
    }
    auto list = recordsFromJson<Img>(Json::parse(R"([{"path":"a"}, 1, {"path":"b"}])"));
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[1].path, "b");
    EXPECT_TRUE(recordsFromJson<Img>(Json::object()).empty());
}
