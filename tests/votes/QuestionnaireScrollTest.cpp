/*
 * Drives the questionnaire answering page with a simulated user and a fake server, checking its
 * layout, taps, answer checks, saved JSON, offline behaviour and scrolling for the keyboard. Each
 * test builds a paper as JSON and hands it to open(), which registers the replies, shows the
 * description page and pushes the answering page over it. The tests then act through driver() and
 * read back frames, overlay texts and recorded requests. open() has to run before row(), inner(),
 * finish() or labels(), since these use the screen it stores.
 */
#include "votes/questionnaire/QuestionnaireScrollViewController.h"

#include "core/Navigator.h"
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
#include "votes/questionnaire/IdentityTableSource.h"
#include "votes/questionnaire/PersonalInfoView.h"
#include "votes/questionnaire/QuestTitleCell.h"
#include "votes/questionnaire/QuestionTableSource.h"
#include "votes/questionnaire/QuestionView.h"
#include "votes/questionnaire/QuestionnaireDescriptionViewController.h"

namespace hv::test {
namespace {

using ScrollScreen = QuestionnaireScrollViewController;
const std::string kScrollQuestionsIn = "au/questionnaire_queryQuestionsByPaperNo.action";

class QuestionnaireScrollTest : public AppFixture {
protected:
    // Screen's state is static and outlives the fixture object, so it is put back after each test.
    void TearDown() override { Screen::resetForTesting(); }
    // The description page of Q1 and the scroll-view screen over it, on `paper`.
    void open(const Json& paper, bool hasAnswer = false) {
        loginAs("A0001");
        // Replies are registered before a page is shown, because the settle() calls below let the
        // pages' requests run.
        answer(kScrollQuestionsIn, Json{{"paperHead", paper}});
        answer("au/questionnaire_queryReport.action", Json{{"paperHead", {{"attendance", "4"}}}});
        description = std::dynamic_pointer_cast<QuestionnaireDescriptionViewController>(
            Navigator::make("Service", QuestionnaireDescriptionViewController::kIdentifier));
        // A fatal assertion leaves just this method, not the test that called it. Callers
        // therefore wrap open() in ASSERT_NO_FATAL_FAILURE, or they would go on with a null
        // screen.
        ASSERT_TRUE(description);
        description->setOnePaperHeader(recordFromJson<PaperHeader>(paper));
        window = show(description);
        settle();
        // The page is given the paper's number and a few values, not its questions; those come
        // from the reply registered above. A paper without isRealName is passed on as "N".
        screen = Navigator::push<ScrollScreen>(
            *description, "Service", ScrollScreen::kIdentifier,
            Json{{"paperNo", "Q1"}, {"paperIsRealName", paper.value("isRealName", "N")}, {"paperReaders", "4"},
                 {"hasAnswer", hasAnswer}});
        ASSERT_TRUE(screen);
        settle();
    }
    // The section is the question's index from 0 and the row its line within it. The result is
    // null when the cell there is of another type.
    std::shared_ptr<QuestTitleCell> row(const std::shared_ptr<TableView>& table, std::size_t s, std::size_t r) {
        return std::dynamic_pointer_cast<QuestTitleCell>(table->cellForRowAtIndexPath({s, r}));
    }
    // Needs a paper with questions: questionView() is dereferenced unchecked, and it can be null
    // when the page has nothing to show.
    std::shared_ptr<TableView> inner() { return screen->questionView()->tableView(); }
    std::string finish() {
        // Gives the previous message time to go, so that the last overlay text belongs to this
        // tap. With no overlay at all the result is an empty string.
        driver().advance(5);
        driver().tap("完成");
        auto texts = overlayTexts();
        return texts.empty() ? std::string() : texts.back();
    }
    // Collects the section headings as text and y, in subview order. Labels nested deeper, inside
    // the two tables, are not looked at.
    std::vector<std::pair<std::string, double>> labels() {
        std::vector<std::pair<std::string, double>> shown;
        for (const auto& part : screen->scrollview()->subviews())
            if (auto label = std::dynamic_pointer_cast<Label>(part)) shown.emplace_back(label->text(), label->frame().y());
        return shown;
    }

    // Kept besides the pushed screen so that a test can check the page underneath once the
    // answering page has closed.
    std::shared_ptr<QuestionnaireDescriptionViewController> description;
    std::shared_ptr<ScrollScreen> screen;
    std::shared_ptr<Window> window;
};

// Runs the paper with and without each part. The expected places are built up with a running
// bottom edge from the record's own height calculations, so the test checks how the parts are
// stacked, not how tall they are.
TEST_F(QuestionnaireScrollTest, ThePageIsLaidOutFromThePapersParts) {
    struct Case {
        const char* what;
        bool identity, questions, answered;
    };
    const std::vector<Case> cases = {
        {"identity and questions", true, true, false},
        {"identity only", true, false, false},
        {"questions only", false, true, false},
        {"answered: no button, Other rows counted", true, true, true},
        {"neither", false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Json paper = fullPaper("N");
        // An empty array is how a paper says that it lacks the part.
        if (!c.identity) paper["targetEmpProps"] = Json::array();
        if (!c.questions) paper["paperBodies"] = Json::array();
        if (c.answered) {
            // An answered paper also needs a reply for the stored answers; it gets the paper's own
            // bodies back.
            answer("au/questionnaire_queryAnswersByTerminalNo.action",
                   Json{{"paperBodies", paper["paperBodies"]}, {"targetEmpProps", paper["targetEmpProps"]}});
        }
        ASSERT_NO_FATAL_FAILURE(open(paper, c.answered));
        const PaperHeader record = recordFromJson<PaperHeader>(paper);
        // Each part is 20 points taller than its calculated content. The flag makes the question
        // height count the Other text rows of an answered paper.
        const double HI = record.calculateHeight() + 20, HQ = record.calculateHeightOfPaperBody(c.answered) + 20;
        std::vector<std::pair<std::string, double>> expected;
        double bottom = 0;
        if (c.identity) {
            // A lone identity heading sits 5 points lower than one that has questions below it.
            expected.emplace_back("個人身份信息", c.questions ? 10 : 15);
            ASSERT_TRUE(screen->personalView());
            EXPECT_EQ(screen->personalView()->frame().y(), 50);
            EXPECT_EQ(screen->personalView()->frame().height(), HI);
            bottom = HI + 50;
        }
        if (c.questions) {
            // Below an identity part the question view starts 50 points under its bottom edge,
            // with the heading 40 above the view. With HI = 200 the identity view runs from 50 to
            // 250, the heading is at 260 and the questions start at 300.
            double top = c.identity ? HI + 100 : 50;
            expected.emplace_back("調查問題", top - 40);
            ASSERT_TRUE(screen->questionView());
            EXPECT_EQ(screen->questionView()->frame().y(), top);
            EXPECT_EQ(screen->questionView()->frame().height(), HQ);
            bottom = top + HQ;
        }
        EXPECT_EQ(labels(), expected);
        // The finish button needs something to answer and a paper not yet answered, so the
        // "neither" case has none either.
        const bool button = (c.identity || c.questions) && !c.answered;
        EXPECT_EQ(screen->finishPlaced(), button);
        if (button) EXPECT_EQ(screen->finishBtn()->frame().y(), bottom + 10);
        // The button adds 60 points of content, starting 10 below the last part. With no parts the
        // bottom stays 0, and so does the content height.
        EXPECT_EQ(screen->scrollview()->contentSize().height, bottom + (button ? 60 : 0));
    }
}

TEST_F(QuestionnaireScrollTest, AnOtherTextGrowsThePageAndTheTapRightAfterEditingOnlyClosesIt) {
    ASSERT_NO_FATAL_FAILURE(open(fullPaper("N")));
    // Measured before any tap, so the checks below compare differences and don't depend on the
    // paper's absolute heights.
    const double viewHeight = screen->questionView()->frame().height();
    const double buttonY = screen->finishBtn()->frame().y();
    const double content = screen->scrollview()->contentSize().height;

    driver().tapRow(inner(), 0, 1);  // Other opens its text row
    EXPECT_EQ(inner()->numberOfRowsInSection(0), 4u);
    // The extra row is 60 points high, and the same 60 must reach the view, the button and the
    // content size. If one of them lagged, the button would overlap the questions or lie beyond
    // the scroll range.
    EXPECT_EQ(screen->questionView()->frame().height(), viewHeight + 60);
    EXPECT_EQ(screen->finishBtn()->frame().y(), buttonY + 60);
    EXPECT_EQ(screen->scrollview()->contentSize().height, content + 60);
    driver().tapRow(inner(), 0, 0);  // another option of the single choice closes it
    EXPECT_EQ(inner()->numberOfRowsInSection(0), 3u);
    EXPECT_EQ(screen->questionView()->frame().height(), viewHeight);
    EXPECT_EQ(screen->finishBtn()->frame().y(), buttonY);
    EXPECT_EQ(screen->scrollview()->contentSize().height, content);

    // Typing leaves the keyboard up, which is the state in which the next tap on an option must
    // not count as a choice.
    ASSERT_TRUE(driver().type(row(inner(), 1, 0)->textView, "好").ok);
    EXPECT_FALSE(screen->questionView()->keyBoardHidden());
    driver().tapRow(inner(), 0, 2);  // only closes the keyboard
    EXPECT_EQ(row(inner(), 0, 2)->imgViewCirCle->image()->name(), "circle16");
    // The same tap again, now with the keyboard closed, is the one that ticks the option.
    driver().tapRow(inner(), 0, 2);
    EXPECT_EQ(row(inner(), 0, 2)->imgViewCirCle->image()->name(), "tick16");

    // The identity view likewise: the tap after a picker closes it and ticks nothing.
    auto identity = screen->personalView()->tableView();
    ASSERT_TRUE(driver().tap(row(identity, 0, 0)->textField).ok);
    // Identity fields carry the tag of their table source.
    EXPECT_EQ(row(identity, 0, 0)->textField->tag(), IdentityTableSource::kFieldTag);
    driver().tapRow(identity, 1, 0);
    EXPECT_EQ(row(identity, 1, 0)->imgViewCirCle->image()->name(), "circle16");
    driver().tapRow(identity, 1, 0);
    EXPECT_EQ(row(identity, 1, 0)->imgViewCirCle->image()->name(), "tick16");
}

// Walks through the refusals one after another, mending one answer each time, until the save goes
// out. The messages show that questions are checked in paper order and that the first failure is
// the one reported.
TEST_F(QuestionnaireScrollTest, AChosenOtherNeedsItsTextBesideOtherChoicesAndTheSaveShowsNoOverlay) {
    Json paper = questionnaire("Q1", "N");
    // Question 1 accepts several options at once and has Other as its second option; question 2 is
    // answered with free text alone.
    paper["paperBodies"] = Json::parse(R"([
        {"paperBodyId": 401, "itemNo": 1, "qustionTyp": "2", "questionDesc": "怎樣上班",
         "answerADesc": "班車", "answerBDesc": "其它^", "answerCDesc": "步行"},
        {"paperBodyId": 402, "itemNo": 2, "qustionTyp": "3", "questionDesc": "建議"}])");
    ASSERT_NO_FATAL_FAILURE(open(paper));
    EXPECT_TRUE(sent(kScrollQuestionsIn).at(0).json().value_or(Json()) == (Json{{"paperNo", "Q1"}}));
    EXPECT_EQ(finish(), "調查問卷中的第1題還未進行選擇");
    driver().tapRow(inner(), 0, 0);
    driver().tapRow(inner(), 0, 1);
    // Question 2 now holds nothing but blanks. The next message is still about question 1, and the
    // one after it shows that blanks count as no text.
    ASSERT_TRUE(driver().type(row(inner(), 1, 0)->textView, "  \n").ok);
    EXPECT_EQ(finish(), "調查問卷中的第1題選擇其它選項必須輸入內容");
    // Other is row 1, so its text row opens directly under it as row 2.
    ASSERT_TRUE(driver().type(row(inner(), 0, 2)->textView, "騎車").ok);
    EXPECT_EQ(finish(), "請在調查問卷中第2題下邊的文本框中寫入內容");
    ASSERT_TRUE(driver().type(row(inner(), 1, 0)->textView, "加班車").ok);

    const std::string save = "nau/questionnaire_saveAnswersByTerminalNo.action";
    // A count different from the 4 that open() registered, so that the last check can tell a fresh
    // report from the old one.
    answer("au/questionnaire_queryReport.action", Json{{"paperHead", {{"attendance", "5"}}}});
    // The delay keeps the save under way long enough to look at the button and the overlays before
    // settle() lets it finish.
    server().answer("POST", "/vlhb/" + save, 200, Json{{"success", true}}, Seconds(0.3));
    driver().advance(5);
    const auto before = overlayTexts().size();
    ASSERT_TRUE(driver().tap("完成").ok);
    EXPECT_FALSE(screen->finishBtn()->isEnabled());
    EXPECT_EQ(overlayTexts().size(), before);  // no busy overlay while it saves
    settle();
    ASSERT_EQ(sent(save).size(), 1u);
    // open() has logged in, yet the save carries no token; the body names the device instead of
    // the user.
    EXPECT_FALSE(sent(save)[0].header("token"));
    // A plain chosen option is sent as "Y", a chosen Other as its text, and the unchosen option C
    // is left out. The free text of question 2 goes into ansA.
    EXPECT_EQ(sent(save)[0].json().value_or(Json()), (Json{{"terminalNo", Device::identifierForVendor()},
                                                           {"paperNo", "Q1"},
                                                           {"ansEmpInfos", Json::array()},
                                                           {"paperAnsBodies", Json::parse(R"([
        {"paperBodyId": 401, "ansA": "Y", "ansB": "騎車"}, {"paperBodyId": 402, "ansA": "加班車"}])")}}));
    EXPECT_EQ(overlayTexts().back(), "您的問卷已提交，感謝您的參與!");
    // A successful save closes the answering page, marks the description page as answered and has
    // it fetch the participant count again.
    EXPECT_EQ(description->navigationController()->topViewController(), description);
    EXPECT_TRUE(description->hasAnswer());
    EXPECT_EQ(description->onePaperHeader().attendance, "5");
}

TEST_F(QuestionnaireScrollTest, OfflineThePageStaysEmptyAndNothingIsSent) {
    // Switched off before open(), so that the page is already offline when it would ask for its
    // questions.
    setNetwork(0);
    ASSERT_NO_FATAL_FAILURE(open(fullPaper("N")));
    EXPECT_TRUE(sent(kScrollQuestionsIn).empty());
    EXPECT_EQ(overlayTexts().back(), "網絡不給力!");
    // Passes for an entirely empty scroll view as well as for one that has no question view.
    EXPECT_TRUE(screen->scrollview()->subviews().empty() || !screen->questionView());
    EXPECT_FALSE(screen->finishPlaced());
}

TEST_F(QuestionnaireScrollTest, AQuestionPictureWithoutALinkSaysSoInsteadOfOpening) {
    Json paper = questionnaire("Q1", "N");
    // The question is marked as having a picture but gives no link for it.
    paper["paperBodies"] = Json::parse(R"([
        {"paperBodyId": 501, "itemNo": 1, "qustionTyp": "3", "questionDesc": "宿舍管理方面的建議", "isQusImg": "Y"}])");
    ASSERT_NO_FATAL_FAILURE(open(paper));
    auto header = inner()->headerViewForSection(0);
    ASSERT_TRUE(header);
    std::shared_ptr<View> picture;
    // The header has no accessor for its picture, so it is found by type; with several image views
    // the last one would be taken.
    for (const auto& part : header->subviews())
        if (std::dynamic_pointer_cast<ImageView>(part)) picture = part;
    ASSERT_TRUE(picture);
    // The picture spans the header under its title, a line lower when the title is one line.
    EXPECT_EQ(picture->frame().width(), Screen::mainSize().width - 16);
    // 42 points is two lines of 21, so even this short title leaves a second line free above the
    // picture.
    EXPECT_GE(picture->frame().y(), 21 + 21);
    ASSERT_TRUE(driver().tap(picture).ok);
    settle();
    EXPECT_EQ(overlayTexts().back(), "照片連結為空！");
    // The tap has pushed no picture page.
    EXPECT_EQ(description->navigationController()->topViewController(), screen);
}

TEST_F(QuestionnaireScrollTest, TheEditedBoxIsLiftedToTheKeyboardAndTheRestingPlaceReturns) {
    Json paper = fullPaper("N");
    // Adds questions 3 to 8 behind the paper's own two. Question 8 is then section 7, far enough
    // down that the keyboard would cover its box.
    for (int i = 3; i <= 8; ++i)
        paper["paperBodies"].push_back(Json{{"paperBodyId", 300 + i}, {"itemNo", i}, {"qustionTyp", "3"},
                                            {"questionDesc", "建議" + std::to_string(i)}});
    ASSERT_NO_FATAL_FAILURE(open(paper));
    auto box = row(inner(), 7, 0)->textView;
    ASSERT_TRUE(box);
    ASSERT_TRUE(driver().type(box, "多加一班車").ok);
    // Lets the keyboard and the scrolling come to rest before positions are read.
    driver().advance(1);
    ASSERT_TRUE(Keyboard::isVisible());
    const double offset = screen->scrollview()->contentOffset().y;
    EXPECT_GT(offset, 0);
    // The box's bottom sits on the keyboard's top.
    const Point bottom = box->convertPointToView(Point{0, box->bounds().height()}, nullptr);
    // The converted point is a sum of several frames and the scroll offset, so it is compared with
    // a rounding tolerance.
    EXPECT_DOUBLE_EQ(bottom.y, Screen::mainSize().height - Keyboard::height());
    // Ending the edit must bring back the offset from before it, which is 0 here as nothing had
    // been scrolled.
    window->endEditing(true);
    driver().advance(1);
    EXPECT_EQ(screen->scrollview()->contentOffset().y, 0);
}

}  // namespace
}  // namespace hv::test
