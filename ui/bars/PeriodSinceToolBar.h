#pragma once
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/Date.h"
#include "platform/ui/PickerView.h"
#include "platform/ui/View.h"

namespace hv {
class Button;
}
class PeriodSinceToolBar;

class PeriodSinceToolBarDelegate {
public:
    virtual ~PeriodSinceToolBarDelegate() = default;
    // An arrow was pressed, or a month chosen in the picker (types "M" and "S").
    virtual void whDateToolBarChange(PeriodSinceToolBar& bar, int year, int month) = 0;
    // The picker opened (244) or closed (44).
    virtual void whDateToolBarFrameChange(PeriodSinceToolBar& bar, double newHeight) = 0;
    // A year was chosen in the picker (year type). Optional.
    virtual void whDateToolBarYearChange(PeriodSinceToolBar& bar, int year) {}
};

// A 44-pt bar: a left arrow, the chosen period as its title, a right arrow; the title
// opens a wheel picker under the bar. Steps through years or months between a start
// and the present.
class PeriodSinceToolBar : public hv::View, public hv::PickerViewDataSource, public hv::PickerViewDelegate {
public:
    static constexpr double kBarHeight = 44, kOpenHeight = 244;

    // The bar of a type ("M", "S", or anything else for years) starting at `startDate`.
    static std::shared_ptr<PeriodSinceToolBar> whDateToolBar(const std::string& type, hv::Date andStartDate);
    PeriodSinceToolBar();

    std::string type;
    int year = 0, month = 0;
    int startYear = 0, startMonth = 0, endYear = 0, endMonth = 0;
    std::weak_ptr<PeriodSinceToolBarDelegate> toolDelegate;

    const std::array<std::vector<int>, 2>& yearMonthArray() const { return yearMonthArray_; }
    std::shared_ptr<hv::Button> leftBtn() const { return leftBtn_.lock(); }
    std::shared_ptr<hv::Button> rightBtn() const { return rightBtn_.lock(); }
    std::shared_ptr<hv::Button> labelButton() const { return labelButton_.lock(); }
    std::shared_ptr<hv::Button> btnDone() const { return btnDone_.lock(); }
    std::shared_ptr<hv::PickerView> pickerView() const { return pickerView_.lock(); }

    void leftBtnClick();
    void rightBtnClick();
    void labelClick();
    void btnDown();

    void layoutSubviews() override;

    std::size_t numberOfComponentsInPickerView(hv::PickerView&) override;
    std::size_t numberOfRowsInComponent(hv::PickerView&, std::size_t component) override;
    std::string titleForRow(hv::PickerView&, std::size_t row, std::size_t component) override;
    void didSelectRow(hv::PickerView&, std::size_t row, std::size_t component) override;

private:
    bool isMonthType() const { return type == "M" || type == "S"; }
    void changeMonth(bool forward);
    void applyArrowRules();
    void writeTitle();
    void wire();

    std::array<std::vector<int>, 2> yearMonthArray_;
    std::weak_ptr<hv::Button> leftBtn_, rightBtn_, labelButton_, btnDone_;
    std::weak_ptr<hv::PickerView> pickerView_;
};
