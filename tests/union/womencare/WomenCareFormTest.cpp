/*
 * Drives the women's care filing form through its own fields, pickers and buttons, with canned
 * server replies, and checks both what the form shows and what it sends. The fixture fixes zone,
 * clock, login and replies first; open() then builds the form, hands it a stored filing if there
 * is one, and puts it on screen. Tests change values through pick() and pickDay(), fake the photos
 * with storePhotos(), and press save or submit. Replies must be registered before the step that
 * asks for them, because open() and press() settle the form before they return. The request bodies
 * are read back afterwards with sent().
 */
#include <gtest/gtest.h>

#include "forms/signoff/WorkflowTableViewController.h"
#include "forms/views/FormHeaderView.h"
#include "forms/views/FormStateView.h"
#include "platform/core/Clock.h"
#include "platform/foundation/TimeZone.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/PickerView.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/TableView.h"
#include "platform/ui/Window.h"
#include "tests/fixtures/AppFixture.h"
#include "tests/fixtures/DeviceZones.h"
#include "ui/attachments/AttachmentPanel.h"
#include "ui/fields/FormTextField.h"
#include "ui/pickers/PickerSheet.h"
#include "union/womencare/NursingSection.h"
#include "union/womencare/PregnancySection.h"
#include "union/womencare/WomenCareFormViewController.h"

namespace hv::test {
namespace {

// These paths serve twice: answer() registers a canned reply under one, and sent() gives back the
// requests made to it.
const char* kCarePersonal = "hr/personalApply_queryPersonalInfo.action";
const char* kCareAreas = "hr/specialWomanApply_queryAreas.action";
const char* kCareShifts = "hr/specialWomanApply_queryWomenWorkClass.action";
const char* kCareInsert = "hr/specialWomanApply_insertWomanApply.action";
const char* kCareUpdate = "hr/specialWomanApply_updateWomanApply.action";
const char* kCareState = "hr/specialWomanApply_updateWomanApplyHState.action";

// Has no workProperty and no weChatNo, so tests can see the placeholder on screen and check that
// neither key is saved.
Json careEmployee() {
    return Json{{"empNo", "A0002"}, {"empName", "李美麗"}, {"datBir", "1990-05-04T00:00:00"},
                {"mobilePhone", "13312345678"}, {"workPosition", "助理"}};
}

// The shape matters to the picker tests: the first building has two floors and the second has one,
// so the floor wheel's row count shows which building is selected. The second area has no
// buildings at all, which leaves two of the three wheels empty.
Json careAreas() {
    auto floor = [](const char* no, const char* name) { return Json{{"floorNo", no}, {"floorName", name}}; };
    return Json::array(
        {Json{{"areaNo", "01"}, {"areaName", "一廠區"},
              {"loftList", Json::array({Json{{"loftNo", "L01"}, {"loftName", "A棟"},
                                             {"floorList", Json::array({floor("F01", "1樓"), floor("F02", "2樓")})}},
                                        Json{{"loftNo", "L02"}, {"loftName", "B棟"},
                                             {"floorList", Json::array({floor("F07", "7樓")})}}})}},
         Json{{"areaNo", "03"}, {"areaName", "宿舍區"}, {"loftList", Json::array()}}});
}

// Builds a filing as the server would store it, with its place at 01-L01-F02, the second floor of
// the first building. It serves both as the record a form opens with and as the reply to a save.
Json careFiling(const std::string& status, const std::string& type = "1") {
    Json f{{"specialWomanApplyBId", 81001}, {"specialWomanApplyHId", 82001}, {"specialWomanFormNo", "SA1"},
           {"applyEmpNo", "A0002"},         {"applyEmpName", "李美麗"},       {"empNo", "A0002"},
           {"empName", "李美麗"},            {"applyDeptNo", "D100"},         {"specialWomanApplyStatus", status},
           {"applyType", type},             {"areaNo", "01"},                {"loftNo", "L01"},
           {"floorNo", "F02"},              {"affixGroupNo", "G9"},          {"isBirthControl", "Y"}};
    // Each type carries its own dates, and they agree with the form's rules: 1 April 2016 plus
    // nine months and 14 days is 15 January 2017, and a child born on 1 March 2016 is nursed until
    // 28 February 2017.
    if (type == "1") f.update(Json{{"birthTimes", "1"}, {"pregnancyDate", "2016-04-01T00:00:00"},
                                   {"expectedDateOfChildbirth", "2017-01-15T00:00:00"}});
    else f.update(Json{{"childBirthday", "2016-03-01T00:00:00"}, {"lastBreastfeedingDate", "2017-02-28T00:00:00"},
                       {"isLateChildbirth", "Y"}, {"workClassNo", "W02"}, {"workid", "W02"}});
    return f;
}

class WomenCareFormTest : public AppFixture {
protected:
    // Read while the fixture is constructed, so it holds the zone that was in force before SetUp
    // changes it.
    std::string previousZone_ = TimeZone::device().name();
    // Runs after a failed assertion too, so a zone set by one test does not reach the next.
    void TearDown() override { TimeZone::setDevice(previousZone_); }
    void SetUp() override {
        TimeZone::setDevice("Asia/Shanghai");
        // 1 June 2016, noon at the campus.
        clock().setWallNow(WallTime(std::chrono::seconds(1464753600)));
        // The login supplies what a new filing needs: A0002 becomes applyEmpNo and D100 the deptNo
        // of the insert request. Edit rights are also judged against this employee number.
        loginAs("A0002", "test-token",
                Json{{"userName", "李美麗"}, {"deptNo", "D100"}, {"empSex", "0"}, {"headSignDeptNo", "D100"}});
        // Default replies for what the form loads. A test that needs other data answers the same
        // path again before it calls open().
        answer(kCarePersonal, Json{{"emp", careEmployee()}});
        answer(kCareAreas, Json{{"areas", careAreas()}});
        answer(kCareShifts, Json{{"feedWorkClasses", Json::array({Json{{"workClassNo", "W01"}, {"workClassName", "早班"}},
                                                                    Json{{"workClassNo", "W02"}, {"workClassName", "中班"}}})}});
        // An empty attachment list, so photos appear on the form only through storePhotos().
        answer("hr/queryAffix.action", Json{{"affixs", Json::array()}});
    }
    // The filing and the types in progress are set before the form is shown, so that its first
    // load already sees them. A plain controller lies under the form, which gives it a navigation
    // stack on which to push the sign-off screen.
    void open(const std::optional<Json>& filing, std::optional<std::vector<std::string>> inProgress = std::nullopt) {
        form = std::dynamic_pointer_cast<WomenCareFormViewController>(
            Storyboard::storyboardWithName("Service")->instantiateViewControllerWithIdentifier("speWomenDetailTVC"));
        // A fatal assertion leaves only this helper, not the test, which is why callers wrap
        // open() in ASSERT_NO_FATAL_FAILURE before they touch the form.
        ASSERT_TRUE(form);
        if (filing) form->setOneSpeWomenApply(recordFromJson<WomenCareFiling>(*filing));
        if (inProgress) form->setApplySpeTypeArray(*inProgress);
        auto base = std::make_shared<ViewController>();
        window = show(base);
        base->navigationController()->pushViewController(form, false);
        settle();
    }
    // Taps the field, turns the wheels to `rows` (one per wheel, from the left) and confirms.
    ActionResult pick(const std::shared_ptr<FormTextField>& field, std::vector<int> rows) {
        if (auto r = driver().tap(field); !r.ok) return r;
        for (std::size_t c = 0; c < rows.size(); ++c)
            if (auto r = driver().pickRow("myPicker", rows[c], int(c)); !r.ok) return r;
        auto r = driver().tap("確定");
        settle();
        return r;
    }
    // Works like pick() for fields with a date wheel, but asserts by itself and prints the screen
    // on failure. `day` is written as yyyy-MM-dd.
    void pickDay(const std::shared_ptr<FormTextField>& field, const std::string& day) {
        ASSERT_TRUE(driver().tap(field).ok) << driver().screen();
        ASSERT_TRUE(form->myDatePicker());
        ASSERT_TRUE(driver().pickDate(form->myDatePicker(), day).ok) << driver().screen();
        ASSERT_TRUE(driver().tap("確定").ok) << driver().screen();
        settle();
    }
    // Puts one photo into the panel without any upload. A group number the panel already has is
    // kept; otherwise it becomes G1, the value the insert test expects in the request.
    void storePhotos() {
        auto panel = form->photoBigView();
        if (!panel->affixGroupNo) panel->affixGroupNo = "G1";
        panel->photoItem.assign(1, PhotoItem{});
        panel->myPhotoPoint = 1;
        // The panel's fields were written directly, so the form has to be told to work out its
        // save and submit buttons again.
        form->changeBtnState();
    }
    // Settles after the tap, so the requests it started and the screen it led to can be checked on
    // return.
    ActionResult press(const std::shared_ptr<Button>& button) {
        auto result = driver().tap(button);
        settle();
        return result;
    }
    // The section's row: under the header, the state bar, her data, the building and the type.
    double sectionRowHeight() {
        // A missing height becomes -1, which cannot be mistaken for the 0 of a collapsed row.
        return form->heightForRowAtIndexPath(*form->tableView(), IndexPath{0, 5}).value_or(-1);
    }
    // Each open() replaces the form and its window, so section views fetched from an earlier form
    // must be fetched again.
    std::shared_ptr<WomenCareFormViewController> form;
    std::shared_ptr<Window> window;
};

// A new pregnancy filing as she fills it: the place from the tree, the type, the child's
// order and the pregnancy day giving the expected day; saved, set open, handed to sign-off.
TEST_F(WomenCareFormTest, ANewPregnancyFilingIsSavedSetOpenAndHandedToSignOff) {
    ASSERT_NO_FATAL_FAILURE(open(std::nullopt));
    // A new filing starts in editing, with the cancel title; a stored one opens with the edit
    // title instead.
    EXPECT_EQ(form->rightBarItem()->title(), "取消");
    EXPECT_EQ(form->formStateView()->formStateLabel()->text(), "開立");
    // The section row stays collapsed until a type is chosen, and grows to 168 after the pick
    // below.
    EXPECT_EQ(sectionRowHeight(), 0);
    EXPECT_FALSE(form->saveBtn()->isEnabled());
    EXPECT_FALSE(form->submitBtn()->isEnabled());
    EXPECT_EQ(form->workProperty->text(), "暫無數據");
    EXPECT_EQ(form->birthday->text(), "1990-05-04");

    // The building wheel follows the area: the second area's buildings, then its floors.
    ASSERT_TRUE(driver().tap(form->floor).ok);
    ASSERT_TRUE(driver().pickRow("myPicker", 1, 1).ok);
    // One floor belongs to the second building; the first has two, so a count of 2 would mean the
    // wheel had not followed.
    EXPECT_EQ(form->myPicker()->numberOfRowsInComponent(2), 1u);
    ASSERT_TRUE(driver().tap("確定").ok);
    settle();
    EXPECT_EQ(form->floor->text(), "一廠區-B棟-7樓");

    ASSERT_TRUE(pick(form->speType, {0}).ok);
    EXPECT_EQ(form->speType->text(), "懷孕備案");
    EXPECT_EQ(sectionRowHeight(), 168);
    auto born = form->womenBornView();
    EXPECT_EQ(born->expectedDateOfChildbirth->text(), "由系統自動算出");
    // Rows count from 0, so row 2 is the third child.
    ASSERT_TRUE(pick(born->birthTimesTxt, {2}).ok);
    EXPECT_EQ(born->birthTimesTxt->text(), "3");
    // 16 May: nine months and 14 days on is 30 February, so the month's last day.
    ASSERT_NO_FATAL_FAILURE(pickDay(born->pregnancyDateTxt, "2016-05-16"));
    EXPECT_EQ(born->pregnancyDateTxt->text(), "2016-05-16");
    EXPECT_EQ(born->expectedDateOfChildbirth->text(), "2017-02-28");
    // From 16 May to the fixed 1 June are 16 days; that is two full weeks, so the third is
    // running.
    EXPECT_EQ(born->pregnancyState->text(), "第3周");
    // Without a stored photo neither button is offered.
    EXPECT_FALSE(form->saveBtn()->isEnabled());
    storePhotos();
    EXPECT_TRUE(form->saveBtn()->isEnabled());
    // Submit needs a filing that the server has stored, so photos alone do not enable it.
    EXPECT_FALSE(form->submitBtn()->isEnabled());

    Json saved = careFiling("0");
    // The reply gets ids of its own, 77 and SA77, so the checks below can tell values taken from
    // the reply from those careFiling() starts with.
    saved.update(Json{{"specialWomanApplyHId", 77}, {"specialWomanFormNo", "SA77"}, {"loftNo", "L02"},
                      {"floorNo", "F07"}, {"birthTimes", "3"}, {"pregnancyDate", "2016-05-16T00:00:00"},
                      {"expectedDateOfChildbirth", "2017-02-28T00:00:00"}, {"affixGroupNo", "G1"}});
    // Saving a new filing takes two requests, the insert and then the state change, so both
    // replies must be ready before the press.
    answer(kCareInsert, Json{{"womanB", saved}});
    answer(kCareState, Json{{"success", true}});
    ASSERT_TRUE(press(form->saveBtn()).ok);
    Json body = sent(kCareInsert).at(0).json().value();
    EXPECT_EQ(body["deptNo"], "D100");
    Json filing = body["womanB"];
    EXPECT_EQ(filing["applyType"], "1");
    EXPECT_EQ(filing["areaNo"], "01");
    EXPECT_EQ(filing["loftNo"], "L02");
    EXPECT_EQ(filing["floorNo"], "F07");
    EXPECT_EQ(filing["birthTimes"], "3");
    // Days travel as midnight timestamps without a zone, although the fields show the bare date.
    EXPECT_EQ(filing["pregnancyDate"], "2016-05-16T00:00:00");
    EXPECT_EQ(filing["expectedDateOfChildbirth"], "2017-02-28T00:00:00");
    EXPECT_EQ(filing["specialWomanApplyStatus"], "0");
    EXPECT_EQ(filing["applyEmpNo"], "A0002");
    EXPECT_EQ(filing["workPosition"], "助理");
    // The placeholder shown for a missing value is never saved as hers.
    EXPECT_FALSE(filing.contains("workProperty"));
    EXPECT_FALSE(filing.contains("weChatNo"));
    EXPECT_EQ(filing["affixGroupNo"], "G1");
    EXPECT_EQ(overlayTexts().back(), "新增信息成功");
    // The state request can be built only from the insert's reply, where 77 comes from. Its id key
    // is spelled differently from the record's specialWomanApplyHId, and the whole body is
    // compared, so an extra key would fail as well.
    EXPECT_EQ(sent(kCareState).at(0).json().value(), (Json{{"sepecialWomanApplyHId", 77}, {"state", "0"}}));
    EXPECT_EQ(form->formHeaderView()->formNoLabel->text(), "SA77");
    EXPECT_EQ(form->formStateView()->formStateLabel()->text(), "開立");
    EXPECT_EQ(form->rightBarItem()->title(), "取消");
    // With nothing left to save the two buttons change places: save goes off and submit comes on.
    EXPECT_FALSE(form->saveBtn()->isEnabled());
    EXPECT_TRUE(form->submitBtn()->isEnabled());

    ASSERT_TRUE(press(form->submitBtn()).ok);
    // Submit leads to another screen, so the result is looked for at the top of the window's
    // stack; the cast gives null if something else is there.
    auto signOff = dynamic_cast<WorkflowTableViewController*>(window->topViewController());
    ASSERT_TRUE(signOff) << driver().screen();
    EXPECT_EQ(signOff->whichPage(), "SA");
    EXPECT_EQ(signOff->signNo(), "HR005-VLHB");
    EXPECT_EQ(signOff->formNo(), "SA77");
    EXPECT_EQ(signOff->signState(), "未簽核");
}

// A nursing filing: the type already shown is refused with the sheet kept open; the shifts
// offered are those loaded; without her birth date the late answer stays unknown and is
// not saved as "N".
TEST_F(WomenCareFormTest, ANursingFilingWithoutTheMothersBirthDateLeavesTheLateAnswerOut) {
    Json emp = careEmployee();
    // The birth date has to go before open(), because the form loads her data while it opens.
    emp.erase("datBir");
    answer(kCarePersonal, Json{{"emp", emp}});
    ASSERT_NO_FATAL_FAILURE(open(std::nullopt));
    EXPECT_EQ(form->birthday->text(), "暫無數據");
    ASSERT_TRUE(pick(form->floor, {0, 0, 0}).ok);
    ASSERT_TRUE(pick(form->speType, {1}).ok);
    EXPECT_EQ(form->speType->text(), "哺乳備案");
    // Chooses nursing a second time. The sheet is driven by hand here, since pick() would not show
    // whether it stayed open.
    ASSERT_TRUE(driver().tap(form->speType).ok);
    ASSERT_TRUE(driver().pickRow("myPicker", 1).ok);
    ASSERT_TRUE(driver().tap("確定").ok);
    EXPECT_EQ(overlayTexts().back(), "所選值不能與原值相同");
    // The sheet stays open for another choice.
    ASSERT_TRUE(driver().pickRow("myPicker", 0).ok);
    // Ends editing without confirming, so the pregnancy row just selected is dropped and the type
    // stays nursing.
    form->view()->endEditing(true);
    settle();
    EXPECT_EQ(form->speType->text(), "哺乳備案");

    auto feed = form->womenFeedView();
    EXPECT_EQ(form->photoBigView()->minPhotoNum(), 3);
    ASSERT_NO_FATAL_FAILURE(pickDay(feed->childBithdayTxt, "2016-03-01"));
    EXPECT_EQ(feed->lastBreastfeedingDate->text(), "2017-02-28");
    // The last nursing day needs the child's birthday alone, while the late answer also needs the
    // mother's, so it keeps its placeholder.
    EXPECT_EQ(feed->isLateChildbirth->text(), "由系統自動算出");
    ASSERT_TRUE(driver().tap(feed->workClassNoTxt).ok);
    EXPECT_EQ(form->myPicker()->numberOfRowsInComponent(0), 2u);
    ASSERT_TRUE(driver().pickRow("myPicker", 1).ok);
    ASSERT_TRUE(driver().tap("確定").ok);
    settle();
    EXPECT_EQ(feed->workClassNoTxt->text(), "中班");
    storePhotos();
    answer(kCareInsert, Json{{"womanB", careFiling("0", "2")}});
    answer(kCareState, Json{{"success", true}});
    ASSERT_TRUE(press(form->saveBtn()).ok);
    Json filing = sent(kCareInsert).at(0).json().value()["womanB"];
    EXPECT_EQ(filing["applyType"], "2");
    EXPECT_EQ(filing["childBirthday"], "2016-03-01T00:00:00");
    EXPECT_EQ(filing["lastBreastfeedingDate"], "2017-02-28T00:00:00");
    // The chosen shift goes out under two keys, workClassNo and workid, with the same number.
    EXPECT_EQ(filing["workClassNo"], "W02");
    EXPECT_EQ(filing["workid"], "W02");
    EXPECT_FALSE(filing.contains("isLateChildbirth"));
}

// With her birth date the late answer is worked out at the pick (born after her 24th birthday).
TEST_F(WomenCareFormTest, TheLateAnswerFollowsTheMothersBirthDate) {
    struct Case {
        // The first mother turned 24 on 4 May 2015, before the birth, so the answer is yes. The
        // second turns 24 on the very day of the birth, which does not count as after, so it is
        // no.
        const char *mother, *child, *shown;
    } cases[] = {{"1991-05-04T00:00:00", "2016-03-01", "是"}, {"1992-03-01T00:00:00", "2016-03-01", "否"}};
    for (const auto& c : cases) {
        Json emp = careEmployee();
        emp["datBir"] = c.mother;
        answer(kCarePersonal, Json{{"emp", emp}});
        // A fresh form for each case, so that her changed birth date is loaded before the child's
        // birthday is picked.
        ASSERT_NO_FATAL_FAILURE(open(std::nullopt));
        ASSERT_TRUE(pick(form->speType, {1}).ok);
        ASSERT_NO_FATAL_FAILURE(pickDay(form->womenFeedView()->childBithdayTxt, c.child));
        EXPECT_EQ(form->womenFeedView()->isLateChildbirth->text(), c.shown) << c.mother;
    }
}

// The pregnancy and birth days are the campus days picked, and what follows from them is
// reckoned from those days, on a device in any zone at any hour.
TEST_F(WomenCareFormTest, PickedDaysAreTheCampusOnesInEveryZone) {
    // The form is opened twice per device, once for each type, because each type has its own date
    // field and its own derived values.
    onEachPickingDevice(clock(), "2016-06-01", [&](const DeviceMoment& moment) {
        open(std::nullopt);
        ASSERT_TRUE(pick(form->speType, {0}).ok);
        auto born = form->womenBornView();
        pickDay(born->pregnancyDateTxt, "2016-05-16");
        EXPECT_EQ(born->pregnancyDateTxt->text(), "2016-05-16");
        EXPECT_EQ(born->expectedDateOfChildbirth->text(), "2017-02-28");
        // Days 14 to 20 after the pregnancy day make up the third week. 1 June is 16 days on, so
        // neither the hour nor a zone's offset can move the label.
        EXPECT_EQ(born->pregnancyState->text(), "第3周");

        open(std::nullopt);
        ASSERT_TRUE(pick(form->speType, {1}).ok);
        pickDay(form->womenFeedView()->childBithdayTxt, "2016-03-01");
        EXPECT_EQ(form->womenFeedView()->childBithdayTxt->text(), "2016-03-01");
        EXPECT_EQ(form->womenFeedView()->lastBreastfeedingDate->text(), "2017-02-28");
    });
}

// Who may change a stored filing comes from its state's code and its applicant, never
// from a description: one in sign-off is read-only even if its text says otherwise.
TEST_F(WomenCareFormTest, EditRightsComeFromTheStateCodeAndTheApplicant) {
    struct Case {
        const char* status;
        // The description the server sends. It may disagree with the code or be empty, and the
        // expected text shows which of the two wins.
        const char* desc;
        const char* applicant;
        const char* stateText;
        bool editable;
    } cases[] = {
        {"0", "開立", "A0002", "開立", true},
        {"X", "駁回(請補照片)", "A0002", "駁回(請補照片)", true},
        {"S", "開立", "A0002", "簽核中", false},  // a notice's stale text changes nothing
        {"2", "", "A0002", "核准", false},
        {"4", "結案", "A0002", "結案", false},
        {"0", "開立", "A0003", "開立", false},
    };
    for (const auto& c : cases) {
        // Names the case in every failure below. One operand has to be a std::string, since two C
        // strings cannot be added.
        SCOPED_TRACE(c.status + std::string(" ") + c.applicant);
        Json filing = careFiling(c.status);
        filing["specialWomenApplyStatusDesc"] = c.desc;
        // Only the applicant changes; empNo stays A0002. The last case therefore shows that being
        // the person the filing is about gives no right to edit it.
        filing["applyEmpNo"] = c.applicant;
        if (std::string(c.status) == "X") filing["rejectReason"] = "請補照片";
        ASSERT_NO_FATAL_FAILURE(open(filing));
        EXPECT_EQ(form->formStateView()->formStateLabel()->text(), c.stateText);
        // The title is the same in every case; what differs is whether the button can be used.
        EXPECT_EQ(form->rightBarItem()->title(), "編輯");
        EXPECT_EQ(form->rightBarItem()->isEnabled(), c.editable);
        EXPECT_EQ(form->btnCellShown(), c.editable);
        // The tap is also the step that starts editing, so the floor field checked next is enabled
        // only where the tap was accepted.
        EXPECT_EQ(driver().tap("編輯").ok, c.editable);
        EXPECT_EQ(form->floor->isEnabled(), c.editable);
    }
}

// The stored place is named once the tree is here; a stored shift by its name; the
// pregnancy labels from the record.
TEST_F(WomenCareFormTest, AStoredFilingShowsItsPlaceAndComputedValues) {
    struct Case {
        const char *area, *loft, *floor;
        // The text and placeholder expected in the building field. The name stops at the first
        // number the tree does not know: a wrong floor still leaves area and building, a wrong
        // building leaves the area even though F02 exists elsewhere, and a wrong area leaves the
        // placeholder.
        std::string text, placeholder;
    } cases[] = {
        {"01", "L01", "F02", "一廠區-A棟-2樓", ""},
        {"01", "L01", "F09", "一廠區-A棟", ""},
        {"01", "L09", "F02", "一廠區", ""},
        {"09", "L01", "F02", "", "暫無數據"},
    };
    for (const auto& c : cases) {
        Json filing = careFiling("0", "2");
        filing.update(Json{{"areaNo", c.area}, {"loftNo", c.loft}, {"floorNo", c.floor}});
        ASSERT_NO_FATAL_FAILURE(open(filing));
        EXPECT_EQ(form->floor->text(), c.text) << c.area << c.loft << c.floor;
        EXPECT_EQ(form->floor->placeholder(), c.placeholder);
    }
    // These look at the form from the last turn of the loop, whose place is unknown; its nursing
    // values are shown all the same.
    EXPECT_EQ(form->womenFeedView()->workClassNoTxt->text(), "中班");
    EXPECT_EQ(form->womenFeedView()->isLateChildbirth->text(), "是");
    EXPECT_EQ(form->womenFeedView()->lastBreastfeedingDate->text(), "2017-02-28");

    Json pregnancy = careFiling("0");
    // Without a stored expected day the label keeps its placeholder, though the pregnancy day is
    // there: opening a record does not work it out as picking a day does.
    pregnancy.erase("expectedDateOfChildbirth");
    ASSERT_NO_FATAL_FAILURE(open(pregnancy));
    EXPECT_EQ(form->womenBornView()->pregnancyDateTxt->text(), "2016-04-01");
    EXPECT_EQ(form->womenBornView()->expectedDateOfChildbirth->text(), "由系統自動算出");
    // 1 April to 1 June is 61 days, or eight full weeks and five days, so the ninth week is
    // running.
    EXPECT_EQ(form->womenBornView()->pregnancyState->text(), "第9周");
}

// The building picker: confirming with no areas changes nothing; an area without
// buildings clears the numbers with the names, so the saved numbers match the text.
TEST_F(WomenCareFormTest, TheBuildingPickerKeepsNumbersAndNamesTogether) {
    answer(kCareAreas, Json{{"areas", Json::array()}});
    ASSERT_NO_FATAL_FAILURE(open(careFiling("0")));
    ASSERT_TRUE(driver().tap("編輯").ok);
    // No rows to turn, so the sheet is only opened and confirmed; the stored numbers must survive
    // that.
    ASSERT_TRUE(pick(form->floor, {}).ok);
    EXPECT_EQ(form->place().key(), "01-L01-F02");
    EXPECT_FALSE(form->saveBtn()->isEnabled());

    answer(kCareAreas, Json{{"areas", careAreas()}});
    ASSERT_NO_FATAL_FAILURE(open(careFiling("0")));
    storePhotos();
    EXPECT_EQ(form->floor->text(), "一廠區-A棟-2樓");
    // Photos are in place here, so it is the lack of a change that keeps save off.
    EXPECT_FALSE(form->saveBtn()->isEnabled()) << "unchanged";
    EXPECT_TRUE(form->submitBtn()->isEnabled());
    ASSERT_TRUE(driver().tap("編輯").ok);
    // Turns the area wheel only. The dormitory area has no buildings, so the other two wheels have
    // nothing to offer and their numbers become empty.
    ASSERT_TRUE(pick(form->floor, {1}).ok);
    EXPECT_EQ(form->floor->text(), "宿舍區");
    EXPECT_EQ(form->place().key(), "03--");
    EXPECT_TRUE(form->saveBtn()->isEnabled()) << "only the building changed";
    // An unsaved change blocks submit, so what goes to sign-off is what the server holds.
    EXPECT_FALSE(form->submitBtn()->isEnabled());
    // A filing that already exists is saved through the update path, not the insert, and is
    // followed by the same state request.
    answer(kCareUpdate, Json{{"womanB", careFiling("0")}});
    answer(kCareState, Json{{"success", true}});
    ASSERT_TRUE(press(form->saveBtn()).ok);
    Json filing = sent(kCareUpdate).at(0).json().value()["womanB"];
    EXPECT_EQ(filing["areaNo"], "03");
    // Cleared numbers are left out of the request rather than sent as empty strings.
    EXPECT_FALSE(filing.contains("loftNo"));
    EXPECT_FALSE(filing.contains("floorNo"));
    EXPECT_EQ(filing["isBirthControl"], "Y");  // carried as the server sent it
    EXPECT_EQ(overlayTexts().back(), "修改信息成功");
}

// The checks before a save: the filing types in progress the list knows of.
TEST_F(WomenCareFormTest, AFilingOfATypeInProgressIsNotSaved) {
    struct Case {
        const char* type;
        const char* told;  // null: it is sent
    } cases[] = {{"2", "已有哺乳備案記錄在申請中！"}, {"1", nullptr}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        // Type 2 is in progress for both cases, so only the nursing filing collides with it. State
        // X is one the applicant may edit.
        ASSERT_NO_FATAL_FAILURE(open(careFiling("X", c.type), std::vector<std::string>{"2"}));
        ASSERT_TRUE(driver().tap("編輯").ok);
        // Moves the place to the second building, since without a change save would be off and the
        // check never reached.
        ASSERT_TRUE(pick(form->floor, {0, 1, 0}).ok);
        storePhotos();
        answer(kCareUpdate, Json{{"womanB", careFiling("0", c.type)}});
        answer(kCareState, Json{{"success", true}});
        // Requests add up over the loop, so each case compares with the count taken just before
        // its own press.
        const auto before = sent(kCareUpdate).size();
        ASSERT_TRUE(press(form->saveBtn()).ok);
        if (c.told) {
            EXPECT_EQ(overlayTexts().back(), c.told);
            EXPECT_EQ(sent(kCareUpdate).size(), before);
        } else {
            EXPECT_EQ(sent(kCareUpdate).size(), before + 1);
        }
    }
}

// A form used before fills itself again for the next filing it is given, also after it
// came back from one of its own sub-screens.
TEST_F(WomenCareFormTest, AReusedFormRefillsForANewFiling) {
    ASSERT_NO_FATAL_FAILURE(open(careFiling("0")));
    EXPECT_EQ(form->speType->text(), "懷孕備案");
    form->setHasTap(true);  // back from the photo view: nothing reloads
    // The new filing must be set before viewWillAppear, which is where the form decides whether to
    // fill itself again. It outweighs the flag set above.
    form->setOneSpeWomenApply(recordFromJson<WomenCareFiling>(careFiling("0", "2")));
    form->viewWillAppear(false);
    settle();
    EXPECT_EQ(form->speType->text(), "哺乳備案");
    EXPECT_EQ(form->womenFeedView()->childBithdayTxt->text(), "2016-03-01");
}

}  // namespace
}  // namespace hv::test
