/*
 * Turns a row of the exam list into a paper ready to be taken. Each appearance of the page queries
 * the server, the answer fills both the labels and paper_, and the start button passes paper_ to
 * the screen it pushes. exam_ is the input and is not changed here, while paper_ is rebuilt from
 * each answer and lives as long as the page. The exam must therefore be set before the page
 * appears.
 */
#include "learning/exams/ExamStartViewController.h"
#include "core/NetworkCheck.h"
#include "learning/exams/ExamViews.h"

#include "core/CampusCalendar.h"
#include "core/Navigator.h"
#include "core/ServerRequest.h"
#include "learning/exams/ExamBoard.h"
#include "learning/exams/ExamQuestionsViewController.h"
#include "learning/exams/ExamReportViewController.h"
#include "learning/exams/ExamRules.h"
#include "platform/core/Guarded.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"

namespace {

// Without a caption the value label takes the full width. With one, a caption 90 wide starts at 15
// and the value follows at 105; both forms leave 15 free on the right. Only the value label is
// returned, since the caption is not changed later.
std::shared_ptr<hv::Label> startPageLabel(hv::View& into, const std::string& caption, double y, double height = 21) {
    const double W = hv::Screen::mainSize().width;
    if (!caption.empty()) {
        auto name = std::make_shared<hv::Label>(hv::Rect(15, y, 90, height));
        name->setText(caption);
        into.addSubview(name);
    }
    auto value = std::make_shared<hv::Label>(caption.empty() ? hv::Rect(15, y, W - 30, height)
                                                             : hv::Rect(105, y, W - 120, height));
    value->setFont(hv::Font::systemFontOfSize(14));
    into.addSubview(value);
    return value;
}

}  // namespace

ExamStartViewController::ExamStartViewController() { setTitle("考試說明"); }

void ExamStartViewController::viewDidLoad() {
    hv::ViewController::viewDidLoad();
    auto& v = *view();
    coursewareName_ = startPageLabel(v, "", 15);
    coursewareName_->setFont(hv::Font::systemFontOfSize(17));
    examDate_ = startPageLabel(v, "考試日期：", 45);
    totalScore_ = startPageLabel(v, "試卷總分：", 70);
    passScore_ = startPageLabel(v, "合格分數：", 95);
    testLength_ = startPageLabel(v, "考試時長：", 120);
    auto note = startPageLabel(v, "", 150, 40);
    note->setNumberOfLines(0);
    note->setText("1.考試開始後請在規定時間內完成答題，時間用完時試卷將自動提交；");
    restTime_ = startPageLabel(v, "", 195, 80);
    restTime_->setNumberOfLines(0);
    start_ = ExamViews::button(hv::Rect(15, 290, hv::Screen::mainSize().width - 30, 40));
    start_->setTitle("開始考試");
    // Nothing to start before the paper is in.
    start_->setEnabled(false);
    start_->addTarget(hv::ControlEvent::TouchUpInside, hv::guarded(this, [this](hv::Control&) { startExam(); }));
    v.addSubview(start_);
}

// Asking here rather than in viewDidLoad also renews the paper and its remaining time when the
// user comes back from a screen pushed over this one. The labels exist by then.
void ExamStartViewController::viewWillAppear(bool animated) {
    hv::ViewController::viewWillAppear(animated);
    query();
}

void ExamStartViewController::query() {
    // Once true, the flag stays true for this page, so later appearances keep asking for the saved
    // exam.
    paper_.resumed = paper_.resumed || exam_.isSubmit == "N";
    ServerRequest::get(paper_.resumed ? kSavedOperation : kPaperOperation)
        .learning()
        .query("coursewareNo", exam_.coursewareNo)
        .needsNetwork(NetworkCheck::kMessageExclaimed)
        .busy("查詢中，請稍候...")
        .loginOnExpiry()
        .send(this, &ExamStartViewController::paperArrived);
}

void ExamStartViewController::paperArrived(const hv::Json& answer) {
    const hv::Json* found = hv::jsonFind(answer, "testPaper");
    // An answer without a paper object is read as an empty one, so the field reads below need no
    // null check of their own.
    const hv::Json paper = found && found->is_object() ? *found : hv::Json::object();
    coursewareName_->setText(hv::jsonText(paper, "paperName"));
    totalScore_->setText(hv::jsonText(paper, "totalScore"));
    // The length comes in whole minutes, so "90" shows as "90:00". The branches below replace this
    // text for an attempt under way and for a report exam.
    testLength_->setText(hv::jsonText(paper, "testLength") + ":00");
    passScore_->setText(hv::jsonText(paper, "passScore"));
    examDate_->setText(CampusCalendar::text(hv::Date::now(), "yyyy年MM月dd日"));  // today at the campus

    paper_.coursewareNo = exam_.coursewareNo;
    paper_.paperName = hv::jsonText(paper, "paperName");
    const hv::Json* qsbs = hv::jsonFind(answer, "qsbs");
    paper_.qsbs = qsbs && qsbs->is_array() ? *qsbs : hv::Json::array();
    const long long allowed = hv::jsonInt(paper, "allowRepeatTime");
    const long long left = ExamRules::chancesLeft(allowed, exam_.testTime);
    restTime_->setText("2.本門考試有" + std::to_string(allowed) + "次補考機會，您還剩" + std::to_string(left) +
                       "次，考生提交試卷後，合格則會給予的學分，不合格則沒有學分，您可以選擇補考或放棄本次考試；");

    const bool paperExam = exam_.testType.value_or(0) == 1;
    // paper_ is kept between appearances, so the head of an earlier answer is cleared before the
    // one branch that may set it.
    paper_.testHead = nullptr;
    const hv::Json* first = ExamPaper::firstHead(answer);
    const hv::Json head = first ? *first : hv::Json();
    const std::string restTime = hv::jsonText(head, "restTime");
    // For a paper exam of length "90", an answer with restTime "12:30" puts "12:30" in both the
    // label and timeLeft. Without a restTime, and when not resumed, timeLeft becomes "90" in the
    // last branch. ExamRules::secondsFromAllowance reads both forms.
    if (paperExam && (paper_.resumed || !restTime.empty())) {
        // A saved exam continued, or an attempt already under way (the app ended
        // mid-exam): the time it has left.
        if (paper_.resumed) paper_.testHead = head;
        // An attempt under way that was not resumed gets its time here but no testHead.
        paper_.timeLeft = restTime;
        testLength_->setText(restTime);
    } else if (!paperExam) {
        // A report exam runs without a clock: the label says so, and timeLeft is left empty.
        testLength_->setText("無限制");
        paper_.timeLeft.clear();
    } else {
        paper_.timeLeft = hv::jsonText(paper, "testLength");
    }
    const hv::Json* bodies = hv::jsonFind(paper, "paperBodys");
    // Anything but an array becomes an empty one, which startExam takes as a paper without items.
    paper_.paperBodys = bodies && bodies->is_array() ? *bodies : hv::Json::array();
    paper_.selectedSegmentIndex = exam_.selectedSegmentIndex;
    // Enabled last, when every field that the exam screens receive has been filled in.
    start_->setEnabled(true);
}

void ExamStartViewController::startExam() {
    if (exam_.testType.value_or(0) == 1) {
        // Only a paper exam needs items. A report exam opens below whatever paperBodys holds.
        if (paper_.paperBodys.empty()) {
            Navigator::push(*this, ExamBoard::kStoryboard, ExamBoard::kExamEmpty);
            return;
        }
        Navigator::push<ExamQuestionsViewController>(*this, ExamBoard::kStoryboard, ExamBoard::kExamQuestions,
                                                     [&](ExamQuestionsViewController& exam) { exam.setPaper(paper_); });
        return;
    }
    // The paper is handed over through the callback because the report screen reads it as soon as
    // its view loads.
    Navigator::push<ExamReportViewController>(*this, ExamBoard::kStoryboard, ExamBoard::kExamReport,
                                              [&](ExamReportViewController& report) { report.setPaper(paper_); });
}
