#pragma once
#include <memory>
#include <string>
#include <vector>

#include "news/contributions/ContributeRankData.h"
#include "platform/ui/ViewController.h"

class TextGridView;
namespace hv {
class Label;
class View;
}  // namespace hv

// The single-page monthly counts: the month's theme heading and the grid of the
// product divisions' contributions for the month the table heading names.
class ContributionCountsViewController : public hv::ViewController {
public:
    static constexpr const char* kStoryboard = "Service";
    static constexpr const char* kIdentifier = "ContributeVC";
    static constexpr const char* kPath = "hr/Contribute_queryContributeNumByMonth.action";

    std::shared_ptr<hv::Label> themeLab, tableLab;
    std::shared_ptr<hv::View> tableV;
    int curYear = 0;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    // Today's month; keeps the year in `curYear`.
    int currentMonth();
    void mineContribute();
    void queryDeptContributeNum();
    void createTableView(const std::vector<ContributeRankData>& records);
    // The month the table names: the one before the current one ("yyyy-MM").
    std::string tableMonth();

    static const std::vector<std::string>& titles();
};
