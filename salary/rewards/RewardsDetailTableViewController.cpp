/*
 * Shows one decision as a fixed table of two sections, employee and decision, whose rows are
 * described by two constant arrays. The constructor makes a label for every row, viewWillAppear
 * fills the labels and measures the long texts, and the reload then places each label in a fresh
 * cell. The decision has to be set before the screen appears; without one its fields stay blank.
 */
#include "salary/rewards/RewardsDetailTableViewController.h"

#include <algorithm>

#include "core/records/User.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TextMetrics.h"

namespace {

// A row names its label by a pointer to member, so the arrays can be constants shared by all
// instances, and this->*row.value reaches the label of the instance at hand.
struct RewardsDetailRow {
    const char* caption;
    std::shared_ptr<hv::Label> RewardsDetailTableViewController::*value;
};

const RewardsDetailRow kEmployeeRows[] = {{"工號", &RewardsDetailTableViewController::empNoLabel},
                                          {"姓名", &RewardsDetailTableViewController::empNameLabel},
                                          {"部門", &RewardsDetailTableViewController::deptNoLabel}};
// The matter in row 0, the clause reference in row 2 and its wording in row 3.
const RewardsDetailRow kDecisionRows[] = {{"事由", &RewardsDetailTableViewController::descLabel},
                                          {"條款類別", &RewardsDetailTableViewController::typeLabel},
                                          {"條款", &RewardsDetailTableViewController::clauseDescLabel},
                                          {"條款內容", &RewardsDetailTableViewController::clauseContentLabel},
                                          {"處理結果", &RewardsDetailTableViewController::resultLabel}};

// Used both to measure a text and to size its label. If the two differed, the text would wrap at
// other places than measured and no longer fit its row.
constexpr double kRewardsValueWidth = 220;

}  // namespace

RewardsDetailTableViewController::RewardsDetailTableViewController()
    : hv::TableViewController(hv::TableView::Style::Grouped) {
    setHidesBottomBarWhenPushed(true);
    setTitle("獎懲詳情");
    for (const auto& row : kEmployeeRows) this->*row.value = std::make_shared<hv::Label>();
    // These texts may run over several lines, so the line limit is lifted with 0. The font must
    // stay the one rowHeightFor measures with.
    for (const auto& row : kDecisionRows) {
        auto label = std::make_shared<hv::Label>();
        label->setNumberOfLines(0);
        label->setFont(hv::Font::systemFontOfSize(15));
        this->*row.value = label;
    }
}

void RewardsDetailTableViewController::viewDidLoad() { tableView()->setAllowsSelection(false); }

double RewardsDetailTableViewController::rowHeightFor(const std::string& text) {
    // The 23 is the 12 above the label plus 11 below it. A text 54 high gives a row of 77; one 18
    // high would give 41 and is raised to 44.
    const double height = hv::TextMetrics::sizeOfText(text, hv::Font::systemFontOfSize(15), kRewardsValueWidth).height;
    return std::max(44.0, height + 23);
}

void RewardsDetailTableViewController::viewWillAppear(bool animated) {
    hv::TableViewController::viewWillAppear(animated);
    // The employee number is taken from the decision, but name and department from the stored
    // user. When either source is absent, an empty record stands in for it.
    const DisciplineReportDetail detail = disReportDetail_.value_or(DisciplineReportDetail{});
    const User user = User::stored().value_or(User{});
    empNoLabel->setText(detail.empNo);
    empNameLabel->setText(user.userName);
    deptNoLabel->setText(user.deptNo);
    descLabel->setText(detail.proDesc);
    typeLabel->setText(detail.termTypeDesc);
    clauseDescLabel->setText(detail.termOrder);
    clauseContentLabel->setText(detail.termContent);
    resultLabel->setText(detail.dealResultDesc);
    // The heights must be ready before reloadData, since both the row heights and the label frames
    // are taken from them.
    descHeight = rowHeightFor(detail.proDesc);
    clauseDescHeight = rowHeightFor(detail.termOrder);
    clauseContentHeight = rowHeightFor(detail.termContent);
    tableView()->reloadData();
}

std::size_t RewardsDetailTableViewController::numberOfRowsInSection(hv::TableView&, std::size_t section) {
    return section == 0 ? std::size(kEmployeeRows) : std::size(kDecisionRows);
}

std::string RewardsDetailTableViewController::titleForHeaderInSection(hv::TableView&, std::size_t section) {
    return section == 0 ? "員工信息" : "獎懲內容";
}

hv::TableViewCellPtr RewardsDetailTableViewController::cellForRowAtIndexPath(hv::TableView&, hv::IndexPath path) {
    const RewardsDetailRow& row = path.section == 0 ? kEmployeeRows[path.row] : kDecisionRows[path.row];
    // Static rows: each row is made once per fill and holds its label.
    auto cell = std::make_shared<hv::TableViewCell>(hv::TableViewCell::Style::Default, "");
    auto caption = std::make_shared<hv::Label>(hv::Rect(15, 12, 75, 20));
    caption->setText(row.caption);
    caption->setTextColor(hv::Color::gray());
    auto& value = this->*row.value;
    // The row's own height is asked for, so label and row agree: a row of 44 leaves the label 21,
    // a row of 77 leaves it 54.
    const double height = heightForRowAtIndexPath(*tableView(), path).value_or(44);
    value->setFrame(hv::Rect(95, 12, kRewardsValueWidth, height - 23));
    cell->contentView()->addSubview(caption);
    // The label is a member and outlives its cells. After a reload it may still sit in an earlier
    // cell, so it is taken out before it joins the new one.
    value->removeFromSuperview();
    cell->contentView()->addSubview(value);
    return cell;
}

// The row numbers are positions in kDecisionRows. Moving an entry there means changing them here
// too, or a long text gets the height of another row.
std::optional<double> RewardsDetailTableViewController::heightForRowAtIndexPath(hv::TableView&, hv::IndexPath path) {
    if (path.section != 1) return 44;
    if (path.row == 0) return descHeight;
    if (path.row == 2) return clauseDescHeight;
    if (path.row == 3) return clauseContentHeight;
    return 44;
}
