/*
 * Checks the rules behind editing a dating profile, first as plain functions and then through the
 * editor with canned server answers. The rule tests compare a record with an earlier snapshot,
 * read typed heights and work out photo strip sizes. The screen tests register an answer, open the
 * editor, act through the driver as a user would, and then read the controls, the record and the
 * requests sent. An answer has to be registered before the step that asks for it, and settle() has
 * to run before the outcome of a request is read.
 */
#include <filesystem>
#include <fstream>

#include "core/AppDelegate.h"
#include "core/MixUtil.h"
#include "matchmaking/member/MeetingPerInfoCell.h"
#include "matchmaking/profile/DatingProfileRules.h"
#include "matchmaking/profile/DatingProfileSnapshot.h"
#include "matchmaking/profile/MeetingMineDetailInfoTableViewController.h"
#include "matchmaking/profile/MeetingMineTableViewController.h"
#include "matchmaking/records/DatingMember.h"
#include "platform/media/ImageEncoding.h"
#include "platform/media/PhotoLibrary.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextView.h"
#include "ui/attachments/AttachmentPanel.h"
#include "ui/fields/FormTextField.h"
#include "ui/fields/FormTextView.h"
#include "tests/matchmaking/MeetingTestSupport.h"

namespace hv::test {
namespace {

using Editor = MeetingMineDetailInfoTableViewController;

// Each field the save rule asks for is filled in, so a case can break one field and see its effect
// alone. The income has its name beside its code; the star sign holds a code only, and that code
// is what counts as a change.
DatingMember filledProfile() {
    DatingMember m;
    m.datingMemberId = 111;
    m.height = 175;
    m.bloodType = "A";
    m.constellation = "03";
    m.incomeRange = "2";
    m.incomeRangeName = "3000-5000";
    m.weChatNo = "wx_a0001";
    m.qqNo = "11507";
    m.intresting = "爬山";
    m.partnerRequirment = "真誠";
    m.loveDeclaration = "願得一人心";
    m.isPersonalPublic = "N";
    return m;
}

// complete() looks at the record alone, while differsFrom() compares it with the snapshot. Income
// is split between the two: clearing its code makes the record incomplete, but only a new name
// counts as a change. Code "2" turned into "3" under the same name is therefore complete and
// unchanged.
TEST(DatingProfileRulesTest, TheSaveRuleNeedsEveryDatingFieldAndAChangeAndRestoreBringsTheSnapshotBack) {
    struct Case {
        const char* name;
        std::function<void(DatingMember&)> edit;
        bool complete, changed;
    };
    const Case cases[] = {
        {"as loaded", [](DatingMember&) {}, true, false},
        {"a new star sign", [](DatingMember& m) { m.constellation = "12"; }, true, true},
        {"the same height typed again", [](DatingMember& m) { m.height = 175; }, true, false},
        {"another height", [](DatingMember& m) { m.height = 176; }, true, true},
        {"the income's name only", [](DatingMember& m) { m.incomeRangeName = "5000-8000"; }, true, true},
        {"the income's code only", [](DatingMember& m) { m.incomeRange = "3"; }, true, false},
        {"an income's name without its code", [](DatingMember& m) { m.incomeRange.clear(); }, false, false},
        {"made public", [](DatingMember& m) { m.isPersonalPublic = "Y"; }, true, true},
        {"QQ cleared", [](DatingMember& m) { m.qqNo.clear(); }, false, true},
        {"no height", [](DatingMember& m) { m.height.reset(); }, false, true},
        {"no love declaration", [](DatingMember& m) { m.loveDeclaration.clear(); }, false, true},
    };
    for (const Case& c : cases) {
        DatingMember m = filledProfile();
        const auto snapshot = DatingProfileSnapshot::of(m);
        c.edit(m);
        EXPECT_EQ(DatingProfileSnapshot::complete(m), c.complete) << c.name;
        EXPECT_EQ(snapshot.differsFrom(m), c.changed) << c.name;
        snapshot.restoreInto(m);
        EXPECT_FALSE(snapshot.differsFrom(m)) << c.name;
    }
    // A new profile gives its typed height back up; a kept one returns to its own.
    DatingMember fresh;
    const auto empty = DatingProfileSnapshot::of(fresh);
    EXPECT_EQ(empty.isPersonalPublic, "N");
    fresh.height = 160;
    empty.restoreInto(fresh);
    EXPECT_FALSE(fresh.height);
    DatingMember kept = filledProfile();
    const auto before = DatingProfileSnapshot::of(kept);
    kept.height = 190;
    before.restoreInto(kept);
    EXPECT_EQ(kept.height, 175);
}

// Blanks at both ends are dropped before the digits are counted, so " 170\n" is stored as 170,
// while a blank between digits refuses the entry. Text of blanks alone is Empty, not Refused.
// Small values are taken as they come: "000" is stored as 0.
TEST(DatingProfileRulesTest, AHeightIsOneToThreeDigitsAndAnythingElseLeavesTheStoredOne) {
    using DatingProfileRules::HeightEntry;
    struct Case { const char* typed; HeightEntry entry; std::optional<long long> height; };
    const Case cases[] = {
        {"160", HeightEntry::Stored, 160},  {" 170\n", HeightEntry::Stored, 170}, {"000", HeightEntry::Stored, 0},
        {"1600", HeightEntry::Refused, 175}, {"16a", HeightEntry::Refused, 175}, {"1 6", HeightEntry::Refused, 175},
        {"一六〇", HeightEntry::Refused, 175}, {"", HeightEntry::Empty, 175},     {"  ", HeightEntry::Empty, 175},
    };
    for (const Case& c : cases) {
        // Starting each case from 175 makes a refused or empty entry visible as an untouched
        // value.
        std::optional<long long> height = 175;
        EXPECT_EQ(DatingProfileRules::readHeight(c.typed, height), c.entry) << c.typed;
        EXPECT_EQ(height, c.height) << c.typed;
    }
}

// The expected widths fit 14 plus 71 for each place, with the add button taking a place of its own
// up to eleven photos. No photos give 71 + 14 = 85, one gives 2 * 71 + 14 = 156, eleven give 12 *
// 71 + 14 = 866. The twelfth photo takes the button's place, so the width stays 866.
TEST(DatingProfileRulesTest, TheStripMakesRoomForTheAddButtonUntilItIsFullAndTheBrowserStartsAtTheCover) {
    const std::pair<std::size_t, double> widths[] = {{0, 85}, {1, 156}, {11, 866}, {12, 866}};
    for (const auto& [photos, width] : widths) EXPECT_EQ(DatingProfileRules::stripWidth(photos), width) << photos;
    struct Case { bool forCover; std::size_t thumbnail; bool hasCover; std::size_t index; };
    // The cover, when there is one, sits at index 0 and pushes the others back: thumbnail 1 opens
    // at 2 with a cover and at 1 without. Asking for the cover gives 0 whatever thumbnail number
    // comes along, here 3.
    const Case cases[] = {{true, 3, true, 0}, {false, 1, true, 2}, {false, 1, false, 1}, {false, 0, true, 1}};
    for (const Case& c : cases)
        EXPECT_EQ(DatingProfileRules::browserIndex(c.forCover, c.thumbnail, c.hasCover), c.index) << c.thumbnail;
}

// Gives the editor tests their code tables, one downloadable picture and the steps they share.
// Steps that assert return void, because a gtest ASSERT can only leave a void function; callers
// wrap them in ASSERT_NO_FATAL_FAILURE so that a failed step ends the test as well.
class ProfileEditorTest : public MeetingFixture {
protected:
    // The tests pick by row number and rely on the order of these tables: row 0 of the blood types
    // is A and row 1 is B. Reordering a table would change what they choose.
    ProfileEditorTest() {
        answerCodeTable(Editor::kTable, "BLOOD_TYPE", {{"A", "A型"}, {"B", "B型"}});
        answerCodeTable(Editor::kTable, "CONSTELLATION", {{"03", "雙子座"}, {"12", "雙魚座"}});
        answerCodeTable(Editor::kTable, "INCOME_RANGE", {{"2", "3000-5000"}, {"3", "5000-8000"}});
        server().answer("GET", "/vlhb/resources/download/g/cover.jpg", 200, jpeg(30), "image/jpeg");
    }
    static std::string jpeg(int side) {
        RgbPixels p;
        p.width = p.height = side;
        p.rgb.assign(static_cast<std::size_t>(side * side * 3), '\x60');
        return *encodeJpeg(p, 90);
    }
    // A0001's profile as the server sends it, counts and requests included.
    Json ownProfile() {
        // Holds more than a save may send: likeNum, memberLvl, status, mobilePhone, degressName
        // and datFollower are here so that a test can see them left out.
        return Json{{"datingMemberId", 111}, {"empNo", "A0001"}, {"empName", "王小明"}, {"sex", "1"},
                    {"height", 175}, {"bloodType", "A"}, {"bloodTypeName", "A型"}, {"constellation", "03"},
                    {"constellationName", "雙子座"}, {"incomeRange", "2"}, {"incomeRangeName", "3000-5000"},
                    {"weChatNo", "wx_a0001"}, {"qqNo", "11507"}, {"intresting", "爬山"}, {"partnerRequirment", "真誠"},
                    {"loveDeclaration", "願得一人心"}, {"isPersonalPublic", "N"}, {"imgGroupNo", "G11"},
                    {"datBir", "1990-06-18T00:00:00"}, {"likeNum", 19}, {"memberLvl", 3}, {"status", "Y"},
                    {"mobilePhone", "13913580237"}, {"degressName", "本科"},
                    {"datFollower", {{"status", "W"}, {"datingFollowerId", 4}}}};
    }
    Json coverOnly() {
        return Json::array({{{"imgInfoId", 50}, {"isCoverImg", "Y"},
                             {"imgUrl", server().url("/vlhb/resources/download/g/cover.jpg")},
                             {"smallImgUrl", server().url("/vlhb/resources/download/g/cover.jpg")}}});
    }
    // The photo list is answered first because the editor asks for it while opening. The record
    // itself is passed straight to Editor::open. The result is null when something other than the
    // editor ends up on top.
    std::shared_ptr<Editor> openEditor(const Json& member, const Json& photos) {
        answer("hr/queryImgs.action", Json{{"fileInfoList", photos}});
        auto root = std::make_shared<ViewController>();
        window = show(root);
        Editor::open(*root, recordFromJson<DatingMember>(member));
        settle();
        return std::dynamic_pointer_cast<Editor>(top());
    }
    std::shared_ptr<ViewController> top() {
        return std::dynamic_pointer_cast<NavigationController>(window->rootViewController())->topViewController();
    }
    void pickBloodType(int row) {
        ASSERT_TRUE(driver().tap("bloodType").ok) << driver().screen();
        ASSERT_TRUE(driver().pickRow("profilePicker", row).ok) << driver().screen();
        ASSERT_TRUE(driver().tap("確定").ok) << driver().screen();
    }
    // Clearing comes first because the field may already hold a value. Giving up first responder
    // ends the typing, so the checks that follow see the entry as judged and stored, not as half
    // typed text.
    void retype(const char* field, const std::string& text) {
        ASSERT_TRUE(driver().clear(field).ok) << driver().screen();
        ASSERT_TRUE(driver().type(field, text).ok) << driver().screen();
        driver().find<TextField>(field)->resignFirstResponder();
    }
};

// Follows one change from the picker to the request and back to the screen. After the save the
// user must count as having a profile, which the other matchmaking screens can read without asking
// the server again.
TEST_F(ProfileEditorTest, AnEditedProfileSendsOnlyItsOwnFieldsAndItsIdServesTheOtherScreensAtOnce) {
    loginMember("A0001", "1", false);
    auto editor = openEditor(ownProfile(), coverOnly());
    ASSERT_TRUE(editor);
    EXPECT_FALSE(driver().tap(editor->saveButton()).ok);  // nothing changed yet
    EXPECT_FALSE(driver().type("height", "180").ok);      // view mode
    ASSERT_TRUE(driver().tap("編輯").ok);
    ASSERT_NO_FATAL_FAILURE(pickBloodType(1));
    EXPECT_EQ(driver().find<TextField>("bloodType")->text(), "B型");
    Json saved = ownProfile();
    saved["bloodType"] = "B";
    saved["bloodTypeName"] = "B型";
    answer(Editor::kSavePath, Json{{"datingMember", saved}});
    ASSERT_TRUE(driver().tap(editor->saveButton()).ok);
    settle();

    const auto sentSaves = sent(Editor::kSavePath);
    ASSERT_EQ(sentSaves.size(), 1u);
    // The whole body is compared, so a field too many fails as surely as a missing one. Of the
    // three coded fields only the income sends its name too; bloodTypeName and constellationName
    // stay behind. deptNo stands beside the member, not inside it.
    const Json expected{{"datingMember",
                         {{"datingMemberId", 111}, {"height", 175}, {"empNo", "A0001"}, {"incomeRange", "2"},
                          {"incomeRangeName", "3000-5000"}, {"constellation", "03"}, {"bloodType", "B"},
                          {"intresting", "爬山"}, {"loveDeclaration", "願得一人心"}, {"partnerRequirment", "真誠"},
                          {"weChatNo", "wx_a0001"}, {"qqNo", "11507"}, {"imgGroupNo", "G11"},
                          {"datBir", "1990-06-18T00:00:00"}, {"isPersonalPublic", "N"}}},
                        {"deptNo", "D100"}};
    EXPECT_EQ(sentSaves[0].json().value_or(Json()), expected);
    EXPECT_GT(std::ranges::count(overlayTexts(), std::string("保存成功！")), 0);
    EXPECT_TRUE(OwnProfileId::loggedInHasProfile());
    // The saved profile becomes the new starting point: nothing counts as changed, so the button
    // is disabled, while edit mode stays on.
    EXPECT_FALSE(editor->saveButton()->isEnabled());
    EXPECT_TRUE(editor->isEditing());
}

// While 保存 waits for a photo or a field, the editor says which under it: a profile
// whose coded fields hold their names alone waits for their codes, picked again.
TEST_F(ProfileEditorTest, ADisabledSaveNamesWhatItWaitsFor) {
    loginMember("A0001", "1", true);
    // Erasing the codes leaves bloodTypeName and the others, so the fields have a name to show but
    // no code to send.
    Json namesOnly = ownProfile();
    for (const char* code : {"bloodType", "constellation", "incomeRange"}) namesOnly.erase(code);
    auto editor = openEditor(namesOnly, Json::array());
    const std::string hint = "保存前請補全：";
    EXPECT_EQ(driver().screen().find(hint), std::string::npos);  // not while only viewing
    ASSERT_TRUE(driver().tap("編輯").ok);
    EXPECT_NE(driver().screen().find(hint + "照片、血型、星座、月收入範圍"), std::string::npos) << driver().screen();
    // Row 0 is the A the profile already named, but picking it fills in the code, so 血型 leaves the
    // list.
    ASSERT_NO_FATAL_FAILURE(pickBloodType(0));
    EXPECT_FALSE(driver().tap(editor->saveButton()).ok);
    EXPECT_NE(driver().screen().find(hint + "照片、星座、月收入範圍"), std::string::npos) << driver().screen();
    for (const char* field : {"constellation", "incomeRange"}) {
        ASSERT_TRUE(driver().tap(field).ok) << driver().screen();
        ASSERT_TRUE(driver().pickRow("profilePicker", 0).ok) << driver().screen();
        ASSERT_TRUE(driver().tap("確定").ok) << driver().screen();
    }
    EXPECT_NE(driver().screen().find(hint + "照片"), std::string::npos) << driver().screen();
    EXPECT_FALSE(editor->saveButton()->isEnabled());
    // The picked codes count as edits, so leaving asks first, and 放棄 returns to view mode, where
    // the hint is not shown.
    ASSERT_TRUE(driver().tap("取消").ok);
    ASSERT_TRUE(driver().tapAlertButton("放棄").ok);
    EXPECT_EQ(driver().screen().find(hint), std::string::npos);
}

TEST_F(ProfileEditorTest, AClearedContactNumberIsClearedAndTheSaveWaitsForANewOne) {
    loginMember("A0001", "1", true);
    auto editor = openEditor(ownProfile(), coverOnly());
    ASSERT_TRUE(driver().tap("編輯").ok);
    // The new blood type keeps the profile changed throughout, so from here the button depends
    // only on whether the fields are filled.
    ASSERT_NO_FATAL_FAILURE(pickBloodType(1));
    ASSERT_TRUE(editor->saveButton()->isEnabled());
    for (const char* field : {"weChatNo", "qqNo"}) {
        ASSERT_NO_FATAL_FAILURE(retype(field, "  "));
        EXPECT_FALSE(editor->saveButton()->isEnabled()) << field;
        ASSERT_NO_FATAL_FAILURE(retype(field, std::string(field) == "qqNo" ? "22222" : "wx_new"));
        EXPECT_TRUE(editor->saveButton()->isEnabled()) << field;
    }
    EXPECT_EQ(editor->record().weChatNo, "wx_new");
    EXPECT_EQ(editor->record().qqNo, "22222");
}

TEST_F(ProfileEditorTest, GivingUpEditsBringsBackTheCodesNamesAndHeightAfterAsking) {
    loginMember("A0001", "1", true);
    auto editor = openEditor(ownProfile(), coverOnly());
    ASSERT_TRUE(driver().tap("編輯").ok);
    // Four digits are refused: the field gets the wrong mark and the record stays at 175, so the
    // later 182 is the first new height to be stored.
    ASSERT_NO_FATAL_FAILURE(retype("height", "1600"));
    EXPECT_EQ(editor->heightField()->rightImgName(), DatingProfileRules::kHeightWrong);
    EXPECT_EQ(editor->record().height, 175);
    ASSERT_NO_FATAL_FAILURE(retype("height", "182"));
    EXPECT_EQ(editor->heightField()->rightImgName(), DatingProfileRules::kHeightRight);
    ASSERT_NO_FATAL_FAILURE(pickBloodType(1));

    ASSERT_TRUE(driver().tap("取消").ok);
    ASSERT_EQ(AlertView::visibleAlerts().size(), 1u);
    EXPECT_EQ(AlertView::visibleAlerts()[0]->title(), "是否放棄編輯內容？");
    // 繼續編輯 closes the question and must leave the record as edited, so B is still there when the
    // second 取消 asks again.
    ASSERT_TRUE(driver().tapAlertButton("繼續編輯").ok);
    EXPECT_EQ(editor->record().bloodType, "B");
    ASSERT_TRUE(driver().tap("取消").ok);
    ASSERT_TRUE(driver().tapAlertButton("放棄").ok);
    // Record and fields are checked apart, because a restored record does not by itself show that
    // the screen was filled from it again.
    EXPECT_EQ(editor->record().bloodType, "A");
    EXPECT_EQ(editor->record().height, 175);
    EXPECT_EQ(driver().find<TextField>("bloodType")->text(), "A型");
    EXPECT_EQ(driver().find<TextField>("height")->text(), "175");
    EXPECT_FALSE(editor->isEditing());
    EXPECT_FALSE(editor->saveButton()->isEnabled());
    EXPECT_TRUE(sent(Editor::kSavePath).empty());
}

// A refused height changes nothing, so 取消 asks nothing: the editor then shows the height
// the profile keeps, not the refused text with its cross.
TEST_F(ProfileEditorTest, CancellingAfterARefusedHeightShowsTheKeptHeight) {
    loginMember("A0001", "1", true);
    auto editor = openEditor(ownProfile(), coverOnly());
    ASSERT_TRUE(driver().tap("編輯").ok);
    ASSERT_NO_FATAL_FAILURE(retype("height", "16a"));
    EXPECT_EQ(editor->record().height, 175);
    ASSERT_TRUE(driver().tap("取消").ok) << driver().screen();
    EXPECT_TRUE(AlertView::visibleAlerts().empty());
    EXPECT_FALSE(editor->isEditing());
    const std::string screen = driver().screen();
    // The driver prints label, text and state in one line, so this shows both that the field holds
    // 175 and that it is back in view mode.
    EXPECT_NE(screen.find("field 身高(cm): \"175\" (disabled)"), std::string::npos) << screen;
    EXPECT_EQ(screen.find("16a"), std::string::npos) << screen;
}

TEST_F(ProfileEditorTest, TheHeightHintShowsUnderItsRowWhileTheHeightIsTyped) {
    loginMember("A0001", "1", true);
    auto editor = openEditor(ownProfile(), coverOnly());
    ASSERT_TRUE(driver().tap("編輯").ok);
    const std::string hint = DatingProfileRules::kHeightHint;
    EXPECT_EQ(driver().screen().find(hint), std::string::npos);
    ASSERT_TRUE(driver().clear("height").ok) << driver().screen();
    ASSERT_TRUE(driver().type("height", "16").ok) << driver().screen();
    // The clock is moved on by a second before each look, giving the hint time to appear and,
    // after the field is left, to go away.
    clock().advance(Seconds(1));
    EXPECT_NE(driver().screen().find(hint), std::string::npos) << driver().screen();
    driver().find<TextField>("height")->resignFirstResponder();
    clock().advance(Seconds(1));
    EXPECT_EQ(driver().screen().find(hint), std::string::npos) << driver().screen();
}

TEST_F(ProfileEditorTest, AFreeTextKeepsTwoHundredCharactersAsItsHintPromises) {
    loginMember("A0001", "1", true);
    auto editor = openEditor(ownProfile(), coverOnly());
    ASSERT_TRUE(driver().tap("編輯").ok);
    auto view = driver().find<TextView>("loveDeclaration");
    ASSERT_TRUE(view);
    // With 199 characters set and two more typed, only 心 fits as the 200th and 動 is dropped. Each
    // 愛 takes three bytes in UTF-8, 597 in all, so the limit has to count characters and not
    // bytes.
    std::string hundredAndNinetyNine;
    for (int i = 0; i < 199; ++i) hundredAndNinetyNine += "愛";
    view->setText(hundredAndNinetyNine);
    ASSERT_TRUE(driver().tap(view).ok);
    driver().type(view, "心動");
    view->resignFirstResponder();
    EXPECT_EQ(editor->record().loveDeclaration, hundredAndNinetyNine + "心");
    auto* framed = dynamic_cast<FormTextView*>(view->superview());
    ASSERT_TRUE(framed);
    EXPECT_EQ(framed->placeholderText(), "請點擊進行編輯（不超過200字）");
}

// Runs from the user's own page into a new profile and back out without saving. The photo is
// uploaded at once, before the profile exists on the server, so leaving unsaved has to delete its
// group there.
TEST_F(ProfileEditorTest, WithoutAProfileTheCardOpensANewOneOfTheUserWhosePhotosGoWhenItIsLeftUnsaved) {
    loginMember("A0003", "1", false);
    answer(MeetingBoard::kMemberPath, Json::object());
    auto page = std::make_shared<MeetingMineTableViewController>();
    auto nav = std::make_shared<NavigationController>(page);
    window = show(nav);
    settle();
    auto card = std::dynamic_pointer_cast<MeetingPerInfoCell>(page->tableView()->cellForRowAtIndexPath({0, 0}));
    ASSERT_TRUE(card);
    EXPECT_EQ(card->nameLabel->text(), "暫無數據");
    EXPECT_EQ(card->infoLabel->text(), "");
    answer("hr/queryImgs.action", Json{{"fileInfoList", Json::array()}});
    ASSERT_TRUE(driver().tap(card->changeInfoBtn).ok) << driver().screen();
    settle();
    auto editor = std::dynamic_pointer_cast<Editor>(nav->topViewController());
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->record().empNo, "A0003");
    EXPECT_FALSE(editor->record().datingMemberId);
    EXPECT_NE(driver().screen().find("王小明"), std::string::npos);

    // One album picture as a life photo, in a group the server makes.
    std::filesystem::create_directories(PhotoLibrary::albumDirectory());
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // album is opened. Its name is what the driver taps below.
    std::ofstream(PhotoLibrary::albumDirectory() + "/IMG_0001.jpg", std::ios::binary) << jpeg(12);
    answer("hr/uploadImgs.action", Json{{"affixGroupNo", "G9"}});
    // Replaces the empty list given above, so that a query after the upload finds the new photo.
    answer("hr/queryImgs.action",
           Json{{"fileInfoList", Json::array({{{"imgInfoId", 91}, {"isCoverImg", "N"},
                                               {"imgUrl", server().url("/vlhb/resources/download/g/cover.jpg")},
                                               {"smallImgUrl", server().url("/vlhb/resources/download/g/cover.jpg")}}})}});
    answer("hr/deleteImgs.action", Json{{"success", true}});
    ASSERT_TRUE(driver().tap("編輯").ok);
    ASSERT_TRUE(driver().tap("添加附件").ok) << driver().screen();
    ASSERT_TRUE(driver().tap("從手機相冊種獲取").ok) << driver().screen();
    settle();
    ASSERT_TRUE(driver().tap("IMG_0001.jpg").ok) << driver().screen();
    ASSERT_TRUE(driver().tap("完成").ok);
    settle();
    const auto uploads = sent("hr/uploadImgs.action");
    ASSERT_EQ(uploads.size(), 1u);
    EXPECT_EQ(uploads[0].form.at("isCoverImg"), "N");
    EXPECT_EQ(editor->photoPanel()->photoItem.size(), 1u);
    EXPECT_EQ(editor->stripContentWidth(), 156);

    ASSERT_TRUE(driver().tap("返回").ok);  // photos are no edit: no question
    settle();
    const auto removed = sent("hr/deleteImgs.action");
    ASSERT_EQ(removed.size(), 1u);
    // The deletion names the group and no single picture; G9 is the number the upload's answer
    // gave.
    EXPECT_EQ(removed[0].json().value_or(Json()), (Json{{"affixGroupNo", "G9"}}));
    EXPECT_EQ(nav->topViewController(), page);
}

}  // namespace
}  // namespace hv::test
