/*
 * Puts two month fields and a search button into a single table row and lets the button work only
 * while both texts form a permitted range. Starting to edit a field loads its years and months
 * into the one picker sheet, and a choice returns through monthChosen as a "yyyyMM" text. Typing
 * and leaving a field both end in updateSearchButton, which leaves the judgement to
 * SalaryReportRange. A search parses the two texts and hands four integers to the report screen.
 */
#include "salary/report/SalaryReportSearchTableViewController.h"

#include "core/CampusCalendar.h"
#include "core/MixUtil.h"
#include "core/Navigator.h"
#include "platform/core/Guarded.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "salary/report/SalaryReportTableViewController.h"
#include "ui/bars/BackBarButton.h"
#include "ui/fields/FormTextField.h"
#include "ui/pickers/PickerSheet.h"

SalaryReportSearchTableViewController::SalaryReportSearchTableViewController() {
    setHidesBottomBarWhenPushed(true);
    setTitle("薪資報表");
}

SalaryReportSearchTableViewController::~SalaryReportSearchTableViewController() = default;

// Nothing is stored here: the default range, the picker lists and the button check each ask again.
// The day is dropped because the ranges work in whole months.
SalaryReportRange::YearMonth SalaryReportSearchTableViewController::today() const {
    auto parts = CampusCalendar::today();
    return {parts.year, parts.month};
}

void SalaryReportSearchTableViewController::viewDidLoad() {
    const double width = hv::Screen::mainSize().width;
    auto self = hv::sharedFrom(this);
    searchCell = std::make_shared<hv::TableViewCell>(hv::TableViewCell::Style::Default, "searchCell");
    searchCell->setSelectionStyle(hv::TableViewCell::SelectionStyle::None);
    auto makeField = [&](const char* caption, double y) {
        auto field = std::make_shared<FormTextField>(hv::Rect(15, y, width - 30, 44));
        field->setLeftText(caption);
        field->setRightImgName("");
        field->setKeyboardType(hv::KeyboardType::NumberPad);
        field->setDelegate(self);
        searchCell->contentView()->addSubview(field);
        return field;
    };
    startDateTextField = makeField("開始年月", 10);
    endDateTextField = makeField("結束年月", 74);
    searchBtn = hv::Button::buttonWithType(hv::Button::Type::Custom);
    searchBtn->setFrame(hv::Rect(15, 140, width - 30, 40));
    searchBtn->setTitle("查詢");
    MixUtil::setButtonType(*searchBtn);
    searchBtn->addTarget(hv::ControlEvent::TouchUpInside, hv::guarded(this, [this](hv::Control&) { searchBtnClick(); }));
    searchCell->contentView()->addSubview(searchBtn);

    // A tap on the view ends editing, which leads to textFieldDidEndEditing and so to a new check
    // of the button.
    view()->addGestureRecognizer(std::make_shared<hv::TapGestureRecognizer>(
        hv::guarded(this, [this](hv::GestureRecognizer&) { view()->endEditing(true); })));

    BackBarButton::install(*this, hv::guarded(this, [this] {
        view()->endEditing(true);
        if (auto* nav = navigationController()) nav->popViewControllerAnimated(true);
    }));

    // One sheet serves both fields, so it is refilled each time a field is about to be edited.
    sheet_ = PickerSheet::make("yearMonthPicker");
}

void SalaryReportSearchTableViewController::viewWillAppear(bool animated) {
    hv::TableViewController::viewWillAppear(animated);
    // This runs on every appearance, also on the way back from a report, so months picked earlier
    // are replaced by the default range. In May 2024 the end field would read 202404.
    auto range = SalaryReportRange::defaultRange(today());
    startDateTextField->setText(range.start);
    endDateTextField->setText(range.end);
    updateSearchButton(range.start, range.end);
}

bool SalaryReportSearchTableViewController::textFieldShouldBeginEditing(hv::TextField& field) {
    // The start list depends on the current month alone, the end list also on the start text as it
    // reads now. With a start text that does not parse, the end list is empty and the sheet gets
    // no groups.
    yearAndMonthArray = &field == startDateTextField.get()
                            ? SalaryReportRange::startYears(today())
                            : SalaryReportRange::endYears(startDateTextField->text(), today());
    std::vector<PickerSheet::Group> years;
    // Group i and its item j must stay at the positions of yearAndMonthArray[i] and monthArray[j],
    // since monthChosen turns the chosen rows back into values through that array.
    for (const auto& year : yearAndMonthArray) {
        years.push_back({year.year, {}});
        for (int month : year.monthArray) years.back().items.push_back(std::to_string(month));
    }
    sheet_->setGroups(std::move(years), hv::guarded(this, [this, &field](const PickerSheet::Choice& c) {
                          monthChosen(field, c.rows[0], c.rows[1]);
                      }));
    sheet_->attach(field);
    return true;
}

void SalaryReportSearchTableViewController::textFieldDidBeginEditing(hv::TextField& field) {
    editing_ = &field;
    bool start = &field == startDateTextField.get();
    // The downcast holds because viewDidLoad sets this delegate only on the FormTextFields it
    // makes.
    static_cast<FormTextField&>(field).hvTextAlertTextShow(start ? kStartHint : kEndHint, searchCell);
}

void SalaryReportSearchTableViewController::textFieldDidEndEditing(hv::TextField& field) {
    if (editing_ == &field) editing_ = nullptr;
    startDateTextField->hvTextAlertTextHidden();
    endDateTextField->hvTextAlertTextHidden();
    // A text of any other length passes two empty strings on, and these fail the six-character
    // rule, so the button goes off.
    if (field.text().size() == 6)
        updateSearchButton(startDateTextField->text(), endDateTextField->text());
    else
        updateSearchButton({}, {});
}

bool SalaryReportSearchTableViewController::shouldChangeCharactersInRange(hv::TextField& field, hv::Range range,
                                                                          const std::string& replacement) {
    // The field still holds its old text here, so the coming text is worked out first. Deleting
    // the last character of "202403" has location 5 and leaves "20240", which turns the button
    // off; typing 3 after "20240" gives six characters and runs the full check. The std::min keeps
    // substr from throwing when the location lies beyond the text.
    std::string old = field.text();
    std::string next = old;
    if (replacement.empty() && range.length > 0)
        next = old.substr(0, std::min(range.location, old.size()));
    else if (!replacement.empty())
        next = old + replacement;
    bool start = &field == startDateTextField.get();
    if (next.size() == 6)
        updateSearchButton(start ? next : startDateTextField->text(), start ? endDateTextField->text() : next);
    else
        updateSearchButton({}, {});
    // The edit itself is accepted whatever the check said; only the button reacts to it.
    return true;
}

void SalaryReportSearchTableViewController::updateSearchButton(const std::string& startText,
                                                               const std::string& endText) {
    bool ok = SalaryReportRange::searchable(startText, endText, today());
    searchBtn->setEnabled(ok);
    searchBtn->setAlpha(ok ? 1.0 : 0.4);
}

void SalaryReportSearchTableViewController::monthChosen(hv::TextField& field, std::size_t yearRow,
                                                        std::size_t monthRow) {
    // A year listed without months (January's current year) offers no month to confirm:
    // the field keeps its six-digit text.
    const auto& year = yearAndMonthArray.at(yearRow);
    // Year "2024" with month 3 is written as "202403": the picker shows the bare month number, and
    // text() brings it to two digits.
    field.setText(SalaryReportRange::text({std::stoi(year.year), year.monthArray.at(monthRow)}));
}

void SalaryReportSearchTableViewController::searchBtnClick() {
    view()->endEditing(true);
    auto start = SalaryReportRange::parse(startDateTextField->text());
    auto end = SalaryReportRange::parse(endDateTextField->text());
    // parse looks only at the form of a text, six digits with a month 1 to 12. The limits on the
    // range are kept by the button's enabled state.
    if (!start || !end) return;
    // The report sends its request when it appears, so the months are set in the setup callback
    // instead of after the push.
    Navigator::push<SalaryReportTableViewController>(
        *this, Navigator::boardOf(*this, "Service"), SalaryReportTableViewController::kIdentifier, [&](auto& report) {
            report.startYear = start->year;
            report.startMonth = start->month;
            report.endYear = end->year;
            report.endMonth = end->month;
        });
}
