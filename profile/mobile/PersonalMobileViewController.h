#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/records/Employee.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"
#include "platform/ui/ViewController.h"
#include "profile/lists/PersonalFormEntry.h"
#include "profile/model/PersonalInfoApply.h"

namespace hv {
class Button;
}
class MobileCell;

// The entry of a mobile-number change: which number receives the code (the current
// one, or a new one typed here). A stored application only shows its numbers.
class PersonalMobileViewController : public hv::ViewController,
                                     public PersonalFormEntry,
                                     public hv::TableViewDataSource,
                                     public hv::TableViewDelegate,
                                     public hv::TextFieldDelegate {
public:
    static constexpr const char* kIdentifier = "personalMobileVC";
    static constexpr const char* kRecordPath = "hr/personalApply_queryPersonalInfo.action";
    static constexpr const char* kApplicationsPath = "hr/personalApply_queryPersonalApplys.action";

    void setOnePersonalInfo(const PersonalInfoApply& apply) override { onePersonalInfo = apply; }
    void setHasTap(bool) override {}

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    void nextBtnClick();
    void isPhoneNo(hv::TextField& field);

    std::optional<PersonalInfoApply> onePersonalInfo;
    std::shared_ptr<hv::TableView> tv1, tv2;
    std::shared_ptr<hv::Button> nextBtn;
    std::shared_ptr<MobileCell> countryCell, numberCell;
    std::shared_ptr<hv::ViewController> changeMobiledVC;
    std::optional<Employee> empInfo;
    std::vector<PersonalInfoApply> allMobileInfo;

    // TableViewDataSource / TableViewDelegate
    std::size_t numberOfRowsInSection(hv::TableView&, std::size_t) override { return 2; }
    hv::TableViewCellPtr cellForRowAtIndexPath(hv::TableView& table, hv::IndexPath path) override;
    std::optional<double> heightForRowAtIndexPath(hv::TableView& table, hv::IndexPath) override;
    void didSelectRowAtIndexPath(hv::TableView& table, hv::IndexPath path) override;
    // TextFieldDelegate
    bool textFieldShouldBeginEditing(hv::TextField& field) override;
    void textFieldDidEndEditing(hv::TextField& field) override;
    bool textFieldShouldReturn(hv::TextField& field) override;

private:
    bool exists() const;
    // The choice table again: back to the current number, or shown only for a stored one.
    void reloadChoice();
    std::string currentNumber() const;
    void recordArrived(const hv::Json& answer);
    void applicationsArrived(const hv::Json& answer);

    bool isTrue_ = false;
    bool numberTyped_ = false;  // a number was accepted at least once
};
