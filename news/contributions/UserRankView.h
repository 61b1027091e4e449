#pragma once
#include <memory>
#include <optional>
#include <vector>

#include "news/contributions/ContributeRankData.h"
#include "platform/ui/TableView.h"
#include "platform/ui/View.h"

class PagedList;
namespace hv {
class ViewController;
}

// The employee ranking, ten at a time with pull-to-refresh and load-more.
class UserRankView : public hv::View, public hv::TableViewDataSource, public hv::TableViewDelegate {
public:
    static constexpr const char* kPath = "hr/Contribute_queryEmpContributeNum.action";

    // `owner` is the screen that shows the view (failures are reported for it).
    static std::shared_ptr<UserRankView> userRankViewWithFrame(hv::Rect frame, std::weak_ptr<hv::ViewController> owner);
    explicit UserRankView(hv::Rect frame) : hv::View(frame) {}
    const char* kind() const override { return "UserRankView"; }

    // From page 1 again.
    void loadData();
    void headerRereshing();

    std::shared_ptr<hv::TableView> tabView;
    std::optional<std::vector<ContributeRankData>> datas;
    PagedList& paging() { return *paged_; }

    std::size_t numberOfRowsInSection(hv::TableView&, std::size_t) override { return datas ? datas->size() : 0; }
    hv::TableViewCellPtr cellForRowAtIndexPath(hv::TableView& table, hv::IndexPath path) override;
    std::optional<double> heightForRowAtIndexPath(hv::TableView&, hv::IndexPath) override;

private:
    std::shared_ptr<PagedList> paged_;
};
