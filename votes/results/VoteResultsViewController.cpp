/*
 * Fetches the report of a vote and shows its title, its details and a bar for each item. Appearing
 * clears the rows and totals and sends the request; the answer recomputes them together and
 * reloads the table. `maxNum_` and `totalNum_` cover all kept items and are handed to each bar, so
 * they must be complete before any cell is built. The height methods mirror the fill methods, and
 * the two must change together.
 */
#include "votes/results/VoteResultsViewController.h"

#include <algorithm>

#include "core/ServerRequest.h"
#include "platform/foundation/CheckedNumber.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "ui/placeholders/NoDataCell.h"
#include "votes/records/PaperText.h"
#include "votes/results/ResultRows.h"
#include "votes/results/VoteBarChart.h"

namespace {
double itemTextHeight(const std::string& text) {
    // Measured at the width and font of the label in `fillItem`, and never below 15, so an item
    // without a text still keeps one line.
    return std::max(PaperText::height(text, PaperText::screenWidth() - 16, 12), 15.0);
}
}  // namespace

VoteResultsViewController::VoteResultsViewController() { setTitle("投票結果報表"); }

void VoteResultsViewController::viewDidLoad() {
    hv::TableViewController::viewDidLoad();
    tableView()->setBackgroundView(std::make_shared<hv::ImageView>(hv::Image::named("table_bg1")));
    tableView()->setSeparatorStyle(hv::TableView::SeparatorStyle::None);
}

void VoteResultsViewController::viewWillAppear(bool animated) {
    hv::TableViewController::viewWillAppear(animated);
    allPaperAnsReports_.clear();
    // The totals belong to the rows just cleared and must be reset with them.
    maxNum_ = totalNum_ = 0;
    queryReport();
}

void VoteResultsViewController::queryReport() {
    ServerRequest::post(kReportPath)
        .params(hv::Json{{"paperNo", paperNo}})
        .withToken(true)
        .send(this, &VoteResultsViewController::reportArrived);
}

void VoteResultsViewController::reportArrived(const hv::Json& answer) {
    allPaperAnsReports_.clear();
    maxNum_ = totalNum_ = 0;
    for (auto& row : hv::recordsAt<PaperAnsReport>(answer, "paperAnsReports")) {
        // Short answers are skipped before counting, so they affect neither the highest count nor
        // the total.
        if (row.isShortAnswer()) continue;
        // A missing count is taken as no votes. Items with 3, 5 and no count give a maximum of 5
        // and a total of 8.
        long long votes = row.ansACount.value_or(0);
        maxNum_ = std::max(maxNum_, votes);
        // The saturating sum stops at the limit of the type instead of overflowing on huge counts.
        totalNum_ = hv::saturatingAdd(totalNum_, votes);
        allPaperAnsReports_.push_back(std::move(row));
    }
    tableView()->reloadData();
}

double VoteResultsViewController::calString(const std::string& text, bool isTitle) {
    return ResultRows::calString(text, isTitle);
}

double VoteResultsViewController::calTitle() const {
    // The gaps are the 8 above the heading, the 8 between heading and title, and the 8 left below.
    return calString("投票項目:", true) + 8 + calString(paperTitle, true) + 8 + 8;
}

double VoteResultsViewController::calOtherS() const {
    // The three pairs in `fillPaper` use 8 + 3 * 15 = 53 points besides their texts, which leaves
    // 9 of the 62 at the bottom.
    return calString("投票目的:", false) + calString(paperTarget, false) + calString("投票時間:", false) +
           calString(paperStartTime + "-" + paperEndTime, false) + calString("有效投票數量:", false) +
           calString(paperReaders, false) + 62;
}

double VoteResultsViewController::itemRowHeight(const PaperAnsReport& row) {
    double x = itemTextHeight(row.questionDesc);
    // Both branches meet at 15, where 15 + 46 is 61; an item text 30 high gives a row of 76.
    return x > 15 ? x + 46 : 61;
}

std::size_t VoteResultsViewController::numberOfRowsInSection(hv::TableView&, std::size_t section) {
    if (section < 2) return 1;
    // Never zero, since an empty list still needs a row for its placeholder.
    return std::max<std::size_t>(allPaperAnsReports_.size(), 1);
}

std::optional<double> VoteResultsViewController::heightForRowAtIndexPath(hv::TableView&, hv::IndexPath path) {
    if (path.section == 0) return calTitle();
    if (path.section == 1) return calOtherS();
    if (allPaperAnsReports_.empty()) return 50.0;
    // The bounds check covers a table asking for a row the current list no longer has;
    // `cellForRowAtIndexPath` checks likewise and returns a bare cell.
    return path.row < allPaperAnsReports_.size() ? itemRowHeight(allPaperAnsReports_[path.row]) : 0.0;
}

hv::TableViewCellPtr VoteResultsViewController::cellForRowAtIndexPath(hv::TableView& table, hv::IndexPath path) {
    if (path.section == 2 && allPaperAnsReports_.empty()) {
        auto empty = NoDataCell::noDataCellWithTableView(table);
        empty->noDataStrLabel()->setText(kNoVotesText);
        empty->setBackgroundColor(hv::Color{1, 1, 1, 0.8});
        return empty;
    }
    auto cell = ResultRows::emptyCell(table);
    if (path.section == 0) fillTitle(*cell);
    else if (path.section == 1) fillPaper(*cell);
    else if (path.row < allPaperAnsReports_.size()) fillItem(*cell, allPaperAnsReports_[path.row]);
    return cell;
}

void VoteResultsViewController::fillTitle(hv::TableViewCell& cell) const {
    double heading = calString("投票項目:", true);
    cell.contentView()->addSubview(ResultRows::label(8, "投票項目:", 17, heading, ResultRows::headingColor()));
    cell.contentView()->addSubview(ResultRows::label(heading + 16, paperTitle, 17, calString(paperTitle, true)));
}

void VoteResultsViewController::fillPaper(hv::TableViewCell& cell) const {
    double y = 8;
    // Each call starts where the last one ended, through the captured `y`, so the order of the
    // calls below is the order on screen.
    auto pair = [&](const std::string& heading, const std::string& text) {
        double h1 = calString(heading, false), h2 = calString(text, false);
        cell.contentView()->addSubview(ResultRows::label(y, heading, 14, h1, ResultRows::headingColor()));
        cell.contentView()->addSubview(ResultRows::label(y + h1, text, 14, h2));
        y += h1 + h2 + 15;
    };
    pair("投票目的:", paperTarget);
    pair("投票時間:", paperStartTime + "-" + paperEndTime);
    pair("有效投票數量:", paperReaders);
}

void VoteResultsViewController::fillItem(hv::TableViewCell& cell, const PaperAnsReport& row) const {
    const double W = hv::Screen::mainSize().width;
    auto text = std::make_shared<hv::Label>(hv::Rect(8, 8, W - 16, itemTextHeight(row.questionDesc)));
    text->setFont(hv::Font::systemFontOfSize(12));
    text->setNumberOfLines(0);
    text->setText(row.questionDesc);
    cell.contentView()->addSubview(text);
    // The bar gets the row and both totals at this moment; later totals reach the screen only when
    // the cell is built again, which the reload after an answer brings about.
    auto chart = std::make_shared<VoteBarChart>(row, maxNum_, totalNum_);
    chart->barChartViewWithFrame(hv::Rect(10, 0, W - 60, VoteBarChart::calCellHeightWithPaeprAnsRe(row)));
    cell.contentView()->addSubview(chart);
}
