/*
 * Shows one vote paper as a title header and a single kind of cell, whose button leads on to
 * voting or to the results. Each time the page appears it redraws from the header record in hand;
 * if the user has answered, it also asks the server for the current attendance and redraws when
 * that arrives. Drawing the cell also prepares the period texts that the results screen is later
 * given. The button's tag carries the choice made while drawing to the tap handler, so the handler
 * does not work out the state again.
 */
#include "votes/description/VoteDescriptionViewController.h"

#include <algorithm>

#include "core/MixUtil.h"
#include "core/Navigator.h"
#include "core/ServerRequest.h"
#include "platform/core/Guarded.h"
#include "platform/foundation/DateFormatter.h"
#include "platform/foundation/TimeZone.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "votes/records/PaperText.h"
#include "votes/results/VoteResultsViewController.h"
#include "votes/voting/VoteItemsViewController.h"

namespace {
const hv::Color kInfoColor = hv::Color::rgb(47, 89, 105);

// The width must match the target label's frame, inset 10 on each side; measured at another width
// the text could wrap into a different number of lines.
double targetHeight(const std::string& target) {
    return PaperText::height(target, PaperText::screenWidth() - 20, 17);
}
}  // namespace

VoteDescriptionViewController::VoteDescriptionViewController() { setTitle("投票"); }

void VoteDescriptionViewController::viewDidLoad() {
    hv::TableViewController::viewDidLoad();
    tableView()->setBackgroundView(std::make_shared<hv::ImageView>(hv::Image::named("bg_paper_report")));
}

void VoteDescriptionViewController::viewWillAppear(bool animated) {
    hv::TableViewController::viewWillAppear(animated);
    // The answer comes later than the reload below, so the page first shows the attendance it
    // already has.
    if (hasAnswer_) queryReport();
    tableView()->reloadData();
}

void VoteDescriptionViewController::queryReport() {
    ServerRequest::post(kReportPath)
        .params(hv::Json{{"paperNo", onePaperHeader_.paperNo}})
        .withToken(true)
        .send(this, &VoteDescriptionViewController::reportArrived);
}

void VoteDescriptionViewController::reportArrived(const hv::Json& answer) {
    // An answer without a paperHead object or its attendance leaves the earlier count standing.
    // The value is turned into text because the record keeps it as text.
    if (const hv::Json* head = hv::jsonFind(answer, "paperHead"); head && head->is_object())
        if (head->contains("attendance")) onePaperHeader_.attendance = hv::jsonAsText((*head)["attendance"]);
    tableView()->reloadData();
}

double VoteDescriptionViewController::rowHeight(const std::string& target) {
    double t = targetHeight(target);
    // Both branches add 223 to the label's height: 10 + 213 for a long text, and 244 = 21 + 223
    // for one line. The button ends 205 below that height (10 above the label, 8 after it, five
    // lines of 21 with gaps of 8, then 10 and the button's 40), which leaves 18 under it. Change
    // this together with the layout in cellForRowAtIndexPath.
    return t > 21 ? t + 10 + 213 : 244;
}

std::optional<double> VoteDescriptionViewController::heightForRowAtIndexPath(hv::TableView&, hv::IndexPath) {
    return rowHeight(onePaperHeader_.target);
}

std::string VoteDescriptionViewController::campusDay(const std::optional<hv::Date>& date) {
    if (!date) return {};
    // Formatting in GMT keeps the day the same on every phone: 00:00 GMT on 1 May would read as 30
    // April in a zone west of Greenwich. Without a date the text is empty.
    return hv::DateFormatter("yyyy年MM月dd日", std::nullopt, hv::TimeZone::gmt()).format(*date);
}

std::optional<double> VoteDescriptionViewController::heightForHeaderInSection(hv::TableView&, std::size_t) {
    return titleHeaderHeight(onePaperHeader_.paperTitle);
}

hv::ViewPtr VoteDescriptionViewController::viewForHeaderInSection(hv::TableView&, std::size_t) {
    return titleHeader(onePaperHeader_.paperTitle);
}

double VoteDescriptionViewController::titleHeaderHeight(const std::string& text) {
    // The 30 is the 15 above and the 15 below the label in titleHeader; if the two drift apart,
    // the table reserves a height other than the one the header draws.
    return PaperHeader::calculateHeightWithString(text, 20) + 30;
}

hv::ViewPtr VoteDescriptionViewController::titleHeader(const std::string& text) {
    const double W = hv::Screen::mainSize().width;
    // Measured for size 20, the same as the label's font below; a change to one needs a change to
    // the other.
    double h = PaperHeader::calculateHeightWithString(text, 20);
    auto header = std::make_shared<hv::View>(hv::Rect(0, 0, W, h + 30));
    header->setBackgroundColor(hv::Color::clear());
    auto title = std::make_shared<hv::Label>(hv::Rect(8, 15, W - 16, h));
    title->setFont(hv::Font::systemFontOfSize(20));
    title->setTextColor(hv::Color::white());
    title->setTextAlignment(hv::TextAlignment::Center);
    // Zero lifts the line limit, so a long title wraps into the measured height.
    title->setNumberOfLines(0);
    title->setText(text);
    header->addSubview(title);
    return header;
}

hv::TableViewCellPtr VoteDescriptionViewController::cellForRowAtIndexPath(hv::TableView&, hv::IndexPath) {
    const double W = hv::Screen::mainSize().width;
    const PaperHeader& paper = onePaperHeader_;
    // A new cell is built on each call, so the label and button members point to the parts of the
    // cell drawn last.
    auto cell = std::make_shared<hv::TableViewCell>(hv::TableViewCell::Style::Default, "votesDescCell");
    cell->setSelectionStyle(hv::TableViewCell::SelectionStyle::None);

    double t = targetHeight(paper.target);
    // The floor of 21 gives an empty or one-line target a full line, and rowHeight counts on the
    // same minimum.
    targetLabel = std::make_shared<hv::Label>(hv::Rect(10, 10, W - 20, std::max(t, 21.0)));
    targetLabel->setNumberOfLines(0);
    targetLabel->setTextAlignment(hv::TextAlignment::Center);
    targetLabel->setText(paper.target);
    double y = targetLabel->frame().maxY() + 8;
    // Each call places its label at y and moves y down by 29, so the order of the calls is the
    // order on screen. The label member is passed by reference because the lambda creates the
    // label and stores it there.
    auto line = [&](std::shared_ptr<hv::Label>& label, const std::string& text, hv::Color color) {
        label = std::make_shared<hv::Label>(hv::Rect(10, y, W - 20, 21));
        label->setFont(hv::Font::systemFontOfSize(13));
        label->setTextColor(color);
        label->setText(text);
        y += 21 + 8;
    };
    // The state is taken once per drawing; a paper that starts or ends while the page is open
    // keeps its old button until the table is reloaded.
    PaperHeader::State state = paper.state(hv::Date::now());
    line(typeLabel, "投票類型:" + paper.valueDesc + paper.voteKindPrefix(), kInfoColor);
    line(deptLabel, "發起部門:" + paper.ownerDept + "-" + paper.deptdesc, kInfoColor);
    line(readersLabel, "已參與人數:" + std::to_string(paper.attendanceCount()) + "人", kInfoColor);
    line(periodLabel, "投票時間:" + PaperHeader::dayPart(paper.startDate) + " 至 " + PaperHeader::dayPart(paper.endDate),
         hv::Color::lightGray());
    line(stateLabel, std::string("狀態:") + PaperHeader::stateText(state), kInfoColor);
    // Stored here for button1Click. The button is made further down in this same method, so the
    // texts are set before a tap can ask for them.
    paperStartTime_ = campusDay(paper.periodStart());
    paperEndTime_ = campusDay(paper.periodEnd());

    button1 = std::make_shared<hv::Button>();
    button1->setFrame(hv::Rect(10, stateLabel->frame().maxY() + 10, W - 20, 40));
    button1->setBackgroundColor(view()->tintColor());
    MixUtil::setButtonType(*button1);
    button1->addTarget(hv::ControlEvent::TouchUpInside, hv::guarded(this, [this](hv::Control& sender) {
        // The tag is read when the tap comes, which is why it can be set after the handler is
        // attached.
        button1Click(sender.tag());
    }));
    // Tested before the running state, so someone who has already answered a running paper gets
    // the results and not a second vote.
    if (hasAnswer_ || state == PaperHeader::State::Ended) {
        button1->setTitle("投票結果查看");
        button1->setTag(kResultsTag);
    } else if (state == PaperHeader::State::Running) {
        button1->setTitle("立即開始");
        button1->setTag(kVoteTag);
    } else {
        button1->setTitle("立即開始");
        button1->setTag(kResultsTag);
        // Overrides the tint colour set above, so this has to come after it. The results tag has
        // no effect while the button is disabled.
        button1->setBackgroundColor(hv::Color::lightGray());
        button1->setEnabled(false);
    }
    // The element type is spelled out because labels and button have different pointer types and
    // need a common base.
    for (const hv::ViewPtr& v : std::initializer_list<hv::ViewPtr>{targetLabel, typeLabel, deptLabel, readersLabel,
                                                                   periodLabel, stateLabel, button1})
        cell->contentView()->addSubview(v);
    return cell;
}

void VoteDescriptionViewController::button1Click(int tag) {
    const PaperHeader& paper = onePaperHeader_;
    // Any tag other than the results tag falls through to the voting screen below.
    if (tag == kResultsTag) {
        Navigator::push<VoteResultsViewController>(*this, VoteResultsViewController::kStoryboard,
                                                   VoteResultsViewController::kIdentifier,
                                                   [&](VoteResultsViewController& results) {
                                                       results.paperNo = paper.paperNo;
                                                       results.paperTitle = paper.paperTitle;
                                                       results.paperTarget = paper.target;
                                                       results.paperStartTime = paperStartTime_;
                                                       results.paperEndTime = paperEndTime_;
                                                       results.image = image_;
                                                       // Uses the attendance last received, so the results
                                                       // page starts from the same count as this one, with
                                                       // a different unit after it.
                                                       results.paperReaders =
                                                           std::to_string(paper.attendanceCount()) + "份";
                                                   });
        return;
    }
    // Voting gets the paper's number and descriptions but no period texts; those go to the results
    // screen alone.
    Navigator::push<VoteItemsViewController>(*this, VoteItemsViewController::kStoryboard,
                                             VoteItemsViewController::kIdentifier, [&](VoteItemsViewController& items) {
                                                 items.paperNo = paper.paperNo;
                                                 items.paperValueDesc = paper.valueDesc;
                                                 items.paperdeptdesc = paper.deptdesc;
                                                 items.hasAnswer = hasAnswer_;
                                                 items.paperTitle = paper.paperTitle;
                                             });
}
