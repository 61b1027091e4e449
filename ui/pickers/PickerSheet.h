#pragma once
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/foundation/Date.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/PickerView.h"
#include "platform/ui/View.h"

namespace hv {
class Button;
}
class PickerSheet;

class PickerSheetDelegate {
public:
    virtual ~PickerSheetDelegate() = default;
    // "确定    " was pressed. Optional: `answersDone` says whether a delegate takes it.
    virtual bool answersDone() const { return true; }
    virtual void toobarDonBtnHaveClick(PickerSheet& pickView, const std::string& resultString) {}
};

// One named group of a two-level list: the group's name and its items.
struct PickerSheetGroup {
    std::string name;
    std::vector<std::string> items;
};
// One element of a picker list: a text (flat form), a list of texts (one wheel per
// list) or a named group (two-level form).
using ZHPickElement = std::variant<std::string, std::vector<std::string>, PickerSheetGroup>;

// A sheet at the bottom of the window: a toolbar with "    取消" and "确定    " over
// wheels filled from a list, or over a date picker; it hands the choice to its
// delegate as one text.
class PickerSheet : public hv::View, public hv::PickerViewDataSource, public hv::PickerViewDelegate {
public:
    static constexpr double kToolbarHeight = 40;

    static std::shared_ptr<PickerSheet> initPickviewWithArray(std::vector<ZHPickElement> list, bool isHaveNavControler);
    static std::shared_ptr<PickerSheet> initDatePickWithDate(std::optional<hv::Date> date,
                                                            hv::DatePicker::Mode datePickerMode,
                                                            bool isHaveNavControler);
    PickerSheet();

    std::weak_ptr<PickerSheetDelegate> delegate;

    // Onto the key window; `remove` takes it off without reporting.
    void show();
    void remove();
    void setPickViewColer(hv::Color color);
    void setTintColor(hv::Color color);
    void setToolbarTintColor(hv::Color color);

    // "确定    ": reports the choice (see the cpp) and removes the sheet.
    void doneClick();

    bool isLevelString() const { return isLevelString_; }
    bool isLevelArray() const { return isLevelArray_; }
    bool isLevelDic() const { return isLevelDic_; }
    const std::vector<ZHPickElement>& plistArray() const { return plistArray_; }
    const std::string& resultString() const { return resultString_; }
    const std::string& state() const { return state_; }
    const std::string& city() const { return city_; }
    bool isHaveNavControler() const { return isHaveNavControler_; }
    const std::shared_ptr<hv::View>& toolbar() const { return toolbar_; }
    const std::shared_ptr<hv::PickerView>& pickerView() const { return pickerView_; }
    const std::shared_ptr<hv::DatePicker>& datePicker() const { return datePicker_; }
    double pickeviewHeight() const { return pickeviewHeight_; }

    // Wheels.
    std::size_t numberOfComponentsInPickerView(hv::PickerView&) override;
    std::size_t numberOfRowsInComponent(hv::PickerView&, std::size_t component) override;
    std::string titleForRow(hv::PickerView&, std::size_t row, std::size_t component) override;
    void didSelectRow(hv::PickerView&, std::size_t row, std::size_t component) override;

private:
    void buildToolbar();
    void classify();
    void buildPicker();
    void place(double pickerHeight);
    const PickerSheetGroup* groupAt(std::size_t index) const;
    std::vector<std::string> innerList(std::size_t component) const;
    std::string firstTextsJoined() const;
    std::string rowText(std::size_t component) const;

    std::vector<ZHPickElement> plistArray_;
    bool isLevelString_ = false, isLevelArray_ = false, isLevelDic_ = false;
    std::vector<std::vector<std::string>> dicKeyArray_;
    std::vector<std::size_t> componentArray_;
    std::string resultString_, state_, city_;
    bool isHaveNavControler_ = false;
    double pickeviewHeight_ = 0;
    std::shared_ptr<hv::View> toolbar_;
    std::shared_ptr<hv::Button> cancelBtn_, doneBtn_;
    std::shared_ptr<hv::PickerView> pickerView_;
    std::shared_ptr<hv::DatePicker> datePicker_;
};
