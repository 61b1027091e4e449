/*
 * Fills a reusable ranking card for one division: the base class handles the rank, while this code
 * sets the name line and puts a small grid of counts below it. The views are made once in the
 * constructor, and loadData replaces their content for each record.
 */
#include "news/contributions/DeptRankCell.h"

#include <cmath>

#include "platform/foundation/Format.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableView.h"
#include "ui/forms/TextGridView.h"
#include "ui/forms/TextGridBuilder.h"

namespace {

std::string count(const std::optional<long long>& n) { return n ? std::to_string(*n) : std::string("0"); }

}  // namespace

DeptRankCell::DeptRankCell()
    : RankCell(kIdentifier, hv::Rect(5, 3, hv::Screen::bounds().size.width - 10, 77), hv::Rect(5, 16, 45, 45)) {
    double w = hv::Screen::bounds().size.width;
    deptLab = std::make_shared<hv::Label>(hv::Rect(55, 3, w - 70, 21));
    bgView->addSubview(deptLab);
    tabV = std::make_shared<hv::View>(hv::Rect(55, 26, w - 70, 48));
    bgView->addSubview(tabV);
}

std::shared_ptr<DeptRankCell> DeptRankCell::deptRankCellWithTableView(hv::TableView& table) {
    return dequeue<DeptRankCell>(table);
}

void DeptRankCell::loadData(const ContributeRankData* record) {
    // Without a record the card keeps what it showed before.
    if (!record) return;
    showRank(*record);
    deptLab->setText(hv::format("%@-%@", record->departmentLevelNo.value_or(""), record->topDeptName.value_or("")));
    // A reused card shows only this record's grid.
    while (!tabV->subviews().empty()) tabV->subviews().back()->removeFromSuperview();
    tabV->addSubview(createTableView({*record}));
}

std::shared_ptr<TextGridView> DeptRankCell::createTableView(const std::vector<ContributeRankData>& records) {
    auto builder = TextGridBuilder::create();
    builder->addRecord({"投稿量", "采稿量", "采稿率"});
    builder->setBorderColor(hv::Color::black());
    for (const auto& r : records) {
        builder->addRecord({count(r.deptConNum), count(r.accessNum), r.accessRate()});
        // The row index is fixed at 0, which fits the single record loadData passes.
        builder->setTextColor(hv::Color::lightGray(), hv::Color::white(), 0);
        builder->setBorderColor(hv::Color::lightGray());
    }
    // On a screen 390 wide with a 45-wide rank image, (390 - 45 - 61) / 3 rounds down to 94,
    // giving columns of 94, 93 and 94.
    double w = std::floor((hv::Screen::bounds().size.width - rankImg->frame().size.width - 61) / 3);
    auto grid = builder->startCreatWithWidths({w, w - 1, w}, hv::Point{0, 1});
    return grid;
}
