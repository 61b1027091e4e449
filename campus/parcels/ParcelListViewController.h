#pragma once
#include <memory>
#include <string>

#include "campus/parcels/Parcel.h"
#include "platform/ui/TableViewController.h"
#include "ui/lists/RecordList.h"

class ParcelDetailViewController;
namespace hv {
struct HttpError;
}

// The employee's parcels at the campus parcel room, ten a page in the server's order,
// reloaded from page 1 each time the screen comes into view. A parcel opens its
// detail; the bar's search button opens the parcel search. A parcel message hands
// over its parcel ("msgId"), whose detail opens once, as soon as the list shows.
class ParcelListViewController : public hv::TableViewController {
public:
    static constexpr const char* kStoryboard = "Service";
    static constexpr const char* kIdentifier = "express";
    static constexpr const char* kListPath = "au/employeeSearch_queryExpressInfoForInit.action";
    static constexpr const char* kOnePath = "au/employeeSearch_queryExpressDetail.action";
    static constexpr const char* kEmptyText = "無數據顯示！";

    ParcelListViewController();
    ~ParcelListViewController() override;

    void setMsgId(std::string msgId) { msgId_ = std::move(msgId); }
    const std::string& msgId() const { return msgId_; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;

    void search();

    std::optional<double> heightForHeaderInSection(hv::TableView&, std::size_t) override { return 20; }
    std::optional<double> heightForFooterInSection(hv::TableView&, std::size_t) override { return 0.1; }

    const std::vector<Parcel>& results() const { return list_->rows(); }
    PagedList& paging() { return list_->paging(); }

private:
    void openDetail(const Parcel& parcel);
    void parcelArrived(const hv::Json& answer);
    void parcelFailed(const hv::HttpError& error);

    std::string msgId_;
    std::shared_ptr<RecordList<Parcel>> list_;
    std::shared_ptr<ParcelDetailViewController> detailsCon_;
};
