/*
 * Checks how complaints are drawn in a list row, converted to and from JSON, listed page by page,
 * and entered, filed and reopened in the form. The first two tests work on the cell and the record
 * alone. The rest use the fixture, which logs a member in, supplies the code tables and answers
 * from a fake server. They set the answers, open a list or form, act on it through the driver,
 * then compare the screen and the recorded request bodies. An answer has to be in place before the
 * step that sends its request.
 */
#include <gtest/gtest.h>

#include "core/Navigator.h"
#include "core/records/ComplaintRecord.h"
#include "platform/foundation/Record.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Switch.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextView.h"
#include "platform/ui/Window.h"
#include "tests/fixtures/AppFixture.h"
#include "ui/fields/FormTextField.h"
#include "ui/fields/FormTextView.h"
#include "union/complaints/ComplaintFormViewController.h"
#include "union/complaints/ComplaintRecordCell.h"
#include "union/complaints/PersonalComplaintsViewController.h"

namespace hv::test {
namespace {

using List = PersonalComplaintsViewController;
using Form = ComplaintFormViewController;
const std::string kComplaintsPath = "party/partyComplaintRec_queryComplaints.action";
const std::string kComplaintSavePath = "party/partyComplaintRec_saveComplaint.action";

// A complete filed record; extra is merged over it key by key, so a test names just what differs.
// A null value in extra replaces the default with null instead of removing the key.
Json complaint(int n, Json extra = Json::object()) {
    Json c = {{"complaintRecId", n},        {"formNo", "TS" + std::to_string(n)}, {"complainType", "A"},
              {"isRealName", "N"},          {"targetType", "A"},                  {"targetScope", "一廠"},
              {"target", "張組長"},          {"complainContent", "空調不製冷"},      {"status", "1"},
              {"creater", "A0001"},         {"empName", "王小明"},                 {"affixGroupNo", ""}};
    c.update(extra);
    return c;
}

TEST(ComplaintRecordCellTest, ARowNamesTheExactStateKindAndParty) {
    struct Case {
        Json extra;
        const char* kind;
        const char* state;
        const char* party;
    };
    // In isRealName "Y" reads as 匿名, while "N" and an empty value read as 實名. Kinds B and C both
    // read as 舉報. Party codes D and F both give 其他, and a null target drops its part together with
    // the dash, leaving 其他-一廠.
    const Case cases[] = {
        {{{"isRealName", "Y"}}, "匿名-投訴", "提交", "生產單位-一廠-張組長"},
        {{{"isRealName", ""}, {"complainType", "B"}, {"status", "2"}}, "實名-舉報", "已受理", "生產單位-一廠-張組長"},
        {{{"complainType", "C"}, {"status", "4"}, {"targetType", "F"}}, "實名-舉報", "結案", "其他-一廠-張組長"},
        {{{"status", "X"}, {"targetType", "D"}, {"target", nullptr}}, "實名-投訴", "駁回", "其他-一廠"},
        {{{"status", "0"}, {"targetType", "B"}}, "實名-投訴", "開立", "服務單位-一廠-張組長"},
        // A code the screens do not know is left unnamed, never read as a rejection.
        {{{"status", "3"}, {"targetType", "C"}}, "實名-投訴", "", "餐飲-一廠-張組長"},
        {{{"status", "abc"}}, "實名-投訴", "", "生產單位-一廠-張組長"},
    };
    // One cell takes all the records in turn, as a reused table row does. A label left over from
    // the previous record would show up here, for instance 開立 still standing when status "3" must
    // give an empty text.
    auto cell = std::make_shared<ComplaintRecordCell>();
    for (const Case& c : cases) {
        auto record = recordFromJson<ComplaintRecord>(complaint(1, c.extra));
        cell->setComplaintRec(record);
        EXPECT_EQ(cell->kindLabel()->text(), c.kind) << c.extra.dump();
        EXPECT_EQ(cell->recordStatus()->text(), c.state) << c.extra.dump();
        EXPECT_EQ(cell->appealedObject()->text(), c.party) << c.extra.dump();
        EXPECT_EQ(cell->creater()->text(), "A0001-王小明");
    }
}

TEST(ComplaintRecordTest, TheIdStaysANumberAndUnsetFieldsAreNotSent) {
    // The unknown key is dropped on reading, so it cannot come back when the record is written out
    // again.
    auto record = recordFromJson<ComplaintRecord>(Json{{"complaintRecId", 12}, {"status", "1"}, {"unknown", 1}});
    EXPECT_EQ(record.complaintRecId, 12);
    EXPECT_FALSE(record.formNo);
    EXPECT_EQ(recordToJson(record), (Json{{"complaintRecId", 12}, {"status", "1"}}));
}

class ComplaintScreensTest : public AppFixture {
protected:
    void SetUp() override {
        loginAs("A0001", "test-token", {{"userName", "王小明"}, {"mobilePhone", "13800000001"}});
        // Scope codes start with the code of their party kind, so "A-1" and "A-2" belong to 生產單位
        // and "B-1" to 服務單位. "F" stands first in the kinds table but is not offered by the picker,
        // which starts at "A"; the row numbers used below depend on that.
        answerCodeTable("QD_COMPLAINT_REC", "TARGET_TYPE",
                        {{"F", "薪資"}, {"A", "生產單位"}, {"B", "服務單位"}, {"C", "餐飲"}, {"D", "其他"}});
        answerCodeTable("QD_COMPLAINT_REC", "TARGETSCOPE",
                        {{"A-1", "一廠"}, {"A-2", "二廠"}, {"B-1", "宿舍"}, {"C-1", "A區食堂"}, {"D-1", "其他"}});
    }
    // The server's list of `count` records, sliced by "page" and "limit", with "total".
    void answerList(int count) {
        server().answer("POST", "/vlhb/" + kComplaintsPath, [count](const RecordedRequest& r) {
            Json body = r.json().value_or(Json::object());
            const int page = int(jsonInt(body, "page", 1)), limit = int(jsonInt(body, "limit", 10));
            Json rows = Json::array();
            // Page 3 with limit 10 of 25 records runs i from 20 to 24 and gives five rows, ids 21
            // to 25. A page past the end gives an empty array.
            for (int i = (page - 1) * limit; i < std::min(count, page * limit); ++i) rows.push_back(complaint(i + 1));
            return FakeResponse{200, Json{{"complaintRecList", rows}, {"total", count}}.dump()};
        });
    }
    std::shared_ptr<List> openList() {
        auto list = Navigator::make<List>(List::kStoryboard, List::kIdentifier);
        window = show(list);
        settle();
        return list;
    }
    // Without a record the form opens for a new complaint, with one it shows a filed complaint.
    // The record is set before the push, so the form has it before it is shown. The plain root
    // controller below gives 返回 somewhere to return to.
    std::shared_ptr<Form> openForm(std::optional<Json> record = std::nullopt) {
        auto form = Navigator::make<Form>(Form::kStoryboard, Form::kIdentifier);
        if (record) form->setComplaintRec(recordFromJson<ComplaintRecord>(*record));
        auto root = std::make_shared<ViewController>();
        window = show(root);
        root->navigationController()->pushViewController(form, false);
        settle();
        return form;
    }
    // Picks one album picture through the panel; the server starts group "G7" with it.
    void addPhoto() {
        answer("hr/permissionImgUpload.action", Json{{"affixGroupNo", "G7"}});
        answer("hr/queryAffix.action",
               Json{{"fileInfoList", {{{"affixId", 71}, {"fileName", "71.jpg"}, {"fileOldName", "IMG_0001.jpg"}}}}});
        ASSERT_NO_FATAL_FAILURE(pickAlbumPhoto());
    }
    std::shared_ptr<ViewController> top() { return window ? driverTop() : nullptr; }
    std::shared_ptr<ViewController> driverTop();
    // Fills a new complaint through the screen: kind, party's kind and scope, text.
    void fillNew(Form& form) {
        // Row 1 of the kinds is 舉報. The party's second column is not turned, so with the tables of
        // SetUp the scope is the single entry of 服務單位, 宿舍. Callers wrap this helper in
        // ASSERT_NO_FATAL_FAILURE because a failed ASSERT ends the helper and not the test.
        ASSERT_TRUE(driver().tap(form.typeField()).ok);
        ASSERT_TRUE(driver().pickRow("complaintPicker", 1).ok);
        ASSERT_TRUE(driver().tap("確定").ok);
        ASSERT_TRUE(driver().tap(form.targetKindField()).ok);
        ASSERT_TRUE(driver().pickRow("complaintPicker", 1, 0).ok);  // 服務單位
        ASSERT_TRUE(driver().tap("確定").ok);
        ASSERT_TRUE(driver().type(form.contentView()->textView(), "宿舍熱水不熱").ok);
    }
    std::shared_ptr<Window> window;
};

std::shared_ptr<ViewController> ComplaintScreensTest::driverTop() {
    auto root = window->rootViewController();
    auto nav = std::dynamic_pointer_cast<NavigationController>(root);
    return nav ? nav->topViewController() : root;
}

TEST_F(ComplaintScreensTest, TheListPagesByLimitUntilTheTotalAndEachShowingReadsPageOneAgain) {
    answerList(25);
    auto list = openList();
    EXPECT_EQ(list->title(), "個人投訴舉報記錄");
    auto asked = sent(kComplaintsPath);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(*asked[0].json(), (Json{{"page", 1}, {"limit", 10}}));
    EXPECT_EQ(asked[0].header("token"), "test-token");
    EXPECT_EQ(list->list().count(), 10u);

    // With 25 records the pages hold 10, 10 and 5, so page 3 is the last to be asked for.
    for (int page : {2, 3}) {
        ASSERT_TRUE(driver().loadMore(list->tableView()).ok);
        settle();
        EXPECT_EQ(*sent(kComplaintsPath).back().json(), (Json{{"page", page}, {"limit", 10}}));
    }
    EXPECT_EQ(list->list().count(), 25u);
    driver().loadMore(list->tableView());
    settle();
    EXPECT_EQ(sent(kComplaintsPath).size(), 3u);  // everything is held: nothing more is asked

    // Back from a complaint, page 1 again.
    ASSERT_TRUE(driver().tap("TS1").ok);
    settle();
    ASSERT_TRUE(std::dynamic_pointer_cast<Form>(top()));
    ASSERT_TRUE(driver().tap("返回").ok);
    settle();
    EXPECT_EQ(*sent(kComplaintsPath).back().json(), (Json{{"page", 1}, {"limit", 10}}));
    // Page 1 replaces the 25 rows held before the complaint was opened; appending would give 35.
    EXPECT_EQ(list->list().count(), 10u);
}

TEST_F(ComplaintScreensTest, AnEmptyListShowsOneRowThatOpensNothingAndDoesNotScroll) {
    answerList(0);
    auto list = openList();
    EXPECT_NE(driver().screen().find("暫無投訴/舉報記錄"), std::string::npos);
    EXPECT_TRUE(rowsToTap().empty());
    EXPECT_FALSE(list->tableView()->isScrollEnabled());
}

TEST_F(ComplaintScreensTest, ANewComplaintIsFiledWithTheSevenKeysAndTheListShowsIt) {
    answerList(0);
    auto list = openList();
    ASSERT_TRUE(driver().tap("+").ok);
    settle();
    auto form = std::dynamic_pointer_cast<Form>(top());
    ASSERT_TRUE(form);
    EXPECT_EQ(form->statusLabel()->text(), "開立");
    EXPECT_TRUE(form->anonymousSwitch()->isOn());

    // The party's kinds are "A" to "D" only, each with its own scopes.
    ASSERT_TRUE(driver().tap(form->targetKindField()).ok);
    EXPECT_FALSE(driver().pickRow("complaintPicker", 4, 0).ok);
    ASSERT_TRUE(driver().pickRow("complaintPicker", 0, 0).ok);
    EXPECT_TRUE(driver().pickRow("complaintPicker", 1, 1).ok);  // 二廠
    // Turning the first column to another kind swaps the second column's rows. 二廠 was picked under
    // 生產單位, and 服務單位 has just 宿舍, so row 1 no longer exists.
    ASSERT_TRUE(driver().pickRow("complaintPicker", 1, 0).ok);  // 服務單位: one scope
    EXPECT_FALSE(driver().pickRow("complaintPicker", 1, 1).ok);
    ASSERT_TRUE(driver().tap("確定").ok);
    EXPECT_EQ(form->targetKindField()->text(), "服務單位-宿舍");

    ASSERT_TRUE(driver().tap(form->typeField()).ok);
    ASSERT_TRUE(driver().pickRow("complaintPicker", 1).ok);
    ASSERT_TRUE(driver().tap("確定").ok);
    EXPECT_EQ(form->typeField()->text(), "舉報");
    ASSERT_TRUE(driver().type(form->contentView()->textView(), "宿舍熱水不熱").ok);
    ASSERT_TRUE(driver().tap(form->anonymousSwitch()).ok);  // off: named

    // Both answers are set before the tap, because a successful save goes back to the list, which
    // then asks for its first page again.
    answer(kComplaintSavePath, Json{{"success", true}});
    answerList(1);
    ASSERT_TRUE(driver().tap("提交").ok);
    settle();
    auto saved = sent(kComplaintSavePath);
    ASSERT_EQ(saved.size(), 1u);
    // The body is compared whole: exactly these keys under "complain", with target and
    // affixGroupNo sent as empty texts when nothing was entered. The scope goes as its name, 宿舍,
    // and not as its code "B-1", while the party's kind goes as the code "B".
    EXPECT_EQ(*saved[0].json(),
              (Json{{"complain",
                     {{"complainType", "B"}, {"isRealName", "N"}, {"targetType", "B"}, {"targetScope", "宿舍"},
                      {"target", ""}, {"complainContent", "宿舍熱水不熱"}, {"affixGroupNo", ""}}}}));
    EXPECT_EQ(top(), list);
    EXPECT_EQ(list->list().count(), 1u);
}

TEST_F(ComplaintScreensTest, MissingEntriesAreNamedInOrderAndNothingIsSent) {
    auto form = openForm();
    ASSERT_TRUE(driver().tap("提交").ok);
    EXPECT_EQ(overlayTexts(), std::vector<std::string>{"請選擇投訴類型"});
    ASSERT_TRUE(driver().tap(form->typeField()).ok);
    // 確定 without turning the picker takes the row it stands on, so the type counts as chosen and
    // the next check moves on to the party.
    ASSERT_TRUE(driver().tap("確定").ok);
    // The overlay texts are compared as a whole list, so the earlier message must have gone before
    // the next submission.
    driver().advance(3);
    ASSERT_TRUE(driver().tap("提交").ok);
    EXPECT_EQ(overlayTexts(), std::vector<std::string>{"請選擇投訴對象類型和範圍"});
    ASSERT_TRUE(driver().tap(form->targetKindField()).ok);
    ASSERT_TRUE(driver().tap("確定").ok);
    driver().advance(3);
    ASSERT_TRUE(driver().tap("提交").ok);
    EXPECT_EQ(overlayTexts(), std::vector<std::string>{"投訴/舉報內容不能為空"});
    EXPECT_TRUE(sent(kComplaintSavePath).empty());
}

TEST_F(ComplaintScreensTest, ConfirmingAKindWithoutScopesChangesNothing) {
    // A scope table of one entry is taken as empty: no kind has scopes.
    answerCodeTable("QD_COMPLAINT_REC", "TARGETSCOPE", {{"A-1", "一廠"}});
    auto form = openForm();
    ASSERT_TRUE(driver().tap(form->targetKindField()).ok);
    EXPECT_FALSE(driver().pickRow("complaintPicker", 0, 1).ok);
    driver().tap("確定");
    EXPECT_EQ(form->targetKindField()->text(), "");
    // Filling in everything else shows that the party alone holds the form back, even after 服務單位
    // was turned to and confirmed.
    ASSERT_NO_FATAL_FAILURE(fillNew(*form));
    EXPECT_EQ(form->targetKindField()->text(), "");
    ASSERT_TRUE(driver().tap("提交").ok);
    EXPECT_EQ(overlayTexts(), std::vector<std::string>{"請選擇投訴對象類型和範圍"});
    EXPECT_TRUE(sent(kComplaintSavePath).empty());
}

TEST_F(ComplaintScreensTest, TheTextsStopAtTheirLimitsCountedAsThePhoneCounts) {
    auto form = openForm();
    const std::string nine = "一二三四五六七八九";
    std::string text;
    for (int i = 0; i < 17; ++i) text += nine + "十";  // 170 characters
    ASSERT_TRUE(driver().type(form->contentView()->textView(), text).ok);
    std::string kept;
    for (int i = 0; i < 16; ++i) kept += nine + "十";  // 160
    EXPECT_EQ(form->contentView()->textView()->text(), kept);

    // Fifteen in the party's name; an emoji that does not fit whole is not split.
    ASSERT_TRUE(driver().type(form->targetView()->textView(), "一二三四五六七八九十一二三四😀").ok);
    EXPECT_EQ(form->targetView()->textView()->text(), "一二三四五六七八九十一二三四");
    ASSERT_TRUE(driver().clear(form->targetView()->textView()).ok);
    ASSERT_TRUE(driver().type(form->targetView()->textView(), "一二三四五六七八九十一二三四五六").ok);
    EXPECT_EQ(form->targetView()->textView()->text(), "一二三四五六七八九十一二三四五");
}

TEST_F(ComplaintScreensTest, ATapBesideTheFieldsEndsTheTypingAndOnlyWhileTheKeyboardIsUp) {
    auto form = openForm();
    auto text = form->contentView()->textView();
    // At rest the form itself takes no tap: a caption passes it on to nothing.
    EXPECT_FALSE(driver().tap("單號:").ok);
    ASSERT_TRUE(driver().type(text, "宿舍熱水不熱").ok);
    ASSERT_TRUE(text->isFirstResponder());
    // The same tap that was refused at rest now lands and ends the typing. With the keyboard gone
    // it is refused again.
    ASSERT_TRUE(driver().tap("單號:").ok);
    EXPECT_FALSE(text->isFirstResponder());
    EXPECT_EQ(text->text(), "宿舍熱水不熱");
    EXPECT_FALSE(driver().tap("單號:").ok);
}

TEST_F(ComplaintScreensTest, OneTapFilesOneComplaintAndAFailureLetsTheMemberTryAgain) {
    auto form = openForm();
    ASSERT_NO_FATAL_FAILURE(fillNew(*form));
    // The reply is held back half a second, which leaves time for the second tap to meet a
    // disabled button. The errormessage of the reply is what the member sees.
    server().answer("POST", "/vlhb/" + kComplaintSavePath, 552, Json{{"errormessage", "系統繁忙"}}, Seconds(0.5));
    ASSERT_TRUE(driver().tap("提交").ok);
    EXPECT_FALSE(form->submitButton()->isEnabled());
    EXPECT_FALSE(driver().tap("提交").ok);
    settle();
    EXPECT_EQ(sent(kComplaintSavePath).size(), 1u);
    EXPECT_TRUE(form->submitButton()->isEnabled());
    EXPECT_EQ(overlayTexts(), std::vector<std::string>{"系統繁忙"});
    EXPECT_EQ(top(), form);  // the entries stay
    EXPECT_EQ(form->contentView()->textView()->text(), "宿舍熱水不熱");
}

TEST_F(ComplaintScreensTest, PhotosGoWithANewComplaintAndBackDeletesOnlyANewOnes) {
    answer("hr/deletePermissionImgs.action", Json{{"success", true}});
    answer(kComplaintSavePath, Json{{"success", true}});
    auto form = openForm();
    ASSERT_NO_FATAL_FAILURE(fillNew(*form));
    // The switch starts on, so one tap turns it off. The photo is added after that, because
    // returning from the album shows the form again and that must not reset the switch.
    ASSERT_TRUE(driver().tap(form->anonymousSwitch()).ok);  // off: named
    ASSERT_NO_FATAL_FAILURE(addPhoto());
    EXPECT_FALSE(form->anonymousSwitch()->isOn());  // coming back from the album keeps it
    ASSERT_TRUE(driver().tap("提交").ok);
    settle();
    ASSERT_EQ(sent(kComplaintSavePath).size(), 1u);
    Json filed = sent(kComplaintSavePath)[0].json()->at("complain");
    EXPECT_EQ(filed["affixGroupNo"], "G7");
    EXPECT_EQ(filed["isRealName"], "N");
    // Once filed, the group belongs to the complaint, so a successful save must not trigger the
    // deletion that giving up does.
    EXPECT_TRUE(sent("hr/deletePermissionImgs.action").empty());

    // A new complaint given up takes its photos with it; a filed one leaves them.
    form = openForm();
    ASSERT_NO_FATAL_FAILURE(addPhoto());
    ASSERT_TRUE(driver().tap("返回").ok) << driver().screen();
    settle();
    ASSERT_EQ(sent("hr/deletePermissionImgs.action").size(), 1u);
    EXPECT_EQ(*sent("hr/deletePermissionImgs.action")[0].json(), (Json{{"affixGroupNo", "G7"}}));
    // The photos added earlier caused queries too, so the count is taken here and just the
    // difference is checked.
    const auto photosAsked = sent("hr/queryAffix.action").size();
    form = openForm(complaint(7, {{"affixGroupNo", "G1"}}));
    // Its photos are asked for once, whichever code table answers last.
    EXPECT_EQ(sent("hr/queryAffix.action").size(), photosAsked + 1);
    ASSERT_TRUE(driver().tap("返回").ok);
    settle();
    EXPECT_EQ(sent("hr/deletePermissionImgs.action").size(), 1u);
}

TEST_F(ComplaintScreensTest, AFiledComplaintIsReadOnlyWithItsStateAndResult) {
    struct Case {
        Json extra;
        const char* state;
        bool result;
    };
    // A dealResult in the record brings up the result view; a record without one keeps it hidden.
    // Status "3" has no name, so its label is empty.
    const Case cases[] = {
        {{{"status", "X"}, {"dealResult", "與事實不符"}}, "駁回", true},
        {{{"status", "4"}, {"dealResult", "已處理"}}, "結案", true},
        {{{"status", "2"}}, "已受理", false},
        {{{"status", "3"}}, "", false},
    };
    for (const Case& c : cases) {
        auto form = openForm(complaint(7, c.extra));
        EXPECT_EQ(form->statusLabel()->text(), c.state) << c.extra.dump();
        EXPECT_EQ(!form->resultView()->isHidden(), c.result) << c.extra.dump();
        if (c.result) EXPECT_EQ(form->resultView()->textView()->text(), c.extra.value("dealResult", ""));
        EXPECT_TRUE(form->submitButton()->isHidden());
        EXPECT_EQ(form->typeField()->text(), "投訴");
        EXPECT_EQ(form->targetKindField()->text(), "生產單位-一廠");
        EXPECT_EQ(form->targetView()->textView()->text(), "張組長");
        EXPECT_FALSE(form->anonymousSwitch()->isOn());
        EXPECT_FALSE(driver().tap(form->typeField()).ok);
        EXPECT_FALSE(driver().tap(form->anonymousSwitch()).ok);
        EXPECT_FALSE(driver().type(form->contentView()->textView(), "改").ok);
    }
}

}  // namespace
}  // namespace hv::test
