#include "news/contributions/DeptRankCell.h"

#include "news/contributions/RankBadge.h"
#include <cmath>

#include "platform/foundation/Format.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableView.h"
#include "ui/forms/KWFormView.h"
#include "ui/forms/KWFormViewQuickBuilder.h"

namespace {

std::string count(const std::optional<long long>& n) { return n ? std::to_string(*n) : std::string("0"); }

}  // namespace

DeptRankCell::DeptRankCell() : hv::TableViewCell(Style::Default, kIdentifier) {
    double w = hv::Screen::bounds().size.width;
    bgView = std::make_shared<hv::View>(hv::Rect(5, 3, w - 10, 77));
    contentView()->addSubview(bgView);
    rankImg = std::make_shared<hv::ImageView>(hv::Rect(5, 16, 45, 45));
    bgView->addSubview(rankImg);
    rankText = std::make_shared<hv::Label>(hv::Rect(5, 16, 45, 45));
    bgView->addSubview(rankText);
    deptLab = std::make_shared<hv::Label>(hv::Rect(55, 3, w - 70, 21));
    bgView->addSubview(deptLab);
    tabV = std::make_shared<hv::View>(hv::Rect(55, 26, w - 70, 48));
    bgView->addSubview(tabV);
}

std::shared_ptr<DeptRankCell> DeptRankCell::deptRankCellWithTableView(hv::TableView& table) {
    auto cell = std::dynamic_pointer_cast<DeptRankCell>(table.dequeueReusableCellWithIdentifier(kIdentifier));
    if (!cell) cell = std::make_shared<DeptRankCell>();
    cell->bgView->setBackgroundColor(hv::Color::white());
    return cell;
}

void DeptRankCell::loadData(const ContributeRankData* record) {
    if (!record) return;
    RankBadge::show(record->rankNum.value_or(""), *rankImg, *rankText);
    deptLab->setText(hv::format("%@-%@", record->departmentLevelNo.value_or(""), record->topDeptName.value_or("")));
    // A reused card shows only this record's grid.
    while (!tabV->subviews().empty()) tabV->subviews().back()->removeFromSuperview();
    tabV->addSubview(createTableView({*record}));
}

std::shared_ptr<KWFormView> DeptRankCell::createTableView(const std::vector<ContributeRankData>& records) {
    auto builder = KWFormViewQuickBuilder::create();
    builder->addRecord({"投稿量", "采稿量", "采稿率"});
    builder->setBorderColor(hv::Color::black());
    for (const auto& r : records) {
        builder->addRecord({count(r.deptConNum), count(r.accessNum), r.accessRate()});
        builder->setTextColor(hv::Color::lightGray(), hv::Color::white(), 0);
        builder->setBorderColor(hv::Color::lightGray());
    }
    double w = std::floor((hv::Screen::bounds().size.width - rankImg->frame().size.width - 61) / 3);
    auto grid = builder->startCreatWithWidths({w, w - 1, w}, hv::Point(0, 1));
    return grid;
}
