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

    const std::shared_ptr<hv::ViewController>& exceptApplyTVCon() const { return exceptApplyTVCon_; }

protected:
    ListModel::Options listOptions() const override;
    Deletion deletion() const override;
    std::optional<long long> idOf(const CardExceptApplication& record) const override { return record.cardExceptApplyBId; }
    bool canDelete(const CardExceptApplication& record) const override;

private:
    void openForm(const CardExceptApplication& record);

    std::shared_ptr<hv::ViewController> exceptApplyTVCon_;
};
