#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/Date.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/PickerView.h"
#include "platform/ui/View.h"

namespace hv {
class Button;
class TextField;
}  // namespace hv

// The panel a form field opens instead of a keyboard: a bar with cancel and confirm over
// one wheel of rows or a date picker. Confirming hands the choice to the field's owner and
// ends the field's editing; cancelling only ends it. One sheet serves every picking field
// of a screen.
class ChoiceSheet : public hv::View, public hv::PickerViewDataSource, public hv::PickerViewDelegate {
public:
    static constexpr double kBarHeight = 44;
    static constexpr double kHeight = 300;

    struct Titles {
        std::string cancel = "取消";
        std::string confirm = "確定";
    };
    using RowChosen = std::function<void(std::size_t row, const std::string& text)>;
    // False refuses the date: the sheet stays open for another.
    using DateChosen = std::function<bool(hv::Date date)>;

    // `wheelIdentifier` names the wheel for the driver and hv.
    static std::shared_ptr<ChoiceSheet> make(std::string wheelIdentifier, Titles titles);
    static std::shared_ptr<ChoiceSheet> make(std::string wheelIdentifier = {});
    const char* kind() const override { return "ChoiceSheet"; }

    // Becomes `field`'s input with `rows` (only those: a list not loaded yet offers none).
    void offerRows(hv::TextField& field, std::vector<std::string> rows, RowChosen chosen);
    // Becomes `field`'s input with a date picker (its bounds and start date set by `prepare`).
    void offerDate(hv::TextField& field, hv::DatePicker::Mode mode, DateChosen chosen,
                   const std::function<void(hv::DatePicker&)>& prepare = {});

    void confirm();
    void cancel();

    const std::shared_ptr<hv::PickerView>& wheel() const { return wheel_; }
    const std::shared_ptr<hv::DatePicker>& datePicker() const { return datePicker_; }
    const std::vector<std::string>& rows() const { return rows_; }

    // The wheel.
    std::size_t numberOfComponentsInPickerView(hv::PickerView&) override { return 1; }
    std::size_t numberOfRowsInComponent(hv::PickerView&, std::size_t) override { return rows_.size(); }
    std::string titleForRow(hv::PickerView&, std::size_t row, std::size_t) override;

    ChoiceSheet() = default;

private:
    void build(Titles titles);
    void finish();
    void attach(hv::TextField& field, const std::shared_ptr<hv::View>& content);

    std::string wheelIdentifier_;
    std::vector<std::string> rows_;
    RowChosen rowChosen_;
    DateChosen dateChosen_;
    std::weak_ptr<hv::View> field_;
    std::shared_ptr<hv::View> content_;
    std::shared_ptr<hv::PickerView> wheel_;
    std::shared_ptr<hv::DatePicker> datePicker_;
};
