#include "news/contributions/DeptRankView.h"

#include "core/ErrorMessage.h"
#include "core/ServerRequest.h"
#include "news/contributions/DeptRankCell.h"
#include "platform/core/Guarded.h"
#include "platform/net/HttpError.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableViewCell.h"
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
    view->owner_ = std::move(owner);
    double w = frame.size.width;
    view->leftBtn = barButton(*view, hv::Rect(10, 5, 30, 30), "<");
    view->topLab = std::make_shared<hv::Label>(hv::Rect(50, 5, w - 170, 30));
    view->topLab->setTextAlignment(hv::TextAlignment::Center);
    view->addSubview(view->topLab);
    view->rightBtn = barButton(*view, hv::Rect(w - 110, 5, 30, 30), ">");
    view->chgBtn = barButton(*view, hv::Rect(w - 70, 5, 60, 30), "年度");
    DeptRankView* v = view.get();
    view->leftBtn->addTarget(hv::ControlEvent::TouchUpInside, hv::guarded(v, [v](hv::Control&) { v->forward(); }));
    view->rightBtn->addTarget(hv::ControlEvent::TouchUpInside, hv::guarded(v, [v](hv::Control&) { v->backwards(); }));
    view->tabView = std::make_shared<hv::TableView>(hv::Rect(0, 40, w, frame.size.height - 40));
    view->tabView->setDataSource(std::weak_ptr<hv::TableViewDataSource>(view));
    view->tabView->setDelegate(std::weak_ptr<hv::TableViewDelegate>(view));
    view->addSubview(view->tabView);
    view->topLab->setText(ContributePeriod::currentMonth().label());
    view->rightBtn->setEnabled(false);
    return view;
}

std::optional<ContributePeriod> DeptRankView::shownPeriod() const { return ContributePeriod::parse(topLab->text()); }

void DeptRankView::show(const ContributePeriod& period) {
    ContributePeriod now = ContributePeriod::currentMonth();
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
    unsigned long long serial = latest_ + 1;
    auto ask = ServerRequest::post(period.path())
                   .params(hv::Json{{"keyword", period.keyword()}})
                   .needsNetwork()
                   .send(this,
                         [this, serial](const hv::Json& answer) {
                             if (serial != latest_) return;
                             const hv::Json* list = hv::jsonFind(answer, "contributeUserInfoList");
                             datas = list ? hv::recordsFromJson<ContributeRankData>(*list)
                                          : std::vector<ContributeRankData>{};
                             tabView->reloadData();
                         })
                   .orElse([this, serial](const hv::HttpError& error) {
                       if (serial != latest_) return;
                       showNoRows();
                       auto host = owner_.lock();
                       ErrorMessage::showError(error, true, host.get());
                   });
    if (ask.sent()) {
        latest_ = serial;
        askedKeyword_ = period.keyword();
        return;
    }
    // Offline, with the label now on another period than the one last asked for: the
    // rows shown, and any answer still under way, belong to that other period.
    if (period.keyword() != askedKeyword_) {
        ++latest_;
        showNoRows();
    }
}

void DeptRankView::showNoRows() {
    datas.clear();
    tabView->reloadData();
}

hv::TableViewCellPtr DeptRankView::cellForRowAtIndexPath(hv::TableView& table, hv::IndexPath path) {
    if (datas.empty()) {
        auto cell = table.dequeueReusableCellWithIdentifier("noDataCell");
        if (!cell) cell = std::make_shared<hv::TableViewCell>(hv::TableViewCell::Style::Default, "noDataCell");
        cell->textLabel()->setText("暫無數據");
        cell->textLabel()->setTextAlignment(hv::TextAlignment::Center);
        return cell;
    }
    auto cell = DeptRankCell::deptRankCellWithTableView(table);
    ContributeRankData& record = datas.at(path.row);
    record.rankNum = std::to_string(path.row + 1);  // numbered from the top, whatever the server sent
    cell->loadData(&record);
    return cell;
}
