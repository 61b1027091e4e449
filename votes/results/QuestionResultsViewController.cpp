/*
 * Fetches a questionnaire's report and shows it in a table of three sections: title, details and
 * one chart per choice question. Each appearance empties the rows and sends a request; the answer
 * refills them and reloads the table. Heights and cells are computed separately from the same
 * texts, so spacing changed in one must be changed in the other. Until rows arrive, or when none
 * do, the last section holds a single placeholder row.
 */
#include "votes/results/QuestionResultsViewController.h"

#include "core/ServerRequest.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "ui/placeholders/NoDataCell.h"
#include "votes/questionnaire/QuestionnairePaths.h"
#include "votes/results/QuestionPieChart.h"
#include "votes/results/ResultRows.h"

QuestionResultsViewController::QuestionResultsViewController() { setTitle("調查問卷報表"); }

void QuestionResultsViewController::viewDidLoad() {
    hv::TableViewController::viewDidLoad();
    tableView()->setBackgroundView(std::make_shared<hv::ImageView>(hv::Image::named("table_bg1")));
    tableView()->setSeparatorStyle(hv::TableView::SeparatorStyle::None);
}

void QuestionResultsViewController::viewWillAppear(bool animated) {
    hv::TableViewController::viewWillAppear(animated);
    allPaperAnsReports_.clear();
    queryReport();
}

void QuestionResultsViewController::queryReport() {
    // The stored token goes in both login states.
    ServerRequest::post(QuestionnairePaths::now(kReportOperation))
        .params(hv::Json{{"paperNo", paperNo}})
        .withStoredToken()
        .send(this, &QuestionResultsViewController::reportArrived);
}

void QuestionResultsViewController::reportArrived(const hv::Json& answer) {
    auto rows = hv::recordsAt<PaperAnsReport>(answer, "paperAnsReports");
    // Counted before short answers are dropped, so a chart's "3/12" refers to the whole paper and
    // not just to the charts shown.
    queCount_ = static_cast<long long>(rows.size());
    // Cleared here as well as on appearing, because `queryReport` can be called by itself and a
    // second answer would otherwise append duplicates.
    allPaperAnsReports_.clear();
    for (auto& row : rows)
        if (!row.isShortAnswer()) allPaperAnsReports_.push_back(std::move(row));
    tableView()->reloadData();
}

double QuestionResultsViewController::calTitle() const {
    // The 24 is three gaps of 8: above the caption, between caption and title, and below the
    // title.
    return ResultRows::calString("調查題目", true) + ResultRows::calString(paperTitle, true) + 24;
}

double QuestionResultsViewController::calOtherS() const {
    double sum = 0;
    for (const auto& text : {std::string("調查目的"), paperTarget, std::string("調查時間"),
                             paperStartTime + "-" + paperEndTime, std::string("有效問卷數量"), paperReaders})
        sum += ResultRows::calString(text, false);
    // The cell uses 8 at the top and 15 after each of three pairs, 53 in all; the rest of the 70
    // leaves 17 free at the bottom.
    return sum + 70;
}

std::size_t QuestionResultsViewController::numberOfRowsInSection(hv::TableView&, std::size_t section) {
    if (section < 2) return 1;
    // At least one row, so that the placeholder has a place when the list is empty.
    return std::max<std::size_t>(allPaperAnsReports_.size(), 1);
}

std::optional<double> QuestionResultsViewController::heightForRowAtIndexPath(hv::TableView&, hv::IndexPath path) {
    if (path.section == 0) return calTitle();
    if (path.section == 1) return calOtherS();
    if (allPaperAnsReports_.empty()) return 50.0;
    // Guards the index: the list can shrink before the table has reloaded. Such a row gets no
    // height, and the cell method leaves it blank.
    if (path.row >= allPaperAnsReports_.size()) return 0.0;
    return QuestionPieChart::calCellHeightWithPaperAnsReport(allPaperAnsReports_[path.row], queCount_);
}

hv::TableViewCellPtr QuestionResultsViewController::cellForRowAtIndexPath(hv::TableView& table, hv::IndexPath path) {
    if (path.section == 2 && allPaperAnsReports_.empty()) {
        auto empty = NoDataCell::noDataCellWithTableView(table);
        empty->noDataStrLabel()->setText(kNobodyText);
        empty->setBackgroundColor(hv::Color{1, 1, 1, 0.8});
        return empty;
    }
    auto cell = ResultRows::emptyCell(table);
    auto& content = *cell->contentView();
    const auto heading = ResultRows::headingColor();
    if (path.section == 0) {
        double c = ResultRows::calString("調查題目", true);
        content.addSubview(ResultRows::label(8, "調查題目:", 17, c, heading));
        content.addSubview(ResultRows::label(c + 16, paperTitle, 17, ResultRows::calString(paperTitle, true)));
    } else if (path.section == 1) {
        double y = 8;
        // Stacks a caption over its text and moves `y` on by reference. With both at the minimum
        // of 21, the first caption lies at 8, its text at 29 and the next caption at 65.
        auto pair = [&](const std::string& caption, const std::string& text) {
            double h1 = ResultRows::calString(caption, false), h2 = ResultRows::calString(text, false);
            content.addSubview(ResultRows::label(y, caption, 14, h1, heading));
            content.addSubview(ResultRows::label(y + h1, text, 14, h2));
            y += h1 + h2 + 15;
        };
        pair("調查目的:", paperTarget);
        pair("調查時間:", paperStartTime + "-" + paperEndTime);
        pair("有效問卷數量:", paperReaders);
    } else if (path.row < allPaperAnsReports_.size()) {
        auto chart = std::make_shared<QuestionPieChart>();
        // The dereference holds because each branch of the height method returns a value. Sharing
        // that method keeps the chart exactly as tall as its row.
        chart->setFrame(hv::Rect(0, 0, table.frame().width(), *heightForRowAtIndexPath(table, path)));
        // Must come before the chart is built, as its title takes the count from here.
        chart->qusCount = queCount_;
        chart->pieChartViewWithPaperAnsReport(allPaperAnsReports_[path.row]);
        content.addSubview(chart);
    }
    return cell;
}
