/*
 * Covers bed applications for the lounge, from the list of records through the form to the
 * hand-over to sign-off. SetUp fixes the zone and the clock, logs a member in and answers the
 * lookups behind the form, so a test replaces just the answers it is about. Both screens are
 * pushed onto a plain base controller and kept in the fixture's list and form pointers. In the
 * form the choices build on each other: an area brings its rooms, a room its beds, and the record
 * returned by a save is what allows submission.
 */
#include <gtest/gtest.h>

#include "core/Navigator.h"
#include "forms/signoff/WorkflowTableViewController.h"
#include "platform/core/Clock.h"
#include "platform/foundation/TimeZone.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableView.h"
#include "platform/ui/Window.h"
#include "tests/fixtures/AppFixture.h"
#include "tests/fixtures/DeviceZones.h"
#include "ui/attachments/AttachmentPanel.h"
#include "ui/fields/FormTextField.h"
#include "union/lounge/LoungeFormViewController.h"
#include "union/lounge/LoungeRecordCell.h"
#include "union/lounge/LoungeRecordsViewController.h"

namespace hv::test {
namespace {

const char* kRecords = "party/womanZone_queryRecordsByEmpNo.action";
const char* kRecent = "party/womanZone_queryRecentSpecialWomanApply.action";
const char* kRecordDelete = "party/womanZone_deleteRoomApplyInfoById.action";
const char* kRooms = "party/womanZone_queryAvailableRoomByAreaType.action";
const char* kBeds = "party/womanZone_queryAvailabelBedByRoomId.action";
const char* kSave = "party/womanZone_saveBedApply.action";
const char* kPersonal = "hr/personalApply_queryPersonalInfo.action";

// A stored application as the server lists it. It names its room but carries no room id, and its
// bed 111 is not among the beds that SetUp offers; the test that edits a stored application rests
// on both. Keys in extra overwrite the defaults.
Json lounge(long long id, const std::string& state, Json extra = Json::object()) {
    Json a{{"specialWroomApplyHId", id},     {"specialWomanBedId", 111},       {"formNo", "PU" + std::to_string(id)},
           {"applyNo", "A0002"},             {"applyName", "李美麗"},           {"costNo", "D100"},
           {"mobilePhone", "13312345678"},   {"age", 26},                       {"specialBeginDate", "2016-06-10T00:00:00"},
           {"specialEndDate", "2016-07-10T00:00:00"}, {"state", state},        {"roomName", "A棟休息室"},
           {"bedNo", "A-01"},                {"areaType", "1"},                 {"areaTypeDesc", "一廠區"}};
    a.update(extra);
    return a;
}

class LoungeTest : public AppFixture {
protected:
    // The device zone is shared by the whole process, so each test must put it back. googletest
    // builds a new fixture object for each test, and this member is set then, before SetUp changes
    // the zone.
    std::string previousZone_ = TimeZone::device().name();
    void TearDown() override { TimeZone::setDevice(previousZone_); }
    void SetUp() override {
        TimeZone::setDevice("Asia/Shanghai");
        clock().setWallNow(WallTime(std::chrono::seconds(1464753600)));  // 1 June 2016, noon at the campus
        loginAs("A0002", "test-token",
                Json{{"userName", "李美麗"}, {"deptNo", "D100"}, {"mobilePhone", "13312345678"}, {"empSex", "0"}});
        answer(kPersonal, Json{{"emp", {{"empNo", "A0002"}, {"datBir", "1990-11-04T00:00:00"}}}});
        answerCodeTable("PU_SPECIAL_WOMAN_ROOM", "AREA_TYPE", {{"1", "一廠區"}, {"2", "二廠區"}});
        answer(kRooms, Json{{"specialWomanRoomList", Json::array({Json{{"specialWomanRoomId", 11}, {"roomName", "A棟休息室"}},
                                                                  Json{{"specialWomanRoomId", 12}, {"roomName", "B棟休息室"}}})}});
        answer(kBeds, Json{{"specialWomanBedList", Json::array({Json{{"specialWomanBedId", 112}, {"bedNo", "A-02"}},
                                                                Json{{"specialWomanBedId", 113}, {"bedNo", "A-03"}}})}});
        answer("hr/queryAffix.action", Json{{"affixs", Json::array()}});
        answer(kRecent, Json{{"specialWomanApply", {{"specialWomanApplyStatus", "S"}}}});
    }
    void openList(const Json& records) {
        answer(kRecords, Json{{"roomApplyInfoList", records}});
        auto base = std::make_shared<ViewController>();
        window = show(base);
        list = Navigator::push<LoungeRecordsViewController>(*base, "Party", "loungeApplyRecord");
        ASSERT_TRUE(list);
        driver().advance(1);
        settle();
    }
    void openForm(const std::optional<Json>& apply) {
        auto base = std::make_shared<ViewController>();
        window = show(base);
        // An absent application turns into an empty parameter object, which the form takes as a
        // new application.
        form = Navigator::push<LoungeFormViewController>(*base, "Party", "loungeApplyTVC",
                                                         apply ? Json{{"oneLoungeApply", *apply}} : Json::object());
        ASSERT_TRUE(form);
        driver().advance(1);
        settle();
    }
    // Assertions in a helper end the helper and not the test, so callers wrap these calls in
    // ASSERT_NO_FATAL_FAILURE to stop the test as well. settle() at the end lets the answer to the
    // choice arrive, such as the rooms of the picked area, before the next field is tapped.
    void pickRow(const std::shared_ptr<FormTextField>& field, int row) {
        ASSERT_TRUE(driver().tap(field).ok) << driver().screen();
        ASSERT_TRUE(driver().pickRow("myPickerView", row).ok) << driver().screen();
        ASSERT_TRUE(driver().tap("確定").ok) << driver().screen();
        settle();
    }
    void pickDay(const std::shared_ptr<FormTextField>& field, const std::string& day) {
        ASSERT_TRUE(driver().tap(field).ok) << driver().screen();
        ASSERT_TRUE(driver().pickDate(form->myDatePicker(), day).ok) << driver().screen();
        ASSERT_TRUE(driver().tap("確定").ok) << driver().screen();
        settle();
    }
    // Fills the panel directly instead of going through the album, so no upload is needed.
    // changeBtnState() is then called by hand so that the buttons follow the new photo. An
    // existing group number is kept; "G1" is set when there is none.
    void addPhoto() {
        auto panel = form->photoBigView();
        if (!panel->affixGroupNo) panel->affixGroupNo = "G1";
        panel->photoItem.assign(1, PhotoItem{});
        panel->myPhotoPoint = 1;
        form->changeBtnState();
    }
    // The order matters: the room list comes with the area and the bed list with the room. Row 0
    // gives area "1" and room 11, and row 1 of the beds is bed 113, A-03.
    void fillNew() {
        ASSERT_NO_FATAL_FAILURE(pickRow(form->areaTypeTF, 0));
        ASSERT_NO_FATAL_FAILURE(pickRow(form->roomTF, 0));
        ASSERT_NO_FATAL_FAILURE(pickRow(form->positionTF, 1));
        ASSERT_NO_FATAL_FAILURE(pickDay(form->startTimeTF, "2016-06-05"));
        ASSERT_NO_FATAL_FAILURE(pickDay(form->endTimeTF, "2016-08-05"));
        addPhoto();
    }
    // Asks the data source for the cell rather than the table, so a row can be read whether or not
    // it is on screen.
    std::shared_ptr<LoungeRecordCell> row(std::size_t index) {
        auto table = list->tableView();
        return std::dynamic_pointer_cast<LoungeRecordCell>(table->dataSource()->cellForRowAtIndexPath(*table, {0, index}));
    }
    std::shared_ptr<LoungeRecordsViewController> list;
    std::shared_ptr<LoungeFormViewController> form;
    std::shared_ptr<Window> window;
};

TEST_F(LoungeTest, RecordsShowTheirBedPeriodAndStateAndOnlyOpenOrRejectedOnesGo) {
    // One record for each of the five states named below, then "E", which has no name. The last
    // record's begin date lacks the time part, and its label stays empty.
    ASSERT_NO_FATAL_FAILURE(openList(Json::array({lounge(1, "0"), lounge(2, "S"), lounge(3, "1"), lounge(4, "2"), lounge(5, "X"),
                          lounge(6, "E", {{"specialBeginDate", "2016-06-10"}})})));
    // One request for the rows each time the list shows, whatever number it names.
    ASSERT_EQ(sent(kRecords).size(), 1u);
    EXPECT_EQ(sent(kRecords).at(0).json().value(), (Json{{"empNo", "A0002"}}));
    auto first = row(0);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->createrLabel()->text(), "A0002-李美麗");
    EXPECT_EQ(first->loungeLabel()->text(), "一廠區 > A棟休息室 > A-01");
    EXPECT_EQ(first->startTimeLabel()->text(), "2016年06月10日");
    const std::vector<std::string> states{"開立", "審核中", "確認", "核准", "駁回", ""};
    auto table = list->tableView();
    for (std::size_t i = 0; i < states.size(); ++i) {
        EXPECT_EQ(row(i)->recordStatusLabel()->text(), states[i]);
        // A swipe is tried on each row, and just 開立 and 駁回 accept it. This test sets no answer for
        // the deletion, and the rows keep their places: index 4 is still the rejected record after
        // index 0 was swiped.
        EXPECT_EQ(driver().swipeDelete(table, 0, i).ok, i == 0 || i == 4) << i;
        settle();
    }
    EXPECT_EQ(row(5)->startTimeLabel()->text(), "");
    // The two swipes above went: the number goes as text.
    ASSERT_EQ(sent(kRecordDelete).size(), 2u);
    EXPECT_EQ(sent(kRecordDelete).at(0).json().value(), (Json{{"roomApplyInfoId", "1"}}));
}

TEST_F(LoungeTest, TheLastRecordGoneLeavesThePlaceholderAndAPullStillAsks) {
    answer(kRecordDelete, Json{{"success", true}});
    ASSERT_NO_FATAL_FAILURE(openList(Json::array({lounge(5, "X")})));
    auto table = list->tableView();
    EXPECT_EQ(table->delegate()->heightForHeaderInSection(*table, 0), 16);
    ASSERT_TRUE(driver().swipeDelete(table, 0, 0).ok);
    settle();
    EXPECT_NE(driver().screen().find("暫無申請記錄"), std::string::npos) << driver().screen();
    EXPECT_EQ(table->delegate()->heightForHeaderInSection(*table, 0), 0);
    // The list drops the row by itself: the placeholder is there without a second request for the
    // records.
    EXPECT_EQ(sent(kRecords).size(), 1u);
    ASSERT_TRUE(driver().pull(table).ok) << driver().screen();
    settle();
    EXPECT_EQ(sent(kRecords).size(), 2u);
}

TEST_F(LoungeTest, ANewApplicationNeedsAFiling) {
    // An empty answer means no filing is on record, so "+" gives the alert and the list stays on
    // top.
    answer(kRecent, Json::object());
    ASSERT_NO_FATAL_FAILURE(openList(Json::array()));
    ASSERT_TRUE(driver().tap("+").ok);
    settle();
    ASSERT_FALSE(AlertView::visibleAlerts().empty());
    EXPECT_EQ(AlertView::visibleAlerts().back()->title(), "請先備案再申請");
    ASSERT_TRUE(driver().tapAlertButton("確定").ok);
    EXPECT_EQ(window->topViewController(), list.get());

    answer(kRecent, Json{{"specialWomanApply", {{"specialWomanApplyStatus", "0"}}}});
    // The filing is read when the list appears, so appearing again is what picks up the new
    // answer. Status "0" is enough to open the form.
    list->viewWillAppear(false);
    settle();
    ASSERT_TRUE(driver().tap("+").ok);
    driver().advance(1);
    settle();
    auto opened = dynamic_cast<LoungeFormViewController*>(window->topViewController());
    ASSERT_TRUE(opened);
    EXPECT_FALSE(opened->oneLoungeApply());
}

// A new application: the body of its first save, the server's record taken, then the hand-over.
TEST_F(LoungeTest, ANewApplicationIsSavedThenHandedToSignOff) {
    ASSERT_NO_FATAL_FAILURE(openForm(std::nullopt));
    EXPECT_EQ(form->rightBarItem()->title(), "取消");
    EXPECT_FALSE(form->saveBtn()->isEnabled());
    ASSERT_NO_FATAL_FAILURE(fillNew());
    // With all entries and a photo the form can be saved, but submission waits until the server
    // has returned a record.
    EXPECT_TRUE(form->saveBtn()->isEnabled());
    EXPECT_FALSE(form->submitBtn()->isEnabled());
    EXPECT_EQ(sent(kRooms).back().json().value(), (Json{{"areaType", "1"}}));
    EXPECT_EQ(sent(kBeds).back().json().value(), (Json{{"roomId", 11}}));

    answer(kSave, Json{{"apply", lounge(90, "0", {{"specialWomanBedId", 113}, {"bedNo", "A-03"},
                                                  {"specialBeginDate", "2016-06-05T00:00:00"},
                                                  {"specialEndDate", "2016-08-05T00:00:00"}})}});
    ASSERT_TRUE(driver().tap(form->saveBtn()).ok);
    settle();
    const Json body = sent(kSave).at(0).json().value().at("apply");
    EXPECT_EQ(body.at("specialWomanBedId"), 113);
    EXPECT_EQ(body.at("age"), 26);  // 2016 less 1990, before her birthday too
    EXPECT_EQ(body.at("applyNo"), "A0002");
    EXPECT_EQ(body.at("empNo"), "A0002");
    EXPECT_EQ(body.at("applyType"), "1");
    EXPECT_EQ(body.at("state"), "0");
    EXPECT_EQ(body.at("costNo"), "D100");
    EXPECT_EQ(body.at("specialBeginDate"), "2016-06-05T00:00:00");
    EXPECT_EQ(body.at("specialEndDate"), "2016-08-05T00:00:00");
    // The minutes are compared by their first digit alone, because the clock moves on while the
    // form is filled; 12:00 to 12:09 pass.
    EXPECT_TRUE(body.at("applyDate").get<std::string>().starts_with("2016-06-01T12:0")) << body.at("applyDate");
    // The id and the form number come back with the server's record, so a first save sends
    // neither.
    EXPECT_FALSE(body.contains("specialWroomApplyHId"));
    EXPECT_FALSE(body.contains("formNo"));
    EXPECT_EQ(overlayTexts().back(), "信息已保存");
    EXPECT_FALSE(form->saveBtn()->isEnabled());
    ASSERT_TRUE(form->submitBtn()->isEnabled());

    ASSERT_TRUE(driver().tap(form->submitBtn()).ok);
    driver().advance(1);
    settle();
    auto signOff = dynamic_cast<WorkflowTableViewController*>(window->topViewController());
    ASSERT_TRUE(signOff);
    EXPECT_EQ(signOff->signNo(), "PU007");
    EXPECT_EQ(signOff->whichPage(), "SA");
    EXPECT_EQ(signOff->formState(), "開立");
    // Sign-off receives the id from the server's answer, 90, which the form did not have before
    // the save.
    EXPECT_EQ(signOff->applyHId(), 90);
}

// A save counts only with the server's record: a later save inserts again, never a second
// application beside a first the form does not know of. No second save goes while one is out.
TEST_F(LoungeTest, ASaveWithoutTheServersRecordFailsAndGoesOnce) {
    ASSERT_NO_FATAL_FAILURE(openForm(std::nullopt));
    ASSERT_NO_FATAL_FAILURE(fillNew());
    // A success flag without "apply" is treated as a failure: the member sees the failure text and
    // the form holds no application.
    answer(kSave, Json{{"success", true}});
    ASSERT_TRUE(driver().tap(form->saveBtn()).ok);
    EXPECT_FALSE(driver().tap(form->saveBtn()).ok);  // off while in flight
    settle();
    ASSERT_EQ(sent(kSave).size(), 1u);
    EXPECT_EQ(overlayTexts().back(), "保存失敗，請稍後再試！");
    EXPECT_FALSE(form->oneLoungeApply());
    ASSERT_TRUE(driver().tap(form->saveBtn()).ok);
    settle();
    ASSERT_EQ(sent(kSave).size(), 2u);
    EXPECT_FALSE(sent(kSave).at(1).json().value().at("apply").contains("specialWroomApplyHId"));
}

// Without a readable birth date the age is left out rather than guessed.
TEST_F(LoungeTest, TheAgeGoesOnlyFromAReadableBirthDate) {
    for (const char* born : {"", "1990-13-45T00:00:00", "19900504"}) {
        // Each round replaces the answer before opening a new form. Earlier saves stay recorded,
        // so the check at the end takes the last one.
        answer(kPersonal, Json{{"emp", {{"empNo", "A0002"}, {"datBir", born}}}});
        ASSERT_NO_FATAL_FAILURE(openForm(std::nullopt));
        EXPECT_FALSE(form->newApplicantAge()) << born;
        ASSERT_NO_FATAL_FAILURE(fillNew());
        answer(kSave, Json{{"apply", lounge(90, "0")}});
        ASSERT_TRUE(driver().tap(form->saveBtn()).ok);
        settle();
        EXPECT_FALSE(sent(kSave).back().json().value().at("apply").contains("age")) << born;
    }
}

// A stored application's beds are asked once its room is among the rooms that arrived.
TEST_F(LoungeTest, AStoredApplicationsBedsComeWithItsRoomsAnswer) {
    ASSERT_NO_FATAL_FAILURE(openForm(lounge(1, "X")));
    ASSERT_EQ(sent(kBeds).size(), 1u);
    // The application holds just the room's name, A棟休息室; id 11 comes from finding that name in the
    // rooms answer, which is why the beds cannot be asked for earlier.
    EXPECT_EQ(sent(kBeds).at(0).json().value(), (Json{{"roomId", 11}}));
    EXPECT_EQ(form->rightBarItem()->title(), "編輯");
    ASSERT_TRUE(driver().tap("編輯").ok);
    // A photo alone does not make a stored application changed; the bed does.
    addPhoto();
    EXPECT_FALSE(form->saveBtn()->isEnabled());
    ASSERT_TRUE(driver().tap(form->positionTF).ok) << driver().screen();
    EXPECT_TRUE(AlertView::visibleAlerts().empty());
    // Row 0 is bed 112, A-02, which differs from the stored bed 111, so the application now counts
    // as changed.
    ASSERT_TRUE(driver().pickRow("myPickerView", 0).ok);
    ASSERT_TRUE(driver().tap("確定").ok);
    settle();
    EXPECT_EQ(form->positionTF->text(), "A-02");
    EXPECT_TRUE(form->saveBtn()->isEnabled());
    answer(kSave, Json{{"apply", lounge(1, "0", {{"specialWomanBedId", 112}, {"bedNo", "A-02"}})}});
    ASSERT_TRUE(driver().tap(form->saveBtn()).ok);
    settle();
    const Json body = sent(kSave).at(0).json().value().at("apply");
    EXPECT_EQ(body.at("specialWomanBedId"), 112);
    // The stored id and form number go along, so the save refers to application 1 and does not
    // read as a new one.
    EXPECT_EQ(body.at("specialWroomApplyHId"), 1);
    EXPECT_EQ(body.at("formNo"), "PU1");
    EXPECT_EQ(body.at("age"), 26);
}

TEST_F(LoungeTest, ChoicesAreRefusedInOrderAndPeriodsRunForward) {
    ASSERT_NO_FATAL_FAILURE(openForm(std::nullopt));
    struct Case {
        std::shared_ptr<FormTextField> field;
        const char* refusal;
    };
    // Both fields name the area as the missing choice, even the bed, where the room is missing
    // too. Each alert is closed before the next tap so that back() reads the new one.
    for (const Case& c : {Case{form->roomTF, LoungeFormViewController::kAreaFirst},
                          Case{form->positionTF, LoungeFormViewController::kAreaFirst}}) {
        driver().tap(c.field);
        ASSERT_FALSE(AlertView::visibleAlerts().empty());
        EXPECT_EQ(AlertView::visibleAlerts().back()->title(), c.refusal);
        driver().tapAlertButton("確定");
    }
    answer(kRooms, Json{{"specialWomanRoomList", Json::array()}});
    ASSERT_NO_FATAL_FAILURE(pickRow(form->areaTypeTF, 1));
    driver().tap(form->roomTF);
    EXPECT_EQ(AlertView::visibleAlerts().back()->title(), LoungeFormViewController::kAreaFull);
    driver().tapAlertButton("確定");

    // The end may be picked while the start is still empty; the check then falls on the start,
    // picked second. 11 June is after 10 June and is refused, with the field left empty.
    ASSERT_NO_FATAL_FAILURE(pickDay(form->endTimeTF, "2016-06-10"));
    ASSERT_TRUE(driver().tap(form->startTimeTF).ok);
    ASSERT_TRUE(driver().pickDate(form->myDatePicker(), "2016-06-11").ok);
    ASSERT_TRUE(driver().tap("確定").ok);
    EXPECT_EQ(AlertView::visibleAlerts().back()->title(), LoungeFormViewController::kStartAfterEnd);
    EXPECT_EQ(form->startTimeTF->text(), "");
    driver().tapAlertButton("確定");
    // The picker is still up after the alert, so another day can be picked without tapping the
    // field again. A start equal to the end, 10 June for both, is accepted.
    ASSERT_TRUE(driver().pickDate(form->myDatePicker(), "2016-06-10").ok);
    ASSERT_TRUE(driver().tap("確定").ok);
    settle();
    EXPECT_EQ(form->startTimeTF->text(), "2016年06月10日");
}

// The pickers offer the days from the one the form opened on (1 June 2016) to a year less
// a day on (31 May 2017), the longest a pregnancy or nursing period runs from today.
TEST_F(LoungeTest, ThePeriodPickersOfferTheYearFromTheDayTheFormOpened) {
    ASSERT_NO_FATAL_FAILURE(openForm(std::nullopt));
    struct Case {
        std::shared_ptr<FormTextField> field;
        const char* picked;
        const char* shown;
    };
    // A day outside the range lands on its nearer limit: 1 June 2017 becomes 31 May 2017, and 31
    // May 2016 becomes 1 June 2016. The end field comes first, so the starts tried later lie
    // before it.
    for (const Case& c : {Case{form->endTimeTF, "2017-05-31", "2017年05月31日"},
                          Case{form->endTimeTF, "2017-06-01", "2017年05月31日"},
                          Case{form->startTimeTF, "2016-05-31", "2016年06月01日"},
                          Case{form->startTimeTF, "2016-06-01", "2016年06月01日"}}) {
        SCOPED_TRACE(c.picked);
        ASSERT_TRUE(driver().tap(c.field).ok) << driver().screen();
        ASSERT_TRUE(driver().pickDate(form->myDatePicker(), c.picked).ok) << driver().screen();
        ASSERT_TRUE(driver().tap("確定").ok) << driver().screen();
        settle();
        EXPECT_EQ(c.field->text(), c.shown);
    }
}

// The days picked are the campus's, shown and saved as such, on a device in any zone at any hour.
TEST_F(LoungeTest, PickedDaysAreTheCampusOnesInEveryZone) {
    // The body opens a new form for each device moment, because the pickers work from the day the
    // form opened on. The entries stay the same, so the texts and the saved dates must not vary
    // with the zone.
    onEachPickingDevice(clock(), "2016-06-01", [&](const DeviceMoment& moment) {
        openForm(std::nullopt);
        fillNew();
        EXPECT_EQ(form->startTimeTF->text(), "2016年06月05日");
        EXPECT_EQ(form->endTimeTF->text(), "2016年08月05日");
        answer(kSave, Json{{"apply", lounge(90, "0", {{"specialWomanBedId", 113}, {"bedNo", "A-03"},
                                                      {"specialBeginDate", "2016-06-05T00:00:00"},
                                                      {"specialEndDate", "2016-08-05T00:00:00"}})}});
        ASSERT_TRUE(driver().tap(form->saveBtn()).ok);
        settle();
        // back() on an empty list is undefined, so a round without a save has to stop here.
        ASSERT_FALSE(sent(kSave).empty());
        const Json body = sent(kSave).back().json().value().at("apply");
        EXPECT_EQ(body.at("specialBeginDate"), "2016-06-05T00:00:00");
        EXPECT_EQ(body.at("specialEndDate"), "2016-08-05T00:00:00");
    });
}

// With no area types the picker has no row: "確定" takes nothing and asks for no rooms.
TEST_F(LoungeTest, ConfirmingAnEmptyAreaListChangesNothing) {
    answerCodeTable("PU_SPECIAL_WOMAN_ROOM", "AREA_TYPE", {});
    ASSERT_NO_FATAL_FAILURE(openForm(std::nullopt));
    ASSERT_TRUE(driver().tap(form->areaTypeTF).ok);
    ASSERT_TRUE(driver().tap("確定").ok);
    settle();
    EXPECT_EQ(form->areaTypeTF->text(), "");
    EXPECT_TRUE(sent(kRooms).empty());
}

// A new application's photos are entries: leaving asks, and giving up deletes them.
TEST_F(LoungeTest, LeavingANewApplicationWithPhotosAsksAndDeletesThem) {
    answer("hr/deletePermissionImgs.action", Json{{"success", true}});
    ASSERT_NO_FATAL_FAILURE(openForm(std::nullopt));
    addPhoto();
    ASSERT_TRUE(driver().tap("返回").ok);
    settle();
    ASSERT_FALSE(AlertView::visibleAlerts().empty());
    EXPECT_EQ(AlertView::visibleAlerts().back()->title(), "是否放棄編輯");
    ASSERT_TRUE(driver().tapAlertButton("放棄").ok);
    driver().advance(1);
    settle();
    ASSERT_EQ(sent("hr/deletePermissionImgs.action").size(), 1u);
    EXPECT_EQ(sent("hr/deletePermissionImgs.action").at(0).json().value(), (Json{{"affixGroupNo", "G1"}}));
    EXPECT_NE(window->topViewController(), form.get());
}

TEST_F(LoungeTest, AnApplicationInSignOffIsOnlyShown) {
    ASSERT_NO_FATAL_FAILURE(openForm(lounge(2, "S")));
    // State "S" closes the form to changes: the bar button is off, the button cell is not shown
    // and the area field takes no tap. The row measured below still has its height, so the
    // application can be read.
    EXPECT_FALSE(form->rightBarItem()->isEnabled());
    EXPECT_FALSE(form->btnCellShown());
    EXPECT_EQ(form->stateText(), "審核中");
    EXPECT_GT(form->tableView()->rectForRowAtIndexPath({0, 1}).height(), 0);
    EXPECT_FALSE(driver().tap(form->areaTypeTF).ok);
}

}  // namespace
}  // namespace hv::test
