/*
 * Shows one month's contribution counts as a grid built afresh from the server's answer. Loading
 * the view lays out two headings and an empty container, and each appearance then asks for the
 * previous month's counts and fills that container. The period helpers share `curYear`, which is
 * only current after currentMonth() has run. A failed query shows an error and leaves the grid as
 * it was.
 */
#include "news/contributions/ContributionCountsViewController.h"

#include <cmath>

#include "core/MixUtil.h"
#include "core/Navigator.h"
#include "core/ServerRequest.h"
#include "news/contributions/ContributePeriod.h"
#include "news/contributions/ContributeFormViewController.h"
#include "news/contributions/IWantToContributeForPhotosViewController.h"
#include "platform/core/Guarded.h"
#include "platform/core/Log.h"
#include "platform/foundation/Format.h"
#include "platform/net/HttpError.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Screen.h"
#include "ui/forms/TextGridView.h"
#include "ui/forms/TextGridBuilder.h"

const std::vector<std::string>& ContributionCountsViewController::titles() {
    static const std::vector<std::string> t{"排行", "產品處", "投稿量", "采稿量", "采稿率"};
    return t;
}

int ContributionCountsViewController::currentMonth() {
    // Month and year are taken from one reading, so the pair stays consistent even at a turn of
    // the month.
    ContributePeriod now = ContributePeriod::currentMonth();
    curYear = now.year;
    return now.month;
}

std::string ContributionCountsViewController::tableMonth() {
    // Must come first: the call also refreshes `curYear`, which the next line reads and which is 0
    // until then.
    int month = currentMonth();
    ContributePeriod shown = ContributePeriod{curYear, month}.previous();
    return shown.keyword();
}

void ContributionCountsViewController::viewDidLoad() {
    double w = hv::Screen::bounds().size.width;
    view()->setBackgroundColor(hv::Color::white());
    int month = currentMonth();
    // The heading shows no year, so wrapping the number is enough: January gives 12, March gives
    // 2.
    int previous = month == 1 ? 12 : month - 1;
    themeLab = std::make_shared<hv::Label>(hv::Rect(8, 8, w - 16, 30));
    themeLab->setText(hv::format("%li月主題", month));
    tableLab = std::make_shared<hv::Label>(hv::Rect(8, 46, w - 16, 30));
    tableLab->setText(hv::format("%li月份記者站采稿量一覽表", previous));
    tableV = std::make_shared<hv::View>(hv::Rect(0, 84, w, 400));
    view()->addSubview(themeLab);
    view()->addSubview(tableLab);
    view()->addSubview(tableV);
    navigationItem().setRightBarButtonItem(
        hv::BarButtonItem::withTitle("我的投稿", hv::BarButtonItem::Style::Plain,
                                     hv::guarded(this, [this](hv::BarButtonItem&) { mineContribute(); })));
    setTitle("文宣投稿");
}

void ContributionCountsViewController::viewWillAppear(bool) { queryDeptContributeNum(); }

void ContributionCountsViewController::mineContribute() {
    Navigator::push<ContributeFormViewController>(*this, kStoryboard, IWantToContributeForPhotosViewController::kIdentifier);
}

void ContributionCountsViewController::queryDeptContributeNum() {
    // The table names the month before this one, so that is the month asked for.
    ServerRequest::post(kPath)
        .params(hv::Json{{"monthStr", tableMonth()}})
        .busy("數據查詢中...")
        .send(this,
              [this](const hv::Json& answer) {
                  // An answer without the list counts as no records, which leaves a grid with just
                  // the title row.
                  const hv::Json* list = hv::jsonFind(answer, "contributeUserInfoList");
                  createTableView(list ? hv::recordsFromJson<ContributeRankData>(*list)
                                       : std::vector<ContributeRankData>{});
              })
        .orElse([](const hv::HttpError&) { MixUtil::showError("查詢數據失敗"); });
}

void ContributionCountsViewController::createTableView(const std::vector<ContributeRankData>& records) {
    // Colour pairs repeat every three records: records 0, 3 and 6 take the first pair, 1 and 4 the
    // second.
    static const hv::Color kColors[3][2] = {{hv::Color::lightGray(), hv::Color::white()},
                                            {hv::Color::gray(), hv::Color::lightGray()},
                                            {hv::Color::white(), hv::Color::gray()}};
    auto builder = TextGridBuilder::create();
    builder->addRecord(titles());
    builder->setBorderColor(hv::Color::black());
    for (std::size_t i = 0; i < records.size(); ++i) {
        const auto& r = records[i];
        // The rank is the record's place in the answer, counted from 1, so the server's order
        // decides it. Unset counts show as 0.
        builder->addRecord({hv::format("%li", long(i + 1)), r.departmentLevelNo.value_or(""),
                            std::to_string(r.deptConNum.value_or(0)), std::to_string(r.accessNum.value_or(0)),
                            r.accessRate()});
        builder->setTextColor(kColors[i % 3][0], kColors[i % 3][1], long(i));
    }
    double w = hv::Screen::bounds().size.width;
    // Five columns share six units, the second taking two. The last takes what rounding leaves: at
    // width 375, b is 62 and the widths are 62, 124, 62, 62 and 65, which add up to 375.
    double b = std::floor(w / 6);
    // Each showing replaces the grid of the last one.
    while (!tableV->subviews().empty()) tableV->subviews().back()->removeFromSuperview();
    tableV->addSubview(builder->startCreatWithWidths({b, 2 * b, b, b, w - 5 * b}, hv::Point{0, 0}));
}
