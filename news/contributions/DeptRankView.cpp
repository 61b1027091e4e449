/*
 * Builds the period bar and the card list of a ranking and steps them from period to period. An
 * arrow parses the period back out of the label, moves it by one, and hands it to show(), which
 * sets the arrows and the label and then starts the request. queryDeptRank() stores the period
 * before it refreshes, because the list's path and keyword callbacks read it from there. The
 * factory puts the current month in the label but sends no request, so the first load is up to the
 * caller.
 */
#include "news/contributions/DeptRankView.h"

#include "news/contributions/DeptRankCell.h"
#include "platform/core/Guarded.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/ViewController.h"

namespace {

std::shared_ptr<hv::Button> barButton(hv::View& parent, hv::Rect frame, const char* title) {
    auto b = hv::Button::buttonWithType(hv::Button::Type::System);
    b->setFrame(frame);
    b->setTitle(std::string(title));
    parent.addSubview(b);
    return b;
}

}  // namespace

std::shared_ptr<DeptRankView> DeptRankView::deptRankViewWithFrame(hv::Rect frame,
                                                                  std::weak_ptr<hv::ViewController> owner) {
    auto view = std::make_shared<DeptRankView>(frame);
    double w = frame.size.width;
    view->leftBtn = barButton(*view, hv::Rect(10, 5, 30, 30), "<");
    view->topLab = std::make_shared<hv::Label>(hv::Rect(50, 5, w - 170, 30));
    view->topLab->setTextAlignment(hv::TextAlignment::Center);
    view->addSubview(view->topLab);
    view->rightBtn = barButton(*view, hv::Rect(w - 110, 5, 30, 30), ">");
    view->chgBtn = barButton(*view, hv::Rect(w - 70, 5, 60, 30), "年度");
    // The handlers capture a raw pointer: a shared_ptr held by a button that the view itself owns
    // would form a cycle and keep the view alive.
    DeptRankView* v = view.get();
    view->leftBtn->addTarget(hv::ControlEvent::TouchUpInside, hv::guarded(v, [v](hv::Control&) { v->forward(); }));
    view->rightBtn->addTarget(hv::ControlEvent::TouchUpInside, hv::guarded(v, [v](hv::Control&) { v->backwards(); }));
    view->tabView = std::make_shared<hv::TableView>(hv::Rect(0, 40, w, frame.size.height - 40));
    view->tabView->setAllowsSelection(false);  // a ranking to read: a tap opens nothing
    view->addSubview(view->tabView);
    view->list_ = RecordList<ContributeRankData>::whole(
        ListModel::Host{view->tabView, std::move(owner), {}, {}},
        {.rowsKey = "contributeUserInfoList", .emptyText = "暫無數據", .emptyRow = ListModel::EmptyRow::Centered,
         .emptyRowHeight = 83, .coversOffline = false, .offlineMessage = true, .dropsOtherRows = true});
    // Path and keyword are callbacks, not fixed options, because both change with the period in
    // asked_.
    view->list_->path = [v] { return v->asked_.path(); };
    view->list_->params = [v] { return hv::Json{{"keyword", v->asked_.keyword()}}; };
    // Numbered from the top, whatever the server sent.
    view->list_->arrived = [](std::vector<ContributeRankData>& records, bool) {
        for (std::size_t i = 0; i < records.size(); ++i) records[i].rankNum = std::to_string(i + 1);
    };
    view->list_->cell = [](hv::TableView& table, ContributeRankData& record) -> hv::TableViewCellPtr {
        auto cell = DeptRankCell::deptRankCellWithTableView(table);
        cell->loadData(&record);
        return cell;
    };
    // Same height as DeptRankCell::kHeight and emptyRowHeight above; change the three together.
    view->list_->height = [](const ContributeRankData&) { return 83.0; };
    view->topLab->setText(ContributePeriod::currentMonth().label());
    // The label starts at the current month, so there is no later period to step to.
    view->rightBtn->setEnabled(false);
    return view;
}

// Depends on parse() reading back what label() wrote. If the text does not parse, the result is
// empty and both arrows do nothing.
std::optional<ContributePeriod> DeptRankView::shownPeriod() const { return ContributePeriod::parse(topLab->text()); }

void DeptRankView::show(const ContributePeriod& period) {
    ContributePeriod now = ContributePeriod::currentMonth();
    // A year has to be compared with a year, so the month of the current period is cleared before
    // the arrows are decided.
    if (period.isYear()) now.month = 0;
    leftBtn->setEnabled(period.hasPrevious(now));
    rightBtn->setEnabled(period.hasNext(now));
    topLab->setText(period.label());
    queryDeptRank(period);
}

void DeptRankView::forward() {
    if (auto shown = shownPeriod()) show(shown->previous());
}

void DeptRankView::backwards() {
    if (auto shown = shownPeriod()) show(shown->next());
}

void DeptRankView::queryDeptRank(const ContributePeriod& period) {
    asked_ = period;
    list_->refresh();
}
