#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/TableViewController.h"
#include "platform/ui/TextField.h"
#include "salary/report/SalaryReportRange.h"

class FormTextField;
class PickerSheet;
namespace hv {
class Button;
}

// Choosing the months of a salary report: a start and an end month ("yyyyMM") from
// a year and a month picker, checked against the months that may be reported.
class SalaryReportSearchTableViewController : public hv::TableViewController,
                                              public hv::TextFieldDelegate {
public:
    static constexpr const char* kIdentifier = "salaryReSeaTVC";
    static constexpr const char* kStartHint = "最小年月為201601，最大年月為本月的上一個月";
    static constexpr const char* kEndHint = "最小年月為開始年月，最大年月為本月的上一個月";

    SalaryReportSearchTableViewController();
    ~SalaryReportSearchTableViewController() override;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    std::size_t numberOfRowsInSection(hv::TableView&, std::size_t) override { return 1; }
    std::optional<double> heightForRowAtIndexPath(hv::TableView&, hv::IndexPath) override { return 200; }
    hv::TableViewCellPtr cellForRowAtIndexPath(hv::TableView&, hv::IndexPath) override { return searchCell; }

    bool textFieldShouldBeginEditing(hv::TextField& field) override;
    void textFieldDidBeginEditing(hv::TextField& field) override;
    void textFieldDidEndEditing(hv::TextField& field) override;
    bool shouldChangeCharactersInRange(hv::TextField& field, hv::Range range, const std::string& replacement) override;

    void searchBtnClick();
    // Enables the search button when both texts are six characters and pass the checks.
    void updateSearchButton(const std::string& startText, const std::string& endText);

    std::shared_ptr<FormTextField> startDateTextField, endDateTextField;
    std::shared_ptr<hv::Button> searchBtn;
    std::shared_ptr<hv::TableViewCell> searchCell;
    // The years (with their months) the open picker offers.
    std::vector<YearAndMonthModel> yearAndMonthArray;

private:
    SalaryReportRange::YearMonth today() const;
    void monthChosen(hv::TextField& field, std::size_t yearRow, std::size_t monthRow);

    hv::TextField* editing_ = nullptr;
    std::shared_ptr<PickerSheet> sheet_;
};
