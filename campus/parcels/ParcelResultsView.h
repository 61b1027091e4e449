#pragma once
#include <functional>
#include <memory>

#include "campus/parcels/Parcel.h"
#include "platform/ui/View.h"
#include "ui/lists/RecordList.h"

namespace hv {
class TableView;
class ViewController;
}  // namespace hv

// The found parcels of the parcel search, ten a page, with a pull-down and a load-more
// footer that asks while fewer than the server's total are loaded. Its screen says
// what the pages are asked with (`list().params`) and what a tapped parcel opens.
class ParcelResultsView : public hv::View {
public:
    static constexpr const char* kPath = "au/employeeSearch_queryExpressInfo.action";

    // `owner`: the screen failures are shown for.
    static std::shared_ptr<ParcelResultsView> make(hv::Rect frame, std::weak_ptr<hv::ViewController> owner);
    explicit ParcelResultsView(hv::Rect frame) : hv::View(frame) {}

    // Page 1 of the current search, replacing the rows.
    void beginToRefresh();
    // A tap on a found parcel.
    std::function<void(const Parcel&)> selected;

    const std::shared_ptr<hv::TableView>& homeTableView() const { return homeTableView_; }
    RecordList<Parcel>& list() { return *list_; }
    const std::vector<Parcel>& tableInfoArray() const { return list_->rows(); }

private:
    std::shared_ptr<hv::TableView> homeTableView_;
    std::shared_ptr<RecordList<Parcel>> list_;
};
