#pragma once
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/foundation/Date.h"
#include "platform/foundation/Json.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/PickerView.h"
#include "platform/ui/View.h"

namespace hv {
class Button;
class Label;
class TextField;
class ViewController;
}  // namespace hv

// The one picker panel: a bar with cancel and confirm (and an optional title between
// them) over one wheel, several wheels, two linked wheels or a date picker. It stands in
// for a field's keyboard, or shows at the bottom of the window, or slides up over a
// dimmed screen. Its date picker shows the campus's days and hours (CampusCalendar).
// Confirming hands the choice on and closes it; cancelling only closes it.
// One sheet serves every picking field of a screen.
class PickerSheet : public hv::View, public hv::PickerViewDataSource, public hv::PickerViewDelegate {
public:
    static constexpr double kBarHeight = 44;
    static constexpr double kHeight = 300;

    // A row of the first wheel that brings its own rows into the second (a year, its months).
    struct Group {
        std::string name;
        std::vector<std::string> items;
    };
    // What was confirmed: the row of each wheel and its text.
    struct Choice {
        std::vector<std::size_t> rows;
        std::vector<std::string> texts;
        std::string joined() const;
    };
    using Chosen = std::function<void(const Choice&)>;
    using RowChosen = std::function<void(std::size_t row, const std::string& text)>;
    // False refuses the date: the sheet stays open for another.
    using DateChosen = std::function<bool(hv::Date date)>;
    // Sets the date picker's bounds and first date.
    using DateSetUp = std::function<void(hv::DatePicker&)>;

    // `wheelIdentifier` names the wheels (or the date picker) for the driver and hv.
    static std::shared_ptr<PickerSheet> make(std::string wheelIdentifier = {}, std::string title = {});
    // What a person calls the wheels (or the date picker) of a sheet that serves no field,
    // such as the period a ranking shows; a field's sheet reads as its field.
    void setWheelName(std::string name);
    const char* kind() const override { return "PickerSheet"; }

    // What the sheet offers; each replaces what it offered before, on wheels that start at
    // their first rows. Only the rows given: a list not loaded yet offers none, and a wheel
    // without rows makes confirming report nothing.
    void setRows(std::vector<std::string> rows, RowChosen chosen);
    void setWheels(std::vector<std::vector<std::string>> wheels, Chosen chosen);
    void setGroups(std::vector<Group> groups, Chosen chosen);
    void setDate(hv::DatePicker::Mode mode, DateChosen chosen, const DateSetUp& setUp = {});
    // `count` wheels whose rows follow the rows chosen to their left (an area, its
    // buildings, their floors): `rowsOf(wheel, rows chosen in the wheels before it)`. A
    // choice in one wheel refills the wheels after it from their first rows. Confirming
    // reports the rows of the wheels from the left up to the first that has none; with no
    // row in the first wheel nothing is reported.
    using Cascade = std::function<std::vector<std::string>(std::size_t wheel, const std::vector<std::size_t>& left)>;
    void setCascade(std::size_t count, Cascade rowsOf, Chosen chosen);
    // A list of the shape the phone's property lists have: texts (one wheel), lists (a
    // wheel each) or one-name dictionaries (a group each: its name in the first wheel, its
    // items in the second). The last element decides the form. False for anything else.
    bool setList(const hv::Json& list, Chosen chosen);
    // The same from the app's resources: "<name>.plist", such a list written as JSON.
    bool setListNamed(const std::string& name, Chosen chosen);

    // In place of `field`'s keyboard; closing ends the field's editing.
    void attach(hv::TextField& field);
    void offerRows(hv::TextField& field, std::vector<std::string> rows, RowChosen chosen);
    void offerDate(hv::TextField& field, hv::DatePicker::Mode mode, DateChosen chosen, const DateSetUp& setUp = {});
    // What a tap on `field` offers, declared once per field: the rows as they stand when it
    // is tapped, or a date (set up when it is tapped). `offerFor` offers it when the field
    // begins editing; false when nothing is declared for the field.
    void rowsFor(const hv::TextField& field, std::function<std::vector<std::string>()> rows, RowChosen chosen);
    void dateFor(const hv::TextField& field, hv::DatePicker::Mode mode, DateChosen chosen, DateSetUp setUp = {});
    bool offerFor(hv::TextField& field);
    // At the bottom of the key window, `lift` points above its edge; closing takes it off.
    void show(double lift = 0);
    // Sliding up over `controller`'s screen, which is dimmed behind it.
    void showOver(hv::ViewController& controller);

    // Runs on cancel before the sheet closes.
    std::function<void()> cancelled;
    // Asked on confirm before the wheels' choice is handed on: false refuses it and the
    // sheet stays open for another. Each new offer of rows drops it.
    std::function<bool(const Choice&)> accepts;
    // True: a confirmed choice of the wheels is handed on and the sheet stays, so the
    // person may pick again, until they leave the field. Each new offer of rows drops it.
    bool staysOpen = false;

    void confirm();
    void cancel();
    // The confirm button's title ("確定" until set), for a sheet that picks in steps.
    void setConfirmTitle(const std::string& title);
    // The title of the sheets that choose a ranking's period, and of the stand-alone
    // sheets handing a value to a callback: written in simplified characters, unlike the
    // form panels' "確定".
    static constexpr const char* kPeriodConfirmTitle = "确定";

    const std::shared_ptr<hv::PickerView>& wheel() const { return wheel_; }
    const std::shared_ptr<hv::DatePicker>& datePicker() const { return datePicker_; }
    const std::shared_ptr<hv::Label>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<hv::View>& dimming() const { return dimming_; }

    // The wheels.
    std::size_t numberOfComponentsInPickerView(hv::PickerView&) override { return wheels_.size(); }
    std::size_t numberOfRowsInComponent(hv::PickerView&, std::size_t component) override;
    std::string titleForRow(hv::PickerView&, std::size_t row, std::size_t component) override;
    void didSelectRow(hv::PickerView&, std::size_t row, std::size_t component) override;

    PickerSheet() = default;

private:
    void build(const std::string& title);
    void offerWheels(std::vector<std::vector<std::string>> wheels, Chosen chosen);
    void setContent(const std::shared_ptr<hv::View>& content);
    void close();

    std::string wheelIdentifier_, wheelName_;
    std::vector<std::pair<const hv::TextField*, std::function<void(hv::TextField&)>>> offers_;
    std::vector<std::vector<std::string>> wheels_;
    std::vector<Group> groups_;
    Cascade cascade_;
    Chosen chosen_;
    DateChosen dateChosen_;
    std::weak_ptr<hv::View> field_;
    std::shared_ptr<hv::View> content_, dimming_;
    std::shared_ptr<hv::Label> titleLabel_;
    std::shared_ptr<hv::Button> confirmButton_;
    std::shared_ptr<hv::PickerView> wheel_;
    std::shared_ptr<hv::DatePicker> datePicker_;
};
