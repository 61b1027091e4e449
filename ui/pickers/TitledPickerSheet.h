/*
 * Lets a screen ask for one day or one list item and receive it as text. The caller makes a sheet,
 * assigns block, calls one of the two set-up methods and then showPickView; another set-up call
 * replaces the content. The sheet is data source and delegate of its own list wheel, which reads
 * proTitleList_ through it.
 */
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/PickerView.h"
#include "platform/ui/View.h"

namespace hv {
class Button;
class DatePicker;
class Label;
class ViewController;
}

// A light bottom sheet over a dimmed screen: an orange title between "取消" and
// "确定" over a date picker or a one-wheel list; the choice goes to a callback.
class TitledPickerSheet : public hv::View, public hv::PickerViewDataSource, public hv::PickerViewDelegate {
public:
    static std::shared_ptr<TitledPickerSheet> make();
    TitledPickerSheet();

    // Optional. Receives the day as "yyyy-MM-dd" or the item's text, and is not called on cancel.
    std::function<void(const std::string&)> block;

    void setDateViewWithTitle(const std::string& title);
    void setDataViewWithItem(std::vector<std::string> items, const std::string& title);
    void showPickView(hv::ViewController& controller);
    void hide();
    void submit();
    void cancel();

    bool isDate() const { return isDate_; }
    const std::vector<std::string>& proTitleList() const { return proTitleList_; }
    // Empty until the wheel is moved or the sheet is submitted; each set-up empties it again.
    const std::string& selectedStr() const { return selectedStr_; }
    const std::shared_ptr<hv::View>& bgView() const { return bgView_; }
    const std::shared_ptr<hv::Label>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<hv::DatePicker>& datePicker() const { return datePicker_; }
    const std::shared_ptr<hv::PickerView>& pickerView() const { return pickerView_; }

    std::size_t numberOfComponentsInPickerView(hv::PickerView&) override { return 1; }
    std::size_t numberOfRowsInComponent(hv::PickerView&, std::size_t) override { return proTitleList_.size(); }
    std::string titleForRow(hv::PickerView&, std::size_t row, std::size_t) override;
    void didSelectRow(hv::PickerView&, std::size_t row, std::size_t) override;

private:
    void reset();
    void buildHeader(const std::string& title);

    bool isDate_ = false;
    std::vector<std::string> proTitleList_;
    std::string selectedStr_;
    // Made anew by each showPickView; hide takes it off the screen but keeps the pointer.
    std::shared_ptr<hv::View> bgView_;
    std::shared_ptr<hv::Label> titleLabel_;
    std::shared_ptr<hv::Button> submitBtn_, cancelBtn_;
    // At most one of the two wheels is set, since set-up drops both before making its own.
    std::shared_ptr<hv::DatePicker> datePicker_;
    std::shared_ptr<hv::PickerView> pickerView_;
};
