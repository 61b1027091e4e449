#pragma once
#include <memory>

#include "platform/ui/TableViewController.h"

// The kinds of personal data a new change application may be for, in a fixed order;
// the mobile-number row is refused while a mobile-number application is pending.
class PersonalEditTypeTableViewController : public hv::TableViewController {
public:
    static constexpr const char* kIdentifier = "personalEditType";
    static constexpr double kRowHeight = 76;

    PersonalEditTypeTableViewController();

    void setIsMobileApply(bool pending) { isMobileApply_ = pending; }
    bool isMobileApply() const { return isMobileApply_; }

    void viewDidLoad() override;
    std::size_t numberOfRowsInSection(hv::TableView&, std::size_t) override;
    hv::TableViewCellPtr cellForRowAtIndexPath(hv::TableView& table, hv::IndexPath path) override;
    std::optional<double> heightForRowAtIndexPath(hv::TableView&, hv::IndexPath) override { return kRowHeight; }
    void didSelectRowAtIndexPath(hv::TableView& table, hv::IndexPath path) override;

private:
    bool isMobileApply_ = false;
    // The form last opened, kept while the menu lives.
    std::shared_ptr<hv::ViewController> lastForm_;
};
