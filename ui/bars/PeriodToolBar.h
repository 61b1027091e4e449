#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Date.h"
#include "platform/ui/PickerView.h"
#include "platform/ui/View.h"

namespace hv {
class TableView;
class Button;
}

class PeriodToolBar;

// What the bar's host hears. Calls are made only while a delegate is set.
class PeriodToolBarDelegate {
public:
    virtual ~PeriodToolBarDelegate() = default;
    // The period changed through previous/next (every kind) or done (month kinds).
    virtual void hvDateToolBarChange(PeriodToolBar& bar, int year, int month) = 0;
    // The bar became 44 (picker closed) or 244 (picker open) high.
    virtual void hvDateToolBarFrameChange(PeriodToolBar& bar, double newHeight) = 0;
    // Done in year mode. Called unconditionally, so the default does nothing.
    virtual void hvDateToolBarYearChange(PeriodToolBar& bar, int year) {}
};

// The period strip above a list: previous, the period title, next, and a
// year/month picker that opens below the strip. Type "M" spans January of last
// year to this month, "S" the host's start and end months (its picker offers no
// other), anything else whole years (last year and this one). The bar never talks
// to the server.
class PeriodToolBar : public hv::View, public hv::PickerViewDataSource, public hv::PickerViewDelegate {
public:
    static constexpr double kClosedHeight = 44;
    static constexpr double kOpenHeight = 244;
    static constexpr int kFirstYear = 2015;  // the years list never goes below this

    // `endDate` is read only for type "S", where the bar starts at its month. The
    // factory leaves `type` empty: hosts call setType with the same text next.
    static std::shared_ptr<PeriodToolBar> hvDateToolBar(const std::string& type, std::optional<hv::Date> endDate);
    // A closed bar of the type made the header of a table (the record lists that page by
    // month or year over their rows).
    static std::shared_ptr<PeriodToolBar> asTableHeader(hv::TableView& table, const std::string& type);

    const char* kind() const override { return "PeriodToolBar"; }

    std::shared_ptr<PeriodToolBarDelegate> toolDelegate() const { return toolDelegate_.lock(); }
    void setToolDelegate(std::weak_ptr<PeriodToolBarDelegate> d) { toolDelegate_ = std::move(d); }

    int year() const { return year_; }
    int month() const { return month_; }
    void setMonth(int m) { month_ = m; }
    const std::string& type() const { return type_; }
    // The picker's columns depend on the type, so it is reloaded.
    void setType(std::string t);
    int startYear = 0, startMonth = 0, endYear = 0, endMonth = 0;

    const std::shared_ptr<hv::Button>& labelButton() const { return labelButton_; }
    const std::shared_ptr<hv::Button>& leftBtn() const { return leftBtn_; }
    const std::shared_ptr<hv::Button>& rightBtn() const { return rightBtn_; }
    const std::shared_ptr<hv::Button>& btnDone() const { return btnDone_; }
    const std::shared_ptr<hv::PickerView>& pickerView() const { return pickerView_; }
    // Element 0: the years, element 1: the months.
    const std::vector<std::vector<int>>& yearMonthArray() const { return yearMonthArray_; }

    // The strip's actions.
    void leftBtnClick();
    void rightBtnClick();
    void labelClick();
    void btnDown();
    // One step forward or back; sets buttons, title and picker rows; tells nobody.
    void changeMonth(bool forward);

    // Refreshes height, title and buttons (hosts also call it after changing type or month).
    void layoutSubviews() override;

    // hv::PickerViewDataSource / hv::PickerViewDelegate
    std::size_t numberOfComponentsInPickerView(hv::PickerView&) override;
    std::size_t numberOfRowsInComponent(hv::PickerView&, std::size_t component) override;
    std::string titleForRow(hv::PickerView&, std::size_t row, std::size_t component) override;
    void didSelectRow(hv::PickerView&, std::size_t row, std::size_t component) override;

    PeriodToolBar();

private:
    bool isMonthType() const { return type_ == "M" || type_ == "S"; }
    // The picker's rows. Type "S" offers exactly the months between the host's bounds,
    // as its arrows do; the other types the first entries of the years and months lists.
    std::vector<int> offeredYears() const;
    std::vector<int> offeredMonths(int yearRow) const;
    int selectedYearRow() const;
    std::string periodTitle() const;
    void setButtonStates();
    void selectPeriodRows();
    void build(bool startAtEndDate, std::optional<hv::Date> endDate, const std::string& type);

    std::weak_ptr<PeriodToolBarDelegate> toolDelegate_;
    int year_ = 0, month_ = 0;
    std::string type_;
    std::shared_ptr<hv::Button> labelButton_, leftBtn_, rightBtn_, btnDone_;
    std::shared_ptr<hv::PickerView> pickerView_;
    std::vector<std::vector<int>> yearMonthArray_{{}, {}};
};
