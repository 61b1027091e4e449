#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/TableViewController.h"
#include "ui/chart/LineChartView.h"

class SalaryDetailCell;
namespace hv {
class Label;
}

// The net pay of each month of a range as a line chart, with the averages and totals
// of pay and bonuses. Asks again each time it comes into view.
class SalaryReportTableViewController : public hv::TableViewController,
                                        public LineChartViewDataSource,
                                        public LineChartViewDelegate {
public:
    static constexpr const char* kIdentifier = "salaryReportTVC";
    static constexpr const char* kPath = "hr/wageInfo_querySalaryReport.action";
    static constexpr double kChartHeight = 260;

    SalaryReportTableViewController();
    ~SalaryReportTableViewController() override;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void querySalaryReport();

    std::size_t numberOfRowsInSection(hv::TableView&, std::size_t) override { return 1 + rows_.size(); }
    std::optional<double> heightForRowAtIndexPath(hv::TableView&, hv::IndexPath path) override;
    hv::TableViewCellPtr cellForRowAtIndexPath(hv::TableView&, hv::IndexPath path) override;

    std::optional<long> numberOfLineChartInView(LineChartView&) override { return 1; }
    std::optional<long> numberOfDotInLineChartView(LineChartView&, long) override { return long(dataSource.size()); }
    std::optional<double> valueOfDot(LineChartView&, long dot) override;
    std::optional<std::string> titleOfDot(LineChartView&, long dot) override;
    std::optional<std::string> infoOfDot(LineChartView&, long dot) override;

    int startYear = 0, startMonth = 0, endYear = 0, endMonth = 0;
    std::vector<double> dataSource;
    std::vector<std::string> titleSource;
    // The values as their decimal texts, for the dots' info texts.
    std::vector<std::string> valueTexts;

    std::shared_ptr<LineChartView> lineChartView;
    std::shared_ptr<hv::TableViewCell> reportCell;
    std::shared_ptr<hv::Label> avgSalaryLabel, realSalaryTotalLabel, avgBonusLabel, realBounsTotalLabel;

private:
    void showReport(const hv::Json& answer);
    std::vector<std::shared_ptr<SalaryDetailCell>> rows_;
};
