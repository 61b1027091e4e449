/*
 * Asks the server for the salary report of a span of months and shows the answer as a chart row
 * followed by four caption and amount rows. viewDidLoad builds the cells, each appearance sends
 * the request, and showReport writes the labels and swaps the chart's data. The chart then pulls
 * its dots from three parallel vectors through the data source and delegate methods. The four
 * range numbers have to be set before the screen appears, or zeros are sent.
 */
#include "salary/report/SalaryReportTableViewController.h"

#include <cstdio>

#include "core/Money.h"
#include "core/ServerRequest.h"
#include "platform/core/Guarded.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "salary/records/EmpSalaryDetails.h"
#include "salary/report/NetPayValue.h"
#include "ui/lists/SalaryDetailCell.h"

namespace {

const hv::Color kReportOrange = hv::Color::rgb(255, 128, 0);

// An amount of the answer; none (or one that does not read) shows as zero.
std::string reportAmount(const hv::Json& answer, const char* key) {
    // A missing key and a value Money cannot read take the same way out: both become a default
    // Money and print as its text.
    const hv::Json* v = hv::jsonFind(answer, key);
    return (v ? Money::fromJson(*v) : std::nullopt).value_or(Money()).text();
}

// The title is formatted with %i, which takes an int, hence the narrowing.
int reportInt(const hv::Json& answer, const char* key) { return int(hv::jsonInt(answer, key)); }

}  // namespace

SalaryReportTableViewController::SalaryReportTableViewController() {
    setHidesBottomBarWhenPushed(true);
    setTitle("薪資報表");
}

SalaryReportTableViewController::~SalaryReportTableViewController() = default;

void SalaryReportTableViewController::viewDidLoad() {
    const double width = hv::Screen::mainSize().width;
    reportCell = std::make_shared<hv::TableViewCell>(hv::TableViewCell::Style::Default, "reportCell");
    reportCell->setSelectionStyle(hv::TableViewCell::SelectionStyle::None);
    reportCell->setBackgroundColor(hv::Color::white());
    lineChartView = LineChartView::initWithFrame(hv::Rect(0, 0, width, kChartHeight));
    lineChartView->setBackgroundColor(hv::Color::white());
    lineChartView->minValue = 20;
    lineChartView->maxValue = 100;
    lineChartView->dotRadius = 4;
    lineChartView->lineWith = 4;
    lineChartView->dotColor = kReportOrange;
    lineChartView->lineColor = kReportOrange;
    lineChartView->titleColor = kReportOrange;
    lineChartView->infoColor = hv::Color::black();
    auto self = hv::sharedFrom(this);
    // The controller plays both roles for the chart, so values, titles and info texts all come
    // from its own vectors.
    lineChartView->setDataSource(self);
    lineChartView->setDelegate(self);
    reportCell->contentView()->addSubview(lineChartView);

    // The order of these calls is the order on screen, as table row n shows rows_[n - 1]. The
    // returned label is kept in a member so that showReport can fill it without searching the
    // rows.
    auto row = [&](const char* caption) {
        auto cell = SalaryDetailCell::captioned(caption);
        rows_.push_back(cell);
        return cell->valueLabel;
    };
    avgSalaryLabel = row("平均薪資");
    realSalaryTotalLabel = row("實發薪資合計");
    avgBonusLabel = row("平均獎金");
    realBounsTotalLabel = row("實發獎金合計");
}

void SalaryReportTableViewController::viewWillAppear(bool animated) {
    hv::TableViewController::viewWillAppear(animated);
    querySalaryReport();
}

void SalaryReportTableViewController::querySalaryReport() {
    ServerRequest::post(kPath)
        .params(hv::Json{{"startYear", startYear}, {"endYear", endYear}, {"startMonth", startMonth}, {"endMonth", endMonth}})
        .loginOnExpiry()
        .send(this, &SalaryReportTableViewController::showReport);
}

void SalaryReportTableViewController::showReport(const hv::Json& answer) {
    auto list = hv::recordsAt<EmpSalaryDetails>(answer, "salaryList");
    avgSalaryLabel->setText(reportAmount(answer, "avgSalary"));
    avgBonusLabel->setText(reportAmount(answer, "avgCash"));
    realSalaryTotalLabel->setText(reportAmount(answer, "salaryCount"));
    realBounsTotalLabel->setText(reportAmount(answer, "cashCount"));
    // The three lists grow by one entry per month in the same pass, so one dot index means the
    // same month in all of them.
    std::vector<double> values;
    std::vector<std::string> titles, texts;
    for (const auto& month : list) {
        // Year "2024" and month "3" give "2024.3"; an absent part is left blank.
        titles.push_back(month.year.value_or("") + "." + month.month.value_or(""));
        // Cut to cents on the decimal text: a float would turn 1234.56 into 1234.55.
        auto pay = NetPayValue::fromText(month.realPaySalary.value_or("")).value_or(NetPayValue{});
        // A month whose pay is absent or unreadable has become a default NetPayValue by now. It
        // still gets a dot, which keeps the lists equally long.
        values.push_back(pay.value());
        texts.push_back(pay.text());
    }
    // An empty reply leaves the chart as it was, so its data stays with it.
    if (!values.empty()) {
        dataSource = std::move(values);
        titleSource = std::move(titles);
        valueTexts = std::move(texts);
    }
    if (!list.empty()) {
        // The chart reads its data from this object, so it is reloaded only after the vectors have
        // been replaced.
        lineChartView->reloadData();
        char title[96];
        // The months come from the answer, not from the range asked for: 2024, 3, 2024 and 5 print
        // as "2024/03 ~ 2024/05" before the caption. Four 32-bit numbers take at most 44
        // characters, the separators 5 and the UTF-8 caption 12 bytes, so 96 is enough.
        std::snprintf(title, sizeof title, "%i/%02i ~ %i/%02i薪資報表", reportInt(answer, "factSYear"),
                      reportInt(answer, "factSMonth"), reportInt(answer, "factEYear"), reportInt(answer, "factEMonth"));
        setTitle(title);
    } else {
        setTitle("暫無薪資信息");
    }
    tableView()->reloadData();
}

std::optional<double> SalaryReportTableViewController::heightForRowAtIndexPath(hv::TableView&, hv::IndexPath path) {
    return path.row == 0 ? kChartHeight : 44.0;
}

hv::TableViewCellPtr SalaryReportTableViewController::cellForRowAtIndexPath(hv::TableView&, hv::IndexPath path) {
    if (path.row == 0) return reportCell;
    // Row 0 has returned already, so the subtraction cannot go below zero. A row past the last
    // caption gives a null cell.
    return path.row - 1 < rows_.size() ? rows_[path.row - 1] : nullptr;
}

std::optional<double> SalaryReportTableViewController::valueOfDot(LineChartView&, long dot) {
    // With three months loaded, dots 0 to 2 have a value and dot 3 gives nullopt.
    if (dot < 0 || std::size_t(dot) >= dataSource.size()) return std::nullopt;
    return dataSource[std::size_t(dot)];
}

std::optional<std::string> SalaryReportTableViewController::titleOfDot(LineChartView&, long dot) {
    if (dot < 0 || std::size_t(dot) >= titleSource.size()) return std::nullopt;
    return titleSource[std::size_t(dot)];
}

// The info text is the stored decimal text, not the double printed again, so it shows the cents
// exactly as NetPayValue wrote them.
std::optional<std::string> SalaryReportTableViewController::infoOfDot(LineChartView&, long dot) {
    if (dot < 0 || std::size_t(dot) >= valueTexts.size()) return std::nullopt;
    return valueTexts[std::size_t(dot)];
}
