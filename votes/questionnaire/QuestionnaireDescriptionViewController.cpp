/*
 * Shows one questionnaire as a one-row table and leads on to its results or its questions. The
 * caller sets the paper, the image and the answered flag before the page appears;
 * cellForRowAtIndexPath then builds the whole row from them and picks the buttons by the flag and
 * the paper's state. Changes reach the screen through reloadData, which builds the row anew. The
 * two click methods copy the paper's fields into the next page while it is being pushed.
 */
#include "votes/questionnaire/QuestionnaireDescriptionViewController.h"

#include <algorithm>

#include "core/MixUtil.h"
#include "core/Navigator.h"
#include "core/ServerRequest.h"
#include "platform/core/Guarded.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "votes/description/VoteDescriptionViewController.h"
#include "votes/questionnaire/QuestionListTableViewController.h"
#include "votes/questionnaire/QuestionnairePaths.h"
#include "votes/records/PaperText.h"
#include "votes/results/QuestionResultsViewController.h"

namespace {
const hv::Color kPaperInfoColor = hv::Color::rgb(47, 89, 105);
constexpr const char* kServiceBoard = "Service";
}  // namespace

QuestionnaireDescriptionViewController::QuestionnaireDescriptionViewController() { setTitle("問卷調查"); }

void QuestionnaireDescriptionViewController::viewDidLoad() {
    hv::TableViewController::viewDidLoad();
    tableView()->setBackgroundView(std::make_shared<hv::ImageView>(hv::Image::named("bg_paper_report")));
}

// The reload draws what is held now, including a count and answered flag that
// QuestionnaireSheet::handBack set while this page lay under the answering one. For an answered
// paper the report reply brings a second reload with the fresh count.
void QuestionnaireDescriptionViewController::viewWillAppear(bool animated) {
    hv::TableViewController::viewWillAppear(animated);
    if (hasAnswer_) queryReport();
    tableView()->reloadData();
}

void QuestionnaireDescriptionViewController::queryReport() {
    ServerRequest::post(QuestionnairePaths::now(kReportOperation))
        .params(hv::Json{{"paperNo", onePaperHeader_.paperNo}})
        .withStoredToken()
        .send(this, &QuestionnaireDescriptionViewController::reportArrived);
}

// Only the attendance is taken from the reply. If the head or that key is missing, the count
// already held stays, and the row is redrawn either way.
void QuestionnaireDescriptionViewController::reportArrived(const hv::Json& answer) {
    if (const hv::Json* head = hv::jsonFind(answer, "paperHead"); head && head->is_object())
        if (head->contains("attendance")) onePaperHeader_.attendance = hv::jsonAsText((*head)["attendance"]);
    tableView()->reloadData();
}

// The height comes from the purpose text alone, as that is the one part of the row whose height
// varies; changing the fixed steps in cellForRowAtIndexPath would call for a matching change
// there.
std::optional<double> QuestionnaireDescriptionViewController::heightForRowAtIndexPath(hv::TableView&, hv::IndexPath) {
    return VoteDescriptionViewController::rowHeight(onePaperHeader_.target);
}

std::optional<double> QuestionnaireDescriptionViewController::heightForHeaderInSection(hv::TableView&, std::size_t) {
    return VoteDescriptionViewController::titleHeaderHeight(onePaperHeader_.paperTitle);
}

hv::ViewPtr QuestionnaireDescriptionViewController::viewForHeaderInSection(hv::TableView&, std::size_t) {
    return VoteDescriptionViewController::titleHeader(onePaperHeader_.paperTitle);
}

// Builds a new cell at each call instead of dequeuing one, so the public label and button members
// point at the views of the latest build.
hv::TableViewCellPtr QuestionnaireDescriptionViewController::cellForRowAtIndexPath(hv::TableView&, hv::IndexPath) {
    const double W = hv::Screen::mainSize().width;
    const PaperHeader& paper = onePaperHeader_;
    auto cell = std::make_shared<hv::TableViewCell>(hv::TableViewCell::Style::Default, "questDescCell");
    cell->setSelectionStyle(hv::TableViewCell::SelectionStyle::None);
    auto& content = *cell->contentView();

    // A short or empty purpose still takes 21 points, the height of one line below it.
    double t = std::max(PaperText::height(paper.target, W - 20, 17), 21.0);
    auto target = std::make_shared<hv::Label>(hv::Rect(10, 10, W - 20, t));
    target->setNumberOfLines(0);
    target->setTextAlignment(hv::TextAlignment::Center);
    target->setText(paper.target);
    content.addSubview(target);
    double y = 10 + t + 10;
    // Places one line at y and moves y on by 29. With a 21-point purpose the first line stands at
    // 41, the fifth at 157, and y ends at 186.
    auto line = [&](std::shared_ptr<hv::Label>& label, const std::string& text, hv::Color color) {
        label = std::make_shared<hv::Label>(hv::Rect(10, y, W - 20, 21));
        label->setFont(hv::Font::systemFontOfSize(13));
        label->setTextColor(color);
        label->setText(text);
        content.addSubview(label);
        y += 21 + 8;
    };
    // The state is worked out once, so the state line and the choice of buttons below cannot
    // disagree if the period ends in between.
    PaperHeader::State state = paper.state(hv::Date::now());
    line(typeLabel, "調查類型:" + paper.valueDesc + paper.questionnaireKindPrefix(), kPaperInfoColor);
    line(deptLabel, "發起部門:" + paper.ownerDept + "-" + paper.deptdesc, kPaperInfoColor);
    line(readersLabel, "已參與人數:" + std::to_string(paper.attendanceCount()) + "人", kPaperInfoColor);
    line(periodLabel, "調研時間:" + PaperHeader::dayPart(paper.startDate) + " 至 " + PaperHeader::dayPart(paper.endDate),
         hv::Color::lightGray());
    line(stateLabel, std::string("狀態:") + PaperHeader::stateText(state), kPaperInfoColor);
    // button1Click hands these two texts to the results page, so they are filled here, before its
    // button can be tapped.
    paperStartTime_ = VoteDescriptionViewController::campusDay(paper.periodStart());
    paperEndTime_ = VoteDescriptionViewController::campusDay(paper.periodEnd());

    // Following the same example, y becomes 188, while the state line ends at 178.
    y += 2;  // the buttons stand 10 below the state
    auto button = [&](const char* title, double x, double width, void (QuestionnaireDescriptionViewController::*act)()) {
        auto b = std::make_shared<hv::Button>();
        b->setFrame(hv::Rect(x, y, width, 40));
        b->setTitle(title);
        b->setBackgroundColor(view()->tintColor());
        MixUtil::setButtonType(*b);
        b->addTarget(hv::ControlEvent::TouchUpInside, hv::guarded(this, [this, act](hv::Control&) { (this->*act)(); }));
        content.addSubview(b);
        return b;
    };
    // Cleared first because the branch for an ended, unanswered paper does not set it, and a
    // button from an earlier build would otherwise remain in the member.
    button2.reset();
    // On a 320-point screen half is 140: the first button spans 10 to 150 and the second 170 to
    // 310, leaving 20 between them and 10 at either side.
    const double half = (W - 40) / 2;
    if (hasAnswer_) {
        button1 = button("調查結果查看", 10, half, &QuestionnaireDescriptionViewController::button1Click);
        button2 = button("查看我的答案", half + 30, half, &QuestionnaireDescriptionViewController::button2Click);
    } else if (state == PaperHeader::State::Ended) {
        button1 = button("調查結果查看", 10, W - 20, &QuestionnaireDescriptionViewController::button1Click);
    } else {
        button1.reset();
        button2 = button("立即開始", 10, W - 20, &QuestionnaireDescriptionViewController::button2Click);
        // Outside the running state the start button still shows, but grey and disabled, so an
        // unanswered paper cannot be opened from here before its period.
        if (state != PaperHeader::State::Running) {
            button2->setBackgroundColor(hv::Color::lightGray());
            button2->setEnabled(false);
        }
    }
    return cell;
}

void QuestionnaireDescriptionViewController::button1Click() {
    const PaperHeader& paper = onePaperHeader_;
    Navigator::push<QuestionResultsViewController>(*this, kServiceBoard, QuestionResultsViewController::kIdentifier,
                                                   [&](QuestionResultsViewController& results) {
                                                       results.paperNo = paper.paperNo;
                                                       results.paperTitle = paper.paperTitle;
                                                       results.paperTarget = paper.target;
                                                       results.paperStartTime = paperStartTime_;
                                                       results.paperEndTime = paperEndTime_;
                                                       results.image = image_;
                                                       // The results page gets finished text, such as "12份"
                                                       // for a count of 12, while button2Click passes the
                                                       // raw attendance.
                                                       results.paperReaders =
                                                           std::to_string(paper.attendanceCount()) + "份";
                                                   });
}

void QuestionnaireDescriptionViewController::button2Click() {
    const PaperHeader& paper = onePaperHeader_;
    // The same page serves for answering and for looking at given answers; hasAnswer tells it
    // which.
    Navigator::push<QuestionListTableViewController>(
        *this, kServiceBoard, QuestionListTableViewController::kIdentifier,
        [&](QuestionListTableViewController& answering) {
            answering.paperNo = paper.paperNo;
            answering.paperValueDesc = paper.valueDesc;
            answering.paperdeptdesc = paper.deptdesc;
            answering.hasAnswer = hasAnswer_;
            answering.paperIsRealName = paper.isRealName;
            answering.paperReaders = paper.attendance;
        });
}
