#pragma once
#include <memory>

#include "forms/lists/ApplicationListViewController.h"
#include "forms/model/CardExceptApplication.h"

// The employee's punch-card exceptions with the applications made for them
// ("cardExceptTableViewCon" of the "Service" storyboard). One form screen, made at
// set-up, serves every tap, on exceptions with or without an application; an empty
// list is an empty table, and a deletion re-reads the list.
class CardExceptTableViewController : public ApplicationListViewController<CardExceptApplication> {
public:
    static constexpr const char* kStoryboard = "Service";
    static constexpr const char* kIdentifier = "cardExceptTableViewCon";
    static constexpr const char* kFormIdentifier = "ExceptApplyTVCon";

    void viewDidLoad() override;

    std::size_t numberOfRowsInSection(hv::TableView&, std::size_t) override { return records_.size(); }
    hv::TableViewCellPtr cellForRowAtIndexPath(hv::TableView& table, hv::IndexPath path) override;
    std::optional<double> heightForRowAtIndexPath(hv::TableView&, hv::IndexPath path) override;
    void didSelectRowAtIndexPath(hv::TableView& table, hv::IndexPath path) override;

    const std::shared_ptr<hv::ViewController>& exceptApplyTVCon() const { return exceptApplyTVCon_; }

protected:
    PagedList::Options pagingOptions() const override;
    Deletion deletion() const override;
    std::optional<long long> idOf(const CardExceptApplication& record) const override { return record.cardExceptApplyBId; }
    bool canDelete(const CardExceptApplication& record) const override;

private:
    std::shared_ptr<hv::ViewController> exceptApplyTVCon_;
};
