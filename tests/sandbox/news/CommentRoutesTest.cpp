/*
 * Checks the comment routes of the news documents: praising a comment, writing one, and reading
 * counts and latest comments without a login. The tests call the sandbox as A0001 or A0002 through
 * the shared base class, compare the refusal text, where an empty one means accepted, and then
 * read the list back to see what was stored. Rows of a table run against the same data, so earlier
 * rows can change what later ones find.
 */
#include <gtest/gtest.h>

#include "sandbox/Sandbox.h"
#include "tests/support/TwoEmployeesSandboxTest.h"

using namespace hv;
using namespace hv::sandbox;

namespace {

// The shipped comments: document 302 (the canteen menu) has comments 200 and 201.
class CommentRoutesTest : public test::TwoEmployeesSandboxTest {
protected:
    // Reads one page of up to 100 comments, always as A0001. An answer that does not parse or has
    // no list gives null, whose size is 0.
    Json comments(const std::string& doc) {
        return parseJson(call("nau/announcementMsg_queryMessageByDocID.action", "A0001",
                              Json{{"keyword", doc}, {"page", 1}, {"pageSize", 100}})
                             .body)
            .value_or(Json::object())["list"];
    }
    // The praise count of a comment of document 302, or -1 when the comment or its count is
    // missing, so that a missing one is not taken for 0.
    long long praise(const std::string& id) {
        for (auto& c : comments("302"))
            if (jsonText(c, "htmlDocMessageId") == id) return jsonInt(c, "priseNum", -1);
        return -1;
    }
};

TEST_F(CommentRoutesTest, EachEmployeePraisesACommentOnce) {
    struct Case {
        const char* who;
        const char* refusal;
        long long count;
    };
    // Each row builds on the one before: a first praise raises the count, a repeat leaves it,
    // giving 1, 1, 2, 2. The counts are absolute, hence the check for 0 before the loop.
    const Case cases[] = {
        {"A0001", "", 1}, {"A0001", "您已經讚過了！", 1}, {"A0002", "", 2}, {"A0002", "您已經讚過了！", 2},
    };
    ASSERT_EQ(praise("201"), 0);
    for (const auto& c : cases) {
        EXPECT_EQ(refusal(call("au/announcementMsg_addPrise.action", c.who, Json{{"keyword", "201"}})), c.refusal)
            << c.who;
        EXPECT_EQ(praise("201"), c.count) << c.who;
    }
    EXPECT_EQ(refusal(call("au/announcementMsg_addPrise.action", "A0001", Json{{"keyword", "999999"}})), "留言不存在！");
}

// A comment is of a published document, not blank, and at most 200 characters; its
// writer is the token's employee, named as HR names him.
TEST_F(CommentRoutesTest, ACommentIsCheckedAndSignedByItsWriter) {
    // 200 characters but 600 bytes in UTF-8, so accepting it shows that the limit counts
    // characters; one more, 201, is refused.
    std::string longest;
    for (int i = 0; i < 200; ++i) longest += "讚";
    struct Case {
        const char* who;
        const char* doc;
        std::string text;
        const char* refusal;
        const char* name;
    };
    const Case cases[] = {
        {"A0001", "302", "菜單很實用", "", "王小明"},
        {"A0002", "302", longest, "", "李美麗"},
        {"A0002", "302", longest + "讚", "留言不能超過200字！", ""},
        {"A0001", "302", " \n\t ", "留言內容不能為空！", ""},
        {"A0001", "302", "", "留言內容不能為空！", ""},
        {"A0002", "999999", "沒有這篇公告", "公告不存在！", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.who) + " " + c.doc + " " + std::to_string(c.text.size()));
        const std::size_t before = comments(c.doc).size();
        // The body names A0003 as the writer, but the stored comment must carry the token's
        // employee.
        Answer a = call("au/announcementMsg_saveReply.action", c.who,
                        Json{{"keyword", c.doc}, {"message", c.text}, {"userNo", "A0003"}});
        EXPECT_EQ(refusal(a), c.refusal);
        Json after = comments(c.doc);
        // One more comment when accepted, none when refused. It is an ASSERT because after[0]
        // below, where the new comment is expected, needs an element.
        ASSERT_EQ(after.size(), before + (*c.refusal ? 0 : 1));
        if (*c.refusal) continue;
        EXPECT_EQ(after[0]["userNo"], c.who);
        EXPECT_EQ(after[0]["userNoName"], c.name);
        EXPECT_EQ(after[0]["messageContent"], c.text);
    }
}

// Without a login, a document's comments are read by its id: one nobody commented on, or
// an id longer than any document's, reads as none, and the next look finds it no different.
TEST_F(CommentRoutesTest, AnUnknownOrOverlongDocumentReadsAsOneWithoutComments) {
    const std::string megabyte(1 << 20, '9');
    struct Case {
        std::string doc;
        std::size_t count;
    };
    // Twenty nines already exceed the largest unsigned 64-bit number, 18446744073709551615, so the
    // last three ids fit no such integer and must still answer 200 with no comments.
    const Case cases[] = {
        {"302", 2}, {"999999", 0}, {std::string(20, '9'), 0}, {std::string(21, '9'), 0}, {megabyte, 0},
    };
    for (int look = 0; look < 2; ++look)
        for (const Case& c : cases) {
            // Only the first 24 characters go into the trace, with the length beside them, so a
            // failure does not print the whole megabyte.
            SCOPED_TRACE(c.doc.substr(0, 24) + " (" + std::to_string(c.doc.size()) + " characters)");
            const auto count = call("nau/announcementMsg_queryMessageCount.action", "", Json{{"keyword", c.doc}});
            ASSERT_EQ(count.status, 200);
            // The default of -1 makes a missing total fail even where 0 is expected.
            EXPECT_EQ(jsonInt(json(count), "total", -1), (long long)c.count);
            const auto latest = call("nau/announcementMsg_queryMsgFirst3.action", "", Json{{"keyword", c.doc}});
            ASSERT_EQ(latest.status, 200);
            EXPECT_EQ(json(latest)["list"].size(), c.count);
        }
}

}  // namespace
