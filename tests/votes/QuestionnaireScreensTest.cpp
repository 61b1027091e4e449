/*
 * Runs the questionnaire screens end to end against canned server replies: a test registers
 * replies, opens a page, acts through the driver and then compares what is shown with what was
 * requested. The usual path goes from the description page by its start button to the answering
 * screen, and on saving back to the description. Fixture members hold the two screens and the
 * window, so helpers must run in that order. Other tests cover the read-only view, the result
 * charts, the list's login step, and which requests carry a token or user number.
 */
#include "votes/questionnaire/QuestionListTableViewController.h"

#include "account/LoginViewController.h"
#include "core/AppDelegate.h"
#include "platform/foundation/Device.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Window.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"
#include "tests/votes/VoteTestSupport.h"
#include "ui/chart/PieChartView.h"
#include "votes/questionnaire/PersonalInfoCell.h"
#include "votes/questionnaire/QuestTitleCell.h"
#include "votes/questionnaire/QuestionCell.h"
#include "votes/questionnaire/QuestionnaireDescriptionViewController.h"
#include "votes/questionnaire/QuestionnaireListViewController.h"
#include "votes/results/QuestionPieChart.h"
#include "votes/results/QuestionResultsViewController.h"

namespace hv::test {
namespace {

using AnsweringScreen = QuestionListTableViewController;
using PaperPage = QuestionnaireDescriptionViewController;
// Both paths are the logged-in forms, under "au/". A logged-out person's look-ups go to "nau/", so
// a test using these replies for look-ups logs in first.
const std::string kQuestionsIn = "au/questionnaire_queryQuestionsByPaperNo.action";
const std::string kReportIn = "au/questionnaire_queryReport.action";

class QuestionnaireScreensTest : public AppFixture {
protected:
    void TearDown() override { Screen::resetForTesting(); }
    // The description page of `paper`, and, with `answering`, the answering screen over it.
    void openDescription(const Json& paper, bool hasAnswer) {
        // The cast gives null if the storyboard builds another class. A failed ASSERT leaves just
        // this helper, which is why callers wrap it in ASSERT_NO_FATAL_FAILURE to stop the test as
        // well.
        description = std::dynamic_pointer_cast<PaperPage>(
            Storyboard::storyboardWithName("Service")->instantiateViewControllerWithIdentifier("questionDescTVC"));
        ASSERT_TRUE(description);
        // The header and the answered flag are set before the page is shown, because its buttons
        // and its report request depend on them.
        description->setOnePaperHeader(recordFromJson<PaperHeader>(paper));
        description->setHasAnswer(hasAnswer);
        window = show(description);
        settle();
    }
    // Call loginAs before this: the reply is registered for the "au/" path alone. It also has to
    // be in place before the tap, since settling afterwards lets the request finish.
    void openAnswering(const std::string& realName) {
        answer(kQuestionsIn, Json{{"paperHead", fullPaper(realName)}});
        ASSERT_NO_FATAL_FAILURE(openDescription(questionnaire("Q1", realName), false));
        ASSERT_TRUE(driver().tap("立即開始").ok);
        settle();
        screen = std::dynamic_pointer_cast<AnsweringScreen>(top());
        ASSERT_TRUE(screen);
    }
    std::shared_ptr<ViewController> top() { return description->navigationController()->topViewController(); }
    // Looks the section up by kind, so it does not depend on what comes before the questions. The
    // result is null when the section is absent or its cell has another class, so callers should
    // expect a question section.
    std::shared_ptr<QuestionCell> questions() {
        auto shown = screen->sections();
        for (std::size_t i = 0; i < shown.size(); ++i)
            if (shown[i] == AnsweringScreen::Section::Questions)
                return std::dynamic_pointer_cast<QuestionCell>(screen->tableView()->cellForRowAtIndexPath({i, 0}));
        return nullptr;
    }
    // Unlike the questions, this takes the first section for granted, so it suits papers that have
    // identity questions.
    std::shared_ptr<PersonalInfoCell> identity() {
        return std::dynamic_pointer_cast<PersonalInfoCell>(screen->tableView()->cellForRowAtIndexPath({0, 0}));
    }
    // In the inner tables a section is one question and a row is one line of it. The cell is asked
    // for again on each call, so checks made after a tap see the current row.
    std::shared_ptr<QuestTitleCell> row(const std::shared_ptr<TableView>& table, std::size_t s, std::size_t r) {
        return std::dynamic_pointer_cast<QuestTitleCell>(table->cellForRowAtIndexPath({s, r}));
    }
    // Time moves on before the tap, and the newest overlay text is returned, or an empty string if
    // there is none. The result of the tap itself is not checked here, so a test that depends on
    // it taps 完成 directly under an ASSERT.
    std::string finish() {
        driver().advance(5);
        driver().tap("完成");
        auto texts = overlayTexts();
        return texts.empty() ? std::string() : texts.back();
    }

    std::shared_ptr<PaperPage> description;
    std::shared_ptr<AnsweringScreen> screen;
    std::shared_ptr<Window> window;
};

TEST_F(QuestionnaireScreensTest, ARealNamePaperIsCheckedInOrderAndSavedUnderTheLogin) {
    loginAs("A0001");
    ASSERT_NO_FATAL_FAILURE(openAnswering("Y"));
    EXPECT_EQ(sent(kQuestionsIn).at(0).header("token"), "test-token");
    // Nothing at all is answered yet, and the identity part is reported first. Each later call to
    // finish() moves one step further along the paper.
    EXPECT_EQ(finish(), "個人身份信息中的第1題還未進行選擇");

    // The picker offers its own question's values; "確定" keeps the one shown.
    auto field = row(identity()->tableView(), 0, 0)->textField;
    EXPECT_EQ(field->placeholder(), "請點擊進行選擇");  // what the empty field asks of the person
    ASSERT_TRUE(driver().tap(field).ok);
    // Picker rows start at 0, so row 1 is the second value: shown as 二廠區 and sent as "F02" further
    // down.
    ASSERT_TRUE(driver().pickRow("identityPicker", 1).ok) << driver().screen();
    ASSERT_TRUE(driver().tap("確定").ok);
    settle();
    EXPECT_EQ(row(identity()->tableView(), 0, 0)->textField->text(), "二廠區");
    EXPECT_EQ(finish(), "個人身份信息中的第2題還未進行選擇");
    driver().tapRow(identity()->tableView(), 1, 0);
    // "tick16" is the picture of a chosen row; an unchosen one shows "circle16".
    EXPECT_EQ(row(identity()->tableView(), 1, 0)->imgViewCirCle->image()->name(), "tick16");

    EXPECT_EQ(finish(), "調查問卷中的第1題還未進行選擇");
    auto inner = questions()->tableView();
    EXPECT_EQ(row(inner, 1, 0)->textView->placeholder(), "不超過200個字");
    driver().tapRow(inner, 0, 1);  // the Other option opens its text row under it
    EXPECT_EQ(row(inner, 0, 2)->textView->placeholder(), "不超過200個字");
    // Three options plus the text row that has just opened.
    EXPECT_EQ(inner->numberOfRowsInSection(0), 4u);
    EXPECT_EQ(finish(), "調查問卷中的第1題選擇其它選項必須輸入內容");
    ASSERT_TRUE(driver().type(row(inner, 0, 2)->textView, "員工餐廳").ok);
    EXPECT_EQ(finish(), "請在調查問卷中第2題下邊的文本框中寫入內容");
    ASSERT_TRUE(driver().type(row(inner, 1, 0)->textView, "延長營業時間").ok);

    const std::string save = "au/questionnaire_saveAnswersByUserNo.action";
    // Nothing has asked for the report so far, since the paper was opened as unanswered. This
    // reply serves the refresh after saving and brings the count of 5 checked at the end.
    answer(kReportIn, Json{{"paperHead", {{"attendance", "5"}}}});
    // The delay keeps the save under way while the next lines look at the button and try to send
    // again. With an immediate reply, that moment could not be observed.
    server().answer("POST", "/vlhb/" + save, 200, Json{{"success", true}}, Seconds(0.3));
    driver().advance(5);
    ASSERT_TRUE(driver().tap("完成").ok);
    EXPECT_FALSE(screen->finishButton()->isEnabled());  // one tap, one sheet
    // Calling the handler directly gets past the disabled button, so the single request counted
    // below shows that the handler itself refuses a second save.
    screen->finishBtnClick();
    settle();
    ASSERT_EQ(sent(save).size(), 1u);
    EXPECT_EQ(sent(save)[0].header("token"), "test-token");
    // Identity answers travel as value codes, not as the texts on screen. The Other option sends
    // its text in its own slot "ansB" with no "Y" beside it, and slots that were not set are
    // missing, because the whole body is compared.
    EXPECT_EQ(sent(save)[0].json().value_or(Json()), Json::parse(R"({"paperNo": "Q1",
        "ansEmpInfos": [{"targetEmpPropId": 31, "propVal": "F02"}, {"targetEmpPropId": 32, "propVal": "A1"}],
        "paperAnsBodies": [{"paperBodyId": 301, "ansB": "員工餐廳"}, {"paperBodyId": 302, "ansA": "延長營業時間"}]})"));
    EXPECT_EQ(overlayTexts().back(), "您的問卷已提交，感謝您的參與!");
    // A successful save closes the answering screen and updates the same description object: it
    // now counts as answered, has the new attendance, and offers the answers where the start
    // button was.
    EXPECT_EQ(top(), description);
    EXPECT_TRUE(description->hasAnswer());
    EXPECT_EQ(description->onePaperHeader().attendance, "5");
    EXPECT_EQ(description->button2->currentTitle(), "查看我的答案");
}

TEST_F(QuestionnaireScreensTest, AnAnonymousPaperIsSavedByTheDeviceWithoutAToken) {
    // The login is deliberate: it shows that a stored token is held back because the paper is
    // anonymous, not because there is none.
    loginAs("A0001");
    ASSERT_NO_FATAL_FAILURE(openAnswering("N"));
    driver().tapRow(identity()->tableView(), 1, 1);
    auto field = row(identity()->tableView(), 0, 0)->textField;
    ASSERT_TRUE(driver().tap(field).ok);
    // Confirming without turning the picker must still record a value, here the first one, sent as
    // "F01".
    ASSERT_TRUE(driver().tap("確定").ok);  // not moved: the first value
    auto inner = questions()->tableView();
    driver().tapRow(inner, 0, 2);  // 二食堂: option C, though B has no text row
    ASSERT_TRUE(driver().type(row(inner, 1, 0)->textView, "好").ok);
    // Although the questions were fetched under "au/", an anonymous save goes to "nau/" and to a
    // different action.
    const std::string save = "nau/questionnaire_saveAnswersByTerminalNo.action";
    answer(save, Json{{"success", true}});
    ASSERT_TRUE(driver().tap("完成").ok);
    settle();
    ASSERT_EQ(sent(save).size(), 1u);
    // The header has to be absent, not merely empty.
    EXPECT_FALSE(sent(save)[0].header("token"));
    Json body = sent(save)[0].json().value_or(Json());
    // The device's identifier takes the place of a user number, so the save names no login.
    EXPECT_EQ(body["terminalNo"], Device::identifierForVendor());
    EXPECT_EQ(body["paperAnsBodies"][0], (Json{{"paperBodyId", 301}, {"ansC", "Y"}}));
    EXPECT_EQ(body["ansEmpInfos"][0]["propVal"], "F01");
}

TEST_F(QuestionnaireScreensTest, AnAnsweredPaperShowsItsAnswersReadOnly) {
    loginAs("A0001");
    Json paper = fullPaper("Y");
    // Stored answers have the same shape as the ones sent: a code for identity, and text in the
    // letter slot for Other. The screen has to turn "F02" back into 二廠區.
    paper["targetEmpProps"][0]["ansEmpInfos"] = Json::parse(R"([{"targetEmpPropId": 31, "propVal": "F02"}])");
    paper["paperBodies"][0]["paperAnsBodies"] = Json::parse(R"([{"paperBodyId": 301, "ansB": "員工餐廳"}])");
    paper["paperBodies"][1]["paperAnsBodies"] = Json::parse(R"([{"paperBodyId": 302, "ansA": "很好"}])");
    const std::string byUser = "au/questionnaire_queryAnswersByUserNo.action";
    answer(byUser, Json{{"paperHead", paper}});
    answer(kReportIn, Json{{"paperHead", {{"attendance", "6"}}}});
    // Opened as answered, the page asks for the report straight away, so both replies are
    // registered before this.
    ASSERT_NO_FATAL_FAILURE(openDescription(questionnaire("Q1", "Y"), true));
    EXPECT_EQ(description->readersLabel->text(), "已參與人數:6人");
    ASSERT_TRUE(driver().tap("查看我的答案").ok);
    settle();
    screen = std::dynamic_pointer_cast<AnsweringScreen>(top());
    ASSERT_TRUE(screen);
    // For a real-name paper the answers are looked up by paper number and login together.
    EXPECT_EQ(sent(byUser).at(0).json().value_or(Json()), (Json{{"paperNo", "Q1"}, {"userNo", "A0001"}}));
    EXPECT_EQ(screen->sections(), (std::vector<AnsweringScreen::Section>{AnsweringScreen::Section::Identity, AnsweringScreen::Section::Questions}));
    EXPECT_EQ(row(identity()->tableView(), 0, 0)->textField->text(), "二廠區");
    auto inner = questions()->tableView();
    // Row 2 is the text row below the Other option, open from the start because an answer is
    // stored for it.
    EXPECT_EQ(row(inner, 0, 2)->textView->text(), "員工餐廳");
    EXPECT_EQ(row(inner, 1, 0)->textView->text(), "很好");
    driver().tapRow(inner, 0, 0);
    // The tap on the first option was ignored, so its circle stays unticked.
    EXPECT_EQ(row(inner, 0, 0)->imgViewCirCle->image()->name(), "circle16");
    EXPECT_FALSE(row(inner, 1, 0)->textView->isEditable());
    ASSERT_TRUE(driver().tap("返回").ok);
    settle();
    EXPECT_EQ(top(), description);  // nothing to discard
}

TEST_F(QuestionnaireScreensTest, TheDescriptionOffersWhatThePapersStateAllows) {
    struct Case {
        const char* start;
        const char* end;
        bool answered;
        std::vector<std::string> buttons;
        bool startEnabled;
    };
    // The last day counts in full: the first paper ends at midnight at the start of the current
    // day and can still be answered. One that has not begun shows the start button disabled, while
    // one that is over offers the results, plus the person's own answers if there are any.
    const std::vector<Case> cases = {
        {"2025-12-20T00:00:00", "2026-01-01T00:00:00", false, {"立即開始"}, true},  // its last day
        {"2026-01-05T00:00:00", "2026-01-10T00:00:00", false, {"立即開始"}, false},
        {"2025-12-01T00:00:00", "2025-12-31T00:00:00", false, {"調查結果查看"}, false},
        {"2025-12-01T00:00:00", "2025-12-31T00:00:00", true, {"調查結果查看", "查看我的答案"}, false},
    };
    answer(kReportIn, Json{{"paperHead", {{"attendance", "4"}}}});
    for (const auto& c : cases) {
        ASSERT_NO_FATAL_FAILURE(openDescription(questionnaire("Q1", "N", c.start, c.end), c.answered));
        std::vector<std::string> shown;
        // Either button may be null, and null ones are skipped. A start button standing alone is
        // button2, which is why its enabled state is read from there below.
        for (const auto& b : {description->button1, description->button2})
            if (b) shown.push_back(b->currentTitle());
        EXPECT_EQ(shown, c.buttons) << c.start;
        // Checked for start buttons alone; startEnabled has no bearing on the papers that are
        // over.
        if (!c.answered && c.buttons[0] == "立即開始") EXPECT_EQ(description->button2->isEnabled(), c.startEnabled);
        EXPECT_EQ(description->typeLabel->text(), "調查類型:滿意度[匿名調查]");
    }
}

TEST_F(QuestionnaireScreensTest, EachPieSliceTakesItsOptionsColourAsTheLegendDoes) {
    // B is left out of the first question to make a gap between the letters, and D has no count,
    // which must be read as 0. The second is a short answer and gets no chart.
    Json rows = Json::parse(R"([
        {"paperBodyId": 1, "itemNo": 1, "qustionTyp": "單選題", "questionDesc": "常去哪個食堂",
         "answerADesc": "一食堂", "answerCDesc": "二食堂", "answerDDesc": "三食堂", "ansACount": 3, "ansCCount": 1},
        {"paperBodyId": 2, "itemNo": 2, "qustionTyp": "簡答題", "questionDesc": "建議"},
        {"paperBodyId": 3, "itemNo": 3, "qustionTyp": "多選題", "questionDesc": "圖", "isAnswerImg": "Y",
         "answerADesc": "a.png", "answerBDesc": "b.png", "ansACount": 1, "ansBCount": 1}])");
    loginAs("A0001");
    answer(kReportIn, Json{{"paperHead", {{"attendance", "4"}}}, {"paperAnsReports", rows}});
    auto results = std::dynamic_pointer_cast<QuestionResultsViewController>(
        Storyboard::storyboardWithName("Service")->instantiateViewControllerWithIdentifier("questionResultsTVC"));
    results->paperNo = "Q1";
    window = show(results);
    settle();
    // Two questions can be charted, but the total stays 3, so the titles below read 1/3 and 3/3
    // rather than 1/2 and 2/2.
    ASSERT_EQ(results->allPaperAnsReports().size(), 2u);
    EXPECT_EQ(results->queCount(), 3);
    // Charts sit in section 2, one row for each charted question. The lambda searches the cell's
    // subviews and gives null if there is no chart, hence the ASSERT after each use.
    auto chartOf = [&](std::size_t r) -> std::shared_ptr<QuestionPieChart> {
        auto cell = results->cellForRowAtIndexPath(*results->tableView(), {2, r});
        for (const auto& part : cell->contentView()->subviews())
            if (auto chart = std::dynamic_pointer_cast<QuestionPieChart>(part)) return chart;
        return nullptr;
    };
    auto first = chartOf(0);
    ASSERT_TRUE(first);
    // Shares are percentages of the counts: 3 of 4 is 75 and 1 of 4 is 25. D keeps its 0 here so
    // that positions still match the options present, A, C and D.
    EXPECT_EQ(first->slicesArray(), (std::vector<float>{75, 25, 0}));
    const auto& drawn = first->pieChartView()->drawnSlices();
    ASSERT_EQ(drawn.size(), 2u) << driver().screen();  // a zero share draws nothing
    EXPECT_EQ(drawn[0].slice.color, Color::rgb(246, 155, 0));
    EXPECT_EQ(drawn[1].slice.color, Color::rgb(62, 173, 219));  // C keeps C's colour after the gap
    EXPECT_EQ(drawn[1].slice.value, 25);
    // 75 percent of 360 degrees is 270, so the first slice starts at 0.
    EXPECT_DOUBLE_EQ(drawn[0].endAngle, 270);
    std::vector<std::string> texts;
    for (const auto& part : first->subviews())
        if (auto label = std::dynamic_pointer_cast<Label>(part)) texts.push_back(label->text());
    // Labels come in the order they were added: the title, then one legend entry for each option
    // that has text, including D, which has no slice.
    EXPECT_EQ(texts, (std::vector<std::string>{"1/3  常去哪個食堂", "一食堂", "二食堂", "三食堂"}));
    std::vector<std::string> pictureLegend;
    auto pictures = chartOf(1);
    ASSERT_TRUE(pictures);
    for (const auto& part : pictures->subviews())
        if (auto label = std::dynamic_pointer_cast<Label>(part)) pictureLegend.push_back(label->text());
    // With picture options the texts are file names, so the legend uses the letters instead.
    EXPECT_EQ(pictureLegend, (std::vector<std::string>{"3/3  圖", "A", "B"}));
}

// Logged out, the look-ups go under "nau/" with no token header at all, as the lists do;
// logged in they carry the stored token.
TEST_F(QuestionnaireScreensTest, TheLookUpsCarryTheTokenOnlyWhenOneIsStored) {
    struct Case {
        bool loggedIn;
        const char* prefix;
    };
    // The logged-out round has to come first, because the login made in the second round stays in
    // force for the rest of the test.
    for (const Case& c : {Case{false, "nau/"}, Case{true, "au/"}}) {
        SCOPED_TRACE(c.prefix);
        if (c.loggedIn) loginAs("A0001");
        const std::string report = std::string(c.prefix) + "questionnaire_queryReport.action";
        const std::string questions = std::string(c.prefix) + "questionnaire_queryQuestionsByPaperNo.action";
        answer(report, Json{{"paperHead", {{"attendance", "6"}}}});
        answer(questions, Json{{"paperHead", fullPaper("N")}});
        ASSERT_NO_FATAL_FAILURE(openDescription(questionnaire("Q1", "N"), true));  // answered: the report is asked
        // This second page replaces the first. Opened as unanswered, it has the start button,
        // which is needed to trigger the request for the questions.
        ASSERT_NO_FATAL_FAILURE(openDescription(questionnaire("Q1", "N"), false));
        ASSERT_TRUE(driver().tap("立即開始").ok) << driver().screen();
        settle();
        for (const std::string& path : {report, questions}) {
            ASSERT_FALSE(sent(path).empty()) << path;
            const auto token = sent(path).back().header("token");
            // The fallback "(none)" makes a missing header fail with a readable value instead of
            // an exception.
            if (c.loggedIn) EXPECT_EQ(token.value_or("(none)"), "test-token") << path;
            else EXPECT_FALSE(token.has_value()) << path << ": " << token.value_or("");
        }
    }
}

TEST_F(QuestionnaireScreensTest, WithoutAStoredUserTheReadBackOfARealNamePaperCarriesThePaperNumberAlone) {
    const std::string byUser = "au/questionnaire_queryAnswersByUserNo.action";
    answer(byUser, Json{{"paperHead", fullPaper("Y")}});
    answer(kReportIn, Json{{"paperHead", {{"attendance", "6"}}}});
    ASSERT_NO_FATAL_FAILURE(openDescription(questionnaire("Q1", "Y"), true));
    ASSERT_TRUE(driver().tap("查看我的答案").ok);
    settle();
    ASSERT_EQ(sent(byUser).size(), 1u);
    // The whole body is compared, so a "userNo" sent as null or as an empty string would fail just
    // as a wrong one would.
    EXPECT_EQ(sent(byUser)[0].json().value_or(Json()), (Json{{"paperNo", "Q1"}}));
}

TEST_F(QuestionnaireScreensTest, ARealNamePaperSendsALoggedOutPersonThroughTheLoginFirst) {
    const std::string open = "nau/questionnaire_queryPaperNoJoinWhenNoLogin.action";
    const std::string done = "nau/questionnaire_queryPaperJoinedWhenNoLogin.action";
    // One real-name and one anonymous paper in the open list, and a real-name one in the answered
    // list, so each tap below tests a different rule.
    answer(open, Json{{"paperHeads", Json::array({questionnaire("Q1", "Y"), questionnaire("Q2", "N")})}, {"total", 2}});
    answer(done, Json{{"paperHeads", Json::array({questionnaire("Q3", "Y")})}, {"total", 1}});
    answer("nau/questionnaire_queryReport.action", Json{{"paperHead", {{"attendance", "4"}}}});
    auto list = std::dynamic_pointer_cast<QuestionnaireListViewController>(
        Storyboard::storyboardWithName("Service")->instantiateViewControllerWithIdentifier("questionnaireLVC"));
    ASSERT_TRUE(list);
    window = show(list);
    settle();
    // Without a login the list is requested for the device, with neither user number nor token.
    EXPECT_TRUE(sent(open).at(0).json().value_or(Json()).contains("terminalNo"));
    EXPECT_FALSE(sent(open).at(0).json().value_or(Json()).contains("userNo"));
    EXPECT_FALSE(sent(open).at(0).header("token"));
    auto nav = list->navigationController();
    driver().tapRow(list->noVotesView->tableView(), 0, 0);
    settle();
    EXPECT_TRUE(std::dynamic_pointer_cast<LoginViewController>(nav->topViewController()))
        << driver().screen();
    EXPECT_EQ(list->loginGate().entry(), "QL");
    // Leaving the login page without logging in keeps the person logged out, so the next tap shows
    // that an anonymous paper opens without that step.
    driver().goBack();
    settle();
    driver().tapRow(list->noVotesView->tableView(), 1, 0);
    settle();
    auto anonymous = std::dynamic_pointer_cast<PaperPage>(nav->topViewController());
    ASSERT_TRUE(anonymous);
    EXPECT_FALSE(anonymous->hasAnswer());
    driver().goBack();
    settle();
    ASSERT_TRUE(driver().tap("已答問卷").ok);
    settle();
    // This paper is real-name as well, yet it opens directly: the login stands before answering,
    // not before looking at a paper already answered.
    driver().tapRow(list->votesView->tableView(), 0, 0);
    settle();
    auto answered = std::dynamic_pointer_cast<PaperPage>(nav->topViewController());
    ASSERT_TRUE(answered);
    // The flag follows the list that was tapped: false from the open papers, true from the
    // answered ones.
    EXPECT_TRUE(answered->hasAnswer());
}

TEST_F(QuestionnaireScreensTest, TheTableScrollsTheEditedBoxUpForTheKeyboard) {
    loginAs("A0001");
    ASSERT_NO_FATAL_FAILURE(openAnswering("N"));
    auto inner = questions()->tableView();
    auto box = row(inner, 1, 0)->textView;
    ASSERT_TRUE(driver().type(box, "延長營業時間").ok);
    // The keyboard needs time to come up, and the scroll offset is read after that.
    driver().advance(1);
    ASSERT_TRUE(Keyboard::isVisible());
    // The box's row, below the identity row, comes up near the top.
    const double identityRow = *screen->heightForRowAtIndexPath(*screen->tableView(), {0, 0});
    // The row's position is measured inside the inner table, so the height of the identity row
    // above it is added to get a position in the outer one. Adding the box's height and taking off
    // 90 gives the expected offset.
    EXPECT_DOUBLE_EQ(screen->tableView()->contentOffset().y,
                     inner->rectForRowAtIndexPath({1, 0}).y() + box->frame().height() + identityRow - 90);
    window->endEditing(true);
    driver().advance(1);
    EXPECT_FALSE(Keyboard::isVisible());
    // Ending the edit hides the keyboard but must keep what was typed.
    EXPECT_EQ(row(inner, 1, 0)->textView->text(), "延長營業時間");
}

}  // namespace
}  // namespace hv::test
