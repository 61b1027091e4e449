#pragma once
#include <memory>
#include <vector>

#include "news/contributions/ContributeRankData.h"
#include "platform/ui/View.h"
#include "ui/lists/RecordList.h"

namespace hv {
class TableView;
class ViewController;
}  // namespace hv

// The employee ranking, ten at a time with pull-to-refresh and load-more.
class UserRankView : public hv::View {
public:
    static constexpr const char* kPath = "hr/Contribute_queryEmpContributeNum.action";

    // `owner` is the screen that shows the view (failures are reported for it).
    static std::shared_ptr<UserRankView> userRankViewWithFrame(hv::Rect frame, std::weak_ptr<hv::ViewController> owner);
    explicit UserRankView(hv::Rect frame) : hv::View(frame) {}
    const char* kind() const override { return "UserRankView"; }

    // From page 1 again.
    void loadData();
    void headerRefreshing();

    std::shared_ptr<hv::TableView> tabView;
    const std::vector<ContributeRankData>& datas() const { return list_->rows(); }
    PagedList& paging() { return list_->paging(); }

private:
    std::shared_ptr<RecordList<ContributeRankData>> list_;
};
