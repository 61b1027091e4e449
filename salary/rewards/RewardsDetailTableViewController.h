#pragma once
#include <memory>
#include <optional>

#include "platform/ui/TableViewController.h"
#include "salary/rewards/DisciplineReport.h"

namespace hv {
class Label;
}

// One reward or punishment decision in full: who it concerns, the matter, the
// clause it rests on and the result. Its rows grow with the longer texts.
class RewardsDetailTableViewController : public hv::TableViewController {
public:
    static constexpr const char* kIdentifier = "RewardsDetail";

    RewardsDetailTableViewController();
    void setDisReportDetail(DisciplineReportDetail detail) { disReportDetail_ = std::move(detail); }
    const std::optional<DisciplineReportDetail>& disReportDetail() const { return disReportDetail_; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    // A long text's row: its height in the system font 15 at width 220, plus 23, at least 44.
    static double rowHeightFor(const std::string& text);

    std::size_t numberOfSectionsInTableView(hv::TableView&) override { return 2; }
    std::size_t numberOfRowsInSection(hv::TableView&, std::size_t section) override;
    std::string titleForHeaderInSection(hv::TableView&, std::size_t section) override;
    hv::TableViewCellPtr cellForRowAtIndexPath(hv::TableView& table, hv::IndexPath path) override;
    std::optional<double> heightForRowAtIndexPath(hv::TableView&, hv::IndexPath path) override;
    std::optional<double> heightForHeaderInSection(hv::TableView&, std::size_t) override { return 40; }

    std::shared_ptr<hv::Label> empNoLabel, empNameLabel, deptNoLabel, descLabel, typeLabel, clauseDescLabel,
        clauseContentLabel, resultLabel;
    double descHeight = 44, clauseDescHeight = 44, clauseContentHeight = 44;

private:
    std::optional<DisciplineReportDetail> disReportDetail_;
};
