/*
 * Exercises news contributions from the small record helpers up to whole screens: the forms for
 * words and photos, the personal history, the monthly counts and the rankings. Screen tests follow
 * one path: log in, stub the server's answers, show a controller, let pending work finish with
 * settle(), act on it, then compare overlay texts, the screen dump and the requests sent. A stub
 * has to be in place before the action that asks for it. Several tests turn on the campus day,
 * which runs eight hours ahead of GMT whatever zone the device has.
 */
#include <gtest/gtest.h>

#include "news/contributions/ContributeInfo.h"
#include "news/contributions/ContributePeriod.h"
#include "news/contributions/ContributeRankData.h"
#include "news/contributions/ContributeStatus.h"
#include "news/contributions/ContributeUserInfo.h"
#include "news/contributions/ContributionCountsViewController.h"
#include "news/contributions/ContributionsHomeViewController.h"
#include "news/contributions/DeptRankCell.h"
#include "news/contributions/DeptRankView.h"
#include "news/contributions/IWantToContributeForPhotosViewController.h"
#include "news/contributions/IWantToContributeForWordsViewController.h"
#include "news/contributions/MineRankView.h"
#include "news/contributions/MyContributionsTableViewController.h"
#include "news/contributions/ContributionThemeViewController.h"
#include "news/contributions/UserRankView.h"
#include "platform/foundation/Calendar.h"
#include "platform/foundation/DateFormatter.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/RefreshFooter.h"
#include "platform/ui/Storyboard.h"
#include "tests/fixtures/AppFixture.h"
#include "tests/fixtures/DeviceZones.h"

namespace hv::test {
namespace {

// Paths in the form that answer() and sent() take. Where a test calls server().answer() directly,
// to delay an answer or compute it from the request, it has to put "/vlhb/" in front itself.
const char* kSave = "hr/Contribute_saveContributeUserInfo.action";
const char* kSubmit = "hr/Contribute_submitContributeUserInfo.action";
const char* kHistory = "hr/Contribute_queryContributeRecordByEmpNo.action";

bool shows(const std::vector<std::string>& texts, const std::string& text) {
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

// Covers the record helpers without a screen. The rate is accepted over submitted with one
// decimal: 3 of 8 gives 37.5%, 2 of 3 rounds to 66.7%, and zero or unset counts give 0.0% instead
// of a division by zero. An unknown or unset status code gets a text of its own.
TEST(ContributeRecords, RateStatusAndSending) {
    struct Rate { std::optional<long long> accepted, submitted; const char* shown; };
    for (Rate r : {Rate{3, 8, "37.5%"}, Rate{2, 3, "66.7%"}, Rate{10, 10, "100.0%"}, Rate{0, 0, "0.0%"},
                   Rate{std::nullopt, std::nullopt, "0.0%"}}) {
        ContributeRankData row;
        row.accessNum = r.accepted;
        row.deptConNum = r.submitted;
        EXPECT_EQ(row.accessRate(), r.shown);
    }
    struct Status { std::optional<std::string> code; const char* text; };
    for (const Status& s : {Status{"0", "開立"}, Status{"S", "審核中"}, Status{"2", "采稿"}, Status{"X", "退稿"},
                            Status{"Q", "未知狀態"}, Status{std::nullopt, "未知狀態"}})
        EXPECT_EQ(ContributeStatus::text(s.code), s.text);

    ContributeUserInfo record;
    record.contributeName = "標題";
    record.contributeArticle = "";
    // An empty string is sent but an unset field is left out, so the two stay distinguishable in
    // the request.
    Json sent = hv::recordToJson(record);
    EXPECT_EQ(sent, (Json{{"contributeName", "標題"}, {"contributeArticle", ""}}));  // no affixGroupNo key
    // Reading is lenient: the number 12 becomes the string "12", and a key the record does not
    // know is ignored.
    auto back = hv::recordFromJson<ContributeUserInfo>(Json{{"userContributeId", 12}, {"unknown", 1}});
    EXPECT_EQ(back.userContributeId, "12");
}

// Labels are read with or without a space before the month, while text such as "三月" yields no
// value. The keyword pads the month, so March becomes "2026-03". Stepping back from January 2026
// reaches December 2025. With 2026 as the current year the earliest period is January 2024, or
// 2024 when the month is 0 on both sides; the current month has no next one.
TEST(ContributePeriodTest, ReadsLabelsAndStepsWithinTheReachablePeriods) {
    EXPECT_EQ(ContributePeriod::parse("2026年 3月")->keyword(), "2026-03");
    EXPECT_EQ(ContributePeriod::parse("2026年12月")->label(), "2026年12月");
    EXPECT_EQ(ContributePeriod::parse("2026年")->keyword(), "2026");
    EXPECT_FALSE(ContributePeriod::parse("三月").has_value());
    ContributePeriod now{2026, 5};
    EXPECT_EQ(ContributePeriod({2026, 3}).previous().keyword(), "2026-02");
    EXPECT_EQ(ContributePeriod({2026, 1}).previous().label(), "2025年12月");
    EXPECT_FALSE(ContributePeriod({2024, 1}).hasPrevious(now));
    EXPECT_TRUE(ContributePeriod({2024, 2}).hasPrevious(now));
    EXPECT_FALSE(ContributePeriod({2026, 5}).hasNext(now));
    EXPECT_TRUE(ContributePeriod({2026, 6}).isFuture(now));
    EXPECT_FALSE(ContributePeriod({2024, 0}).hasPrevious({2026, 0}));
}

TEST(ThemeRunning, FromTheFirstDayToTheLastIncluded) {
    hv::Calendar calendar;
    hv::Date today = hv::Date::now();
    auto day = [&](int offset) {
        return hv::DateFormatter("yyyy-MM-dd'T'00:00:00").format(calendar.addingDays(today, offset));
    };
    struct Case { int start, end; bool running; };
    // An end date of today is midnight this morning, already past by the clock, yet the theme
    // still runs. The comparison therefore has to go by day and not by instant; a theme that ended
    // yesterday or starts tomorrow is closed.
    for (Case c : {Case{0, 5, true}, Case{-5, 0, true}, Case{-5, -1, false}, Case{1, 5, false}}) {
        ContributeInfo theme;
        theme.startDate = day(c.start);
        theme.endDate = day(c.end);
        EXPECT_EQ(ContributionThemeViewController::isRunning(theme, today), c.running) << c.start << " " << c.end;
    }
    // Missing dates mean closed, not open-ended.
    EXPECT_FALSE(ContributionThemeViewController::isRunning(ContributeInfo{}, today));
}

// Logs in an employee and answers the personal data request. The forms add these values to the
// typed text: number, name and telephone come from the login, the department from the answer.
class FormTest : public AppFixture {
protected:
    void SetUp() override {
        loginAs("A0001", "test-token", Json{{"userName", "王小明"}, {"telephone", "31636"}});
        answer("hr/personalApply_queryPersonalInfo.action", Json{{"emp", {{"departmentNo", "D100"}, {"departmentName", "資訊處"}}}});
    }
    // Builds a form from the storyboard by its own identifier. Theme and record are assigned
    // before show(), so the form has them when it appears; settle() then lets its first request
    // finish, so the department is filled in on return. The window goes into the fixture because
    // only the form is returned, and a local window would be released here.
    template <class Form>
    std::shared_ptr<Form> open(std::optional<ContributeInfo> theme, std::optional<ContributeUserInfo> record = {}) {
        auto form = std::dynamic_pointer_cast<Form>(
            Storyboard::storyboardWithName("Service")->instantiateViewControllerWithIdentifier(Form::kIdentifier));
        form->contributeInfo = theme;
        form->contributeUserInfo = record;
        window = show(form);
        settle();
        return form;
    }
    static ContributeInfo theme() {
        ContributeInfo t;
        t.contributeInfoId = "T1";
        return t;
    }
    std::shared_ptr<Window> window;
};

// Takes one text contribution from refused input through a failed and a good save to submission.
// The order matters: submitting needs the userContributeId that a successful save brings back.
TEST_F(FormTest, TextFormChecksSavesOnceAndSubmitsTheSavedRecord) {
    auto form = open<IWantToContributeForWordsViewController>(theme());
    EXPECT_EQ(form->departmentLevelNoTF->text(), "資訊處");
    EXPECT_EQ(form->editBtn->title(), "取消");

    struct Check { std::string title, body, message; };
    // The name may have a display length of 15, where two ASCII letters count as one character: 16
    // Chinese characters are too long, and so are 31 letters, which round up to 16.
    for (const Check& c : {Check{"", "正文", "名稱不能為空！"},
                           Check{"安全生產月園區四季我的師傅年終回", "正文", "名稱長度超限！"},
                           Check{std::string(31, 'a'), "正文", "名稱長度超限！"},
                           Check{"標題", "", "正文不能為空！若附件為正文的內容，請在正文中進行說明。"}}) {
        form->contributeNameTF->setText(c.title);
        form->contributeArticleTV->setText(c.body);
        form->saveBtnClick();
        EXPECT_TRUE(shows(overlayTexts(), c.message)) << c.message << " " << c.title;
        // Two cases in a row expect the same message, so the first must be gone before the next
        // click, or it would satisfy the next check by itself.
        driver().advance(5);  // the message hides
    }
    EXPECT_TRUE(sent(kSave).empty());

    form->contributeNameTF->setText("安全生產月園區四季我的師傅年終");  // 15 characters pass
    form->contributeArticleTV->setText("正文內容");
    form->submitBtnClick();
    EXPECT_TRUE(shows(overlayTexts(), "請先保存！"));

    // A save answer without the stored record is no save.
    answer(kSave, Json{{"success", true}});
    form->saveBtnClick();
    settle();
    EXPECT_TRUE(shows(overlayTexts(), "保存失敗！"));
    EXPECT_FALSE(form->contributeUserInfo && form->contributeUserInfo->userContributeId);

    answer(kSave, Json{{"contributeUserInfo", {{"userContributeId", "77"}, {"contributeName", "安全生產月園區四季我的師傅年終"},
                                                {"contributeArticle", "正文內容"}, {"status", "0"}}}});
    form->saveBtnClick();
    settle();
    // The form adds what the user did not type: type "A" for words, the theme's id, the employee's
    // data and the open status "0". The department travels as its number, D100, although the field
    // shows its name.
    Json record = sent(kSave).back().json().value()["contributeUserInfo"];
    EXPECT_EQ(record["contributeType"], "A");
    EXPECT_EQ(record["contributeInfoId"], "T1");
    EXPECT_EQ(record["empNo"], "A0001");
    EXPECT_EQ(record["empName"], "王小明");
    EXPECT_EQ(record["empTelephone"], "31636");
    EXPECT_EQ(record["status"], "0");
    EXPECT_EQ(record["departmentLevelNo"], "D100");
    EXPECT_FALSE(record.contains("affixGroupNo"));
    // A successful save ends editing: the button offers editing again, and the name field and the
    // save button are locked until then.
    EXPECT_EQ(form->editBtn->title(), "編輯");
    EXPECT_FALSE(form->contributeNameTF->isEnabled());
    EXPECT_FALSE(form->saveBtn->isEnabled());

    answer(kSubmit, Json{{"success", true}});
    // A successful submit opens the history screen, which loads its list with GET at once, so its
    // answer has to be ready before the click.
    answer(kHistory, Json{{"contributeUserInfoList", Json::array()}}, 200, "GET");
    form->submitBtnClick();
    settle();
    EXPECT_EQ(sent(kSubmit).back().json(), (Json{{"userContributeId", "77"}, {"state", "S"}}));
    auto* nav = form->navigationController();
    ASSERT_NE(nav, nullptr);
    EXPECT_NE(dynamic_cast<MyContributionsTableViewController*>(nav->viewControllers().back().get()), nullptr);
}

// A new form opens in editing, so the first click on editBtn cancels. Cancelling without a change
// ends editing at once; with one it asks first, and giving up puts back the text from before the
// edit, here an empty name.
TEST_F(FormTest, CancellingAskOnlyWhenSomethingChanged) {
    auto form = open<IWantToContributeForWordsViewController>(theme());
    form->editBtnClick();  // "取消" on an untouched new form
    EXPECT_TRUE(AlertView::visibleAlerts().empty());
    EXPECT_EQ(form->editBtn->title(), "編輯");
    EXPECT_FALSE(form->contributeNameTF->isEnabled());

    form->editBtnClick();  // "編輯"
    form->contributeNameTF->setText("新標題");
    form->editBtnClick();  // "取消" with a change
    auto alerts = AlertView::visibleAlerts();
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0]->title(), "是否放棄編輯內容？");
    alerts[0]->tapButtonAtIndex(1);  // "放棄"
    EXPECT_EQ(form->contributeNameTF->text(), "");
    EXPECT_EQ(form->editBtn->title(), "編輯");
}

// The status decides what a stored record allows. One under review ("S") shows its text with the
// buttons gone and the name field disabled; a refused one ("X") keeps its bottom buttons and shows
// the reason. Both open from the record alone, without a theme.
TEST_F(FormTest, RecordsOpenLockedOrWithTheRefusalReason) {
    ContributeUserInfo reviewing;
    reviewing.status = "S";
    reviewing.contributeName = "審核中的稿";
    auto locked = open<IWantToContributeForWordsViewController>(std::nullopt, reviewing);
    EXPECT_TRUE(locked->bottomView->isHidden());
    EXPECT_TRUE(locked->navigationItem().rightBarButtonItems().empty());
    EXPECT_FALSE(locked->contributeNameTF->isEnabled());
    EXPECT_EQ(locked->contributeNameTF->text(), "審核中的稿");

    ContributeUserInfo refused;
    refused.status = "X";
    refused.rejectReason = "內容不符";
    refused.contributeType = "B";
    refused.photoDate = "2026-11-05T00:00:00";
    auto photo = open<IWantToContributeForPhotosViewController>(std::nullopt, refused);
    EXPECT_FALSE(photo->bottomView->isHidden());
    EXPECT_EQ(photo->rejectReasonLB->text(), "內容不符");
    EXPECT_FALSE(photo->rejectReasonLB->isHidden());
    EXPECT_EQ(photo->photoDateTF->text(), "2026-11-05");
    // The record holds "2026-11-05T00:00:00" while the field shows only the day. That difference
    // must not count as an edit, or leaving an untouched photo record would raise the question.
    photo->editBtnClick();
    photo->editBtnClick();  // no change: no question
    EXPECT_TRUE(AlertView::visibleAlerts().empty());
}

TEST_F(FormTest, PhotoFormNeedsPicturesAndSendsTheDayAtMidnight) {
    auto form = open<IWantToContributeForPhotosViewController>(std::nullopt);  // the counts screen's entry
    form->contributeNameTF->setText("秋日");
    // No picture is attached yet either, but the length is what gets reported: the description is
    // checked before the attachment.
    form->contributeDescTV->setText(std::string(201, 'a'));  // 101 by display length
    form->photoDateTF->setText("2026-11-05");
    form->photoPlaceTF->setText("A區廣場");
    form->saveBtnClick();
    EXPECT_TRUE(shows(overlayTexts(), "描述長度超限！"));
    form->contributeDescTV->setText("晨光");
    form->saveBtnClick();
    EXPECT_TRUE(shows(overlayTexts(), "請上傳附件！"));

    // Fills the picture view by hand, as no upload runs in this test: a group number, which
    // becomes the record's affixGroupNo, and one picture to get past the attachment check.
    form->photoBigView->affixGroupNo = "55";
    form->photoBigView->photoItem.push_back(PhotoItem{});
    answer(kSave, Json{{"contributeUserInfo", {{"userContributeId", "78"}, {"status", "0"}}}});
    form->saveBtnClick();
    settle();
    Json record = sent(kSave).back().json().value()["contributeUserInfo"];
    EXPECT_EQ(record["photoDate"], "2026-11-05T00:00:00");
    EXPECT_EQ(record["contributeType"], "B");
    EXPECT_EQ(record["empNo"], "A0001");  // what saving needs, without a theme
    EXPECT_EQ(record["status"], "0");
    EXPECT_EQ(record["affixGroupNo"], "55");
}

// The photo day is a campus day: the picker opens on today at the campus and the day
// picked is the one sent, on a device in any zone at any hour.
TEST_F(FormTest, ThePhotoDayIsTheCampusDayPickedInEveryZone) {
    // Runs the body for each device moment. 16:00 GMT on the 14th is midnight of the 15th at the
    // campus, so from that hour the picker has to open on the 15th, whatever the device's own date
    // says. The picked day must reach the field unshifted.
    onEachPickingDevice(clock(), "2026-12-14", [&](const DeviceMoment& moment) {
        auto form = open<IWantToContributeForPhotosViewController>(std::nullopt);
        ASSERT_TRUE(driver().tap(form->photoDateTF).ok);
        ASSERT_TRUE(form->myDatePIckerView);
        const std::string today = moment.gmtHour >= 16 ? "2026-12-15" : "2026-12-14";
        const std::string shown = driver().screen();
        EXPECT_NE(shown.find("date picker 拍攝日期: " + today), std::string::npos) << shown;
        ASSERT_TRUE(driver().pickDate(form->myDatePIckerView, "2026-11-05").ok);
        ASSERT_TRUE(driver().tap("確定").ok);
        EXPECT_EQ(form->photoDateTF->text(), "2026-11-05");
    });
}

class HistoryTest : public AppFixture {
protected:
    void SetUp() override { loginAs("A0001"); }
};

TEST_F(HistoryTest, PagesStopOnAShortListOpenFormsAndDeleteOnlyOpenOrRefused) {
    // The server claims 23 but has only 12: the list must not ask forever.
    std::vector<Json> rows;
    const char* codes[] = {"0", "S", "2", "X", "B"};
    // The first four codes repeat in turn, so row 0 is open, row 1 under review, row 2 accepted
    // and row 3 refused. Ids count from 1, which gives row 3 the id "4". Only record 2 is a photo
    // contribution, of type "B".
    for (int i = 0; i < 12; ++i)
        rows.push_back(Json{{"userContributeId", std::to_string(i + 1)}, {"status", codes[i % 4]},
                            {"contributeType", i == 1 ? "B" : "A"}, {"totalCount", 23},
                            {"contributeNo", "TG" + std::to_string(1001 + i)}, {"contributeName", "車間小記" + std::to_string(i + 1)},
                            {"contributeSubject", i % 2 ? "安全月徵文" : "冬季攝影"}, {"empNo", "A0001"}, {"empName", "王小明"},
                            {"contributeDate", "2026-12-01T09:30:00"}});
    // Serves pages of ten counted from 1, and the first page when none is named. Page 1 holds
    // records 1 to 10, page 2 records 11 and 12, and page 3 is empty.
    server().answer("GET", "/vlhb/" + std::string(kHistory), [rows](const RecordedRequest& r) {
        long long page = r.query.count("page") ? std::stoll(r.query.at("page")) : 1;
        Json list = Json::array();
        for (std::size_t i = std::size_t(page - 1) * 10; i < rows.size() && i < std::size_t(page) * 10; ++i)
            list.push_back(rows[i]);
        FakeResponse response;
        response.body = Json{{"contributeUserInfoList", list}}.dump();
        return response;
    });
    auto list = std::dynamic_pointer_cast<MyContributionsTableViewController>(
        Storyboard::storyboardWithName("Service")->instantiateViewControllerWithIdentifier("MineHistoryTabVC"));
    auto window = show(list);
    settle();
    auto table = list->tableView();
    EXPECT_EQ(list->records().size(), 10u);
    // Each row shows its own title and, apart from it, its theme, each under its caption.
    const std::string shown = driver().screen();
    EXPECT_NE(shown.find("[2] 投稿編號: · TG1001 · 開立 · 稿件名稱: · 車間小記1 · 投稿人: · A0001-王小明 · "
                         "投稿主題: · 冬季攝影 · 投稿時間: · 2026-12-01 09:30:00\n"
                         "[3] 投稿編號: · TG1002 · 審核中 · 稿件名稱: · 車間小記2 · 投稿人: · A0001-王小明 · "
                         "投稿主題: · 安全月徵文 · 投稿時間: · 2026-12-01 09:30:00\n"),
              std::string::npos)
        << shown;
    // The first two rounds ask for pages 2 and 3. It is the empty page 3 that ends the list, not
    // the claimed total, so the third round sends nothing.
    for (int i = 0; i < 3; ++i) {
        driver().loadMore();
        settle();
    }
    EXPECT_EQ(list->records().size(), 12u);
    EXPECT_EQ(sent(kHistory).size(), 3u);  // pages 1, 2 and the empty 3
    EXPECT_EQ(RefreshFooter::of(*table)->state(), RefreshState::NoMoreData);

    // Open ("0") and refused ("X") contributions are swiped away; the others refuse the swipe.
    answer(MyContributionsTableViewController::kDeletePath, Json{{"success", true}});
    struct Row { std::size_t row; bool deletable; const char* id; };
    // Row 3 goes before row 0, so removing the first of them cannot shift the index of the second.
    // The request count is taken anew for each row, since a refused swipe must add nothing to it.
    for (Row r : {Row{1, false, "2"}, Row{2, false, "3"}, Row{3, true, "4"}, Row{0, true, "1"}}) {
        std::size_t before = sent(MyContributionsTableViewController::kDeletePath).size();
        EXPECT_EQ(driver().swipeDelete(table, 0, r.row).ok, r.deletable) << r.row;
        settle();
        auto deletes = sent(MyContributionsTableViewController::kDeletePath);
        ASSERT_EQ(deletes.size(), before + (r.deletable ? 1 : 0)) << r.row;
        if (r.deletable) EXPECT_EQ(deletes.back().json(), (Json{{"keyword", r.id}}));
    }

    ASSERT_TRUE(driver().tapRow(table, 0, 1).ok);
    settle();
    EXPECT_NE(dynamic_cast<IWantToContributeForPhotosViewController*>(
                  list->navigationController()->viewControllers().back().get()),
              nullptr);
}

TEST_F(HistoryTest, CountsScreenAsksForTheMonthItsHeadingNames) {
    answer("hr/Contribute_queryContributeNumByMonth.action", Json{{"contributeUserInfoList", Json::array()}});
    auto vc = std::make_shared<ContributionCountsViewController>();
    auto window = show(vc);
    settle();
    ContributePeriod now = ContributePeriod::currentMonth();
    // Heading and request have to use the same period, the month before the current one. This
    // screen sends it as monthStr, whereas the division ranking sends its period to the same path
    // as keyword.
    ContributePeriod named = now.previous();
    EXPECT_EQ(vc->tableLab->text(), std::to_string(named.month) + "月份記者站采稿量一覽表");
    EXPECT_EQ(sent("hr/Contribute_queryContributeNumByMonth.action").back().json(), (Json{{"monthStr", named.keyword()}}));
}

// Last month and a theme's last day are the campus's, on a device in any zone: from 16:00
// GMT on 2026-12-31 it is January 2027 there, last month is December and a theme that
// ended on the 31st takes nothing more.
TEST_F(HistoryTest, LastMonthAndAThemesLastDayAreTheCampussInEveryZone) {
    answer("hr/Contribute_queryContributeNumByMonth.action", Json{{"contributeUserInfoList", Json::array()}});
    onEachPickingDevice(clock(), "2026-12-31", [&](const DeviceMoment& moment) {
        const bool newYear = moment.gmtHour >= 16;
        auto counts = std::make_shared<ContributionCountsViewController>();
        auto window = show(counts);
        settle();
        EXPECT_NE(driver().screen().find(newYear ? "12月份記者站采稿量一覽表" : "11月份記者站采稿量一覽表"),
                  std::string::npos)
            << driver().screen();
        EXPECT_EQ(sent("hr/Contribute_queryContributeNumByMonth.action").back().json(),
                  (Json{{"monthStr", newYear ? "2026-12" : "2026-11"}}));

        auto theme = std::make_shared<ContributionThemeViewController>();
        // The optional theme gets an empty value first, because its dates can only be set on a
        // value that is there.
        theme->theme = ContributeInfo{};
        theme->theme->startDate = "2026-12-01T00:00:00";
        theme->theme->endDate = "2026-12-31T00:00:00";
        window = show(theme);
        settle();
        // The entry button is there only while the theme runs: until 16:00 GMT it is still the
        // 31st at the campus, and the last day counts in full.
        EXPECT_EQ(driver().screen().find("我要投稿") != std::string::npos, !newYear) << driver().screen();
    });
}

// The division ranking's period sheet confirms with 确定, as the rankings' sheets do: the
// year picked there is what the ranking names and asks for.
TEST_F(HistoryTest, TheDivisionRankingsPeriodSheetConfirmsWithItsOwnButton) {
    const char* path = "hr/Contribute_queryContributeNumByMonth.action";
    const char* byYearPath = "hr/Contribute_queryContributeNumByYear.action";
    answer(byYearPath, Json{{"contributeUserInfoList", Json::array()}});
    answer(ContributionsHomeViewController::kThemesPath, Json{{"contributeInfoList", Json::array()}});
    answer(path, Json{{"contributeUserInfoList", Json::array()}});
    auto home = std::dynamic_pointer_cast<ContributionsHomeViewController>(
        Storyboard::storyboardWithName(ContributionsHomeViewController::kStoryboard)
            ->instantiateViewControllerWithIdentifier(ContributionsHomeViewController::kIdentifier));
    ASSERT_TRUE(home);
    auto window = show(home);
    settle();
    ASSERT_TRUE(driver().tap("產品處排行").ok) << driver().screen();
    settle();
    ASSERT_TRUE(driver().tap("年度").ok) << driver().screen();
    const std::string sheet = driver().screen();
    EXPECT_NE(sheet.find("button: 确定"), std::string::npos) << sheet;
    // The photo form's date picker confirms with the traditional 確定; this sheet must carry the
    // simplified caption and not the other one as well.
    EXPECT_EQ(sheet.find("確定"), std::string::npos) << sheet;
    ASSERT_TRUE(driver().tap("确定").ok) << sheet;
    settle();
    const std::string year = std::to_string(ContributePeriod::currentMonth().year);
    EXPECT_NE(driver().screen().find("tap: " + year + "年 · "), std::string::npos) << driver().screen();  // the year alone
    const auto byYear = sent(byYearPath);
    // One yearly request for the whole exchange: switching to the year and confirming it must not
    // ask twice between them.
    ASSERT_EQ(byYear.size(), 1u);
    EXPECT_EQ(byYear[0].json(), (Json{{"keyword", year}}));
}

// Reaches the form by a tap instead of open(), so that the back button has a screen to return to.
// Unsaved typing holds the form in place: 返回 raises the same question as cancelling an edit, and
// 繼續編輯 keeps both the form and its text.
TEST_F(FormTest, ThePhotoFormOfTheCountsScreenAsksBeforeTypedInputIsLost) {
    answer("hr/Contribute_queryContributeNumByMonth.action", Json{{"contributeUserInfoList", Json::array()}});
    auto counts = std::make_shared<ContributionCountsViewController>();
    window = show(counts);
    settle();
    ASSERT_TRUE(driver().tap("我的投稿").ok) << driver().screen();
    settle();
    auto form = std::dynamic_pointer_cast<IWantToContributeForPhotosViewController>(
        counts->navigationController()->topViewController());
    ASSERT_TRUE(form);
    EXPECT_TRUE(driver().screen().find("取消") != std::string::npos) << driver().screen();  // a new form
    ASSERT_TRUE(driver().type(form->contributeNameTF, "三號車間新貌").ok);
    ASSERT_TRUE(driver().tap("返回").ok);
    auto alerts = AlertView::visibleAlerts();
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0]->title(), "是否放棄編輯內容？");
    ASSERT_TRUE(driver().tapAlertButton("繼續編輯").ok);
    EXPECT_EQ(counts->navigationController()->topViewController(), form);
    EXPECT_EQ(form->contributeNameTF->text(), "三號車間新貌");
}

// Rows belong to one period. When the view moves to another and that request fails, the old rows
// have to go, or their figures would stand under the wrong heading.
TEST_F(HistoryTest, AFailedDivisionRequestLeavesNoRowsOfAnotherPeriod) {
    const char* path = "hr/Contribute_queryContributeNumByMonth.action";
    answer(path, Json{{"contributeUserInfoList", {{{"departmentLevelNo", "DP1"}, {"rankNum", "9"}}}}});
    auto host = std::make_shared<ViewController>();
    auto window = show(host);
    auto dept = DeptRankView::deptRankViewWithFrame(Rect(0, 0, 375, 500), host);
    host->view()->addSubview(dept);
    EXPECT_FALSE(dept->rightBtn->isEnabled());
    dept->queryDeptRank(*dept->shownPeriod());
    settle();
    ASSERT_EQ(dept->datas().size(), 1u);
    EXPECT_TRUE(std::dynamic_pointer_cast<DeptRankCell>(dept->tabView->cellForRowAtIndexPath(IndexPath{0, 0})));
    EXPECT_EQ(dept->datas()[0].rankNum, "1");  // numbered from the top
    EXPECT_TRUE(rowsToTap().empty()) << driver().screen();  // a ranking to read

    answer(path, Json{{"errormessage", "查詢失敗"}}, 551);
    // Despite its name, forward() steps to the earlier month, as the keyword below shows. A later
    // period exists from there, so rightBtn becomes enabled, which it was not at the current
    // month.
    dept->forward();
    settle();
    EXPECT_TRUE(dept->rightBtn->isEnabled());
    EXPECT_TRUE(dept->datas().empty());
    EXPECT_EQ(sent(path).back().json(), (Json{{"keyword", ContributePeriod::currentMonth().previous().keyword()}}));
}

// Offline, the period decides what happens. Asking again for the same one shows a message but
// leaves the answer under way, which still fills the list; stepping to another clears the rows.
// The delay of 0.3 seconds keeps the first answer open while the network is switched off.
TEST_F(HistoryTest, OfflineTheDivisionListKeepsNoRowsOfAnotherPeriod) {
    const char* path = "hr/Contribute_queryContributeNumByMonth.action";
    server().answer("POST", "/vlhb/" + std::string(path), 200,
                    Json{{"contributeUserInfoList", {{{"departmentLevelNo", "DP1"}}}}}.dump(), "application/json",
                    Seconds(0.3));
    auto host = std::make_shared<ViewController>();
    auto window = show(host);
    auto dept = DeptRankView::deptRankViewWithFrame(Rect(0, 0, 375, 500), host);
    host->view()->addSubview(dept);
    dept->queryDeptRank(*dept->shownPeriod());  // this month's answer is under way

    // Asking again for the same period offline leaves that answer to land.
    setNetwork(0);
    dept->queryDeptRank(*dept->shownPeriod());
    EXPECT_TRUE(shows(overlayTexts(), "網絡不給力"));
    settle();
    EXPECT_EQ(dept->datas().size(), 1u);

    // Stepping to last month offline: nothing is asked, and this month's rows go.
    dept->queryDeptRank(*dept->shownPeriod());
    ASSERT_TRUE(driver().tap(dept->leftBtn).ok) << driver().screen();
    EXPECT_EQ(dept->topLab->text(), ContributePeriod::currentMonth().previous().label());
    EXPECT_TRUE(dept->datas().empty());
    // The network's return neither sends the missed request nor brings the old rows back, so the
    // whole test ends with one request.
    setNetwork(2);
    settle();
    EXPECT_TRUE(dept->datas().empty());
    EXPECT_EQ(sent(path).size(), 1u);
}

// The delayed answers leave a gap in which the busy text can be seen; settle() runs past it, and
// the result takes its place. The save's answer has to carry userContributeId, or the submit would
// be turned away with a call to save first. A refusal shows the server's own errormessage.
TEST_F(FormTest, SavingAndSubmittingShowTheirBusyTextUntilTheAnswer) {
    auto form = open<IWantToContributeForWordsViewController>(theme());
    form->contributeNameTF->setText("標題");
    form->contributeArticleTV->setText("正文");
    server().answer("POST", "/vlhb/" + std::string(kSave), 200,
                    Json{{"contributeUserInfo", {{"userContributeId", "80"}, {"status", "0"}}}}.dump(),
                    "application/json", Seconds(0.2));
    ASSERT_TRUE(driver().tap("保存").ok) << driver().screen();
    EXPECT_TRUE(shows(overlayTexts(), "保存中..."));
    settle();
    EXPECT_FALSE(shows(overlayTexts(), "保存中..."));
    EXPECT_TRUE(shows(overlayTexts(), "保存成功！"));

    server().answer("POST", "/vlhb/" + std::string(kSubmit), 551, Json{{"errormessage", "已提交"}}.dump(),
                    "application/json", Seconds(0.2));
    ASSERT_TRUE(driver().tap("提交").ok) << driver().screen();
    EXPECT_TRUE(shows(overlayTexts(), "提交中..."));
    settle();
    EXPECT_FALSE(shows(overlayTexts(), "提交中..."));
    EXPECT_TRUE(shows(overlayTexts(), "已提交"));
    EXPECT_EQ(form->navigationController()->topViewController().get(), form.get());  // a refused submit stays
}


// The rankings' two segments: the chosen one reads as selected and the other not, and
// the list below is the chosen ranking's.
TEST_F(HistoryTest, TheRankingsSegmentReadsItsChoiceAndShowsThatList) {
    const char* monthPath = "hr/Contribute_queryContributeNumByMonth.action";
    answer(ContributionsHomeViewController::kThemesPath, Json{{"contributeInfoList", Json::array()}});
    answer(MineRankView::kPath, Json{{"contributeUserInfo", {{"rankNum", "5"}}}});
    // The two lists share no row text: 趙建國 belongs to the personal ranking, and DP1-總務處, joined
    // from the department's number and name, to the division ranking. Finding one and missing the
    // other tells which list is on the screen.
    answer(UserRankView::kPath, Json{{"contributeUserInfoList",
                                      {{{"empNo", "B0001"}, {"empName", "趙建國"}, {"topDeptName", "資訊處"},
                                        {"userConNum", 12}}}},
                                     {"totalCount", 1}});
    answer(monthPath, Json{{"contributeUserInfoList",
                            {{{"departmentLevelNo", "DP1"}, {"topDeptName", "總務處"}, {"accessNum", 3}, {"deptConNum", 8}}}}});
    auto home = Storyboard::storyboardWithName(ContributionsHomeViewController::kStoryboard)
                    ->instantiateViewControllerWithIdentifier(ContributionsHomeViewController::kIdentifier);
    auto window = show(std::make_shared<NavigationController>(home));
    settle();
    struct Seen {
        // Null stands for the state on opening, before a tap, when 大咖排行 is already selected.
        const char* tapped;
        const char* selected;
        const char* other;
        const char* row;     // the chosen ranking's row
        const char* hidden;  // the other ranking's row
    } steps[] = {
        {nullptr, "大咖排行", "產品處排行", "趙建國", "DP1-總務處"},
        {"產品處排行", "產品處排行", "大咖排行", "DP1-總務處", "趙建國"},
        {"大咖排行", "大咖排行", "產品處排行", "趙建國", "DP1-總務處"},
    };
    // The last step returns to the first segment, so the mark and the list have to switch in both
    // directions.
    for (const auto& step : steps) {
        SCOPED_TRACE(step.tapped ? step.tapped : "opened");
        if (step.tapped) {
            ASSERT_TRUE(driver().tap(step.tapped)) << driver().screen();
            driver().wait(1);
        }
        const std::string screen = driver().screen();
        EXPECT_NE(screen.find(std::string("button: ") + step.selected + " (selected)"), std::string::npos) << screen;
        EXPECT_NE(screen.find(std::string("button: ") + step.other), std::string::npos) << screen;
        EXPECT_EQ(screen.find(std::string("button: ") + step.other + " (selected)"), std::string::npos) << screen;
        EXPECT_NE(screen.find(step.row), std::string::npos) << screen;
        EXPECT_EQ(screen.find(step.hidden), std::string::npos) << screen;
    }
    // The division ranking starts at the current month, unlike the counts screen, which asks this
    // path for the month before.
    EXPECT_EQ(sent(monthPath).back().json(), (Json{{"keyword", ContributePeriod::currentMonth().keyword()}}));
}

}  // namespace
}  // namespace hv::test
