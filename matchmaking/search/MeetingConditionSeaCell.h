#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/RegionTree.h"
#include "core/records/TableColumnDesc.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TextField.h"

class FormTextField;
class PickerSheet;
namespace hv {
class Label;
}

class MeetingConditionSeaCellDelegate {
public:
    virtual ~MeetingConditionSeaCellDelegate() = default;
    // A choice was confirmed on `row`, or cleared (both bounds nothing).
    virtual void chooseWithIndex(std::size_t row, const std::optional<std::string>& min,
                                 const std::optional<std::string>& max) = 0;
};

// One condition of the member search: its title, the field showing the choice and its
// own picker in place of the keyboard, with the lists the search screen hands it.
// Rows: 0 sex, 1 age (from, to), 2 height, 3 native place (province, city), 4 education.
class MeetingConditionSeaCell : public hv::TableViewCell, public hv::TextFieldDelegate {
public:
    enum Row : std::size_t { kSex, kAge, kHeight, kPlace, kEducation };
    static constexpr const char* kIdentifier = "MeetingConditionSeaCell";

    static std::shared_ptr<MeetingConditionSeaCell> make(std::size_t row, const std::string& title,
                                                         std::weak_ptr<MeetingConditionSeaCellDelegate> delegate);
    MeetingConditionSeaCell();

    std::size_t row() const { return row_; }
    const std::shared_ptr<FormTextField>& maxTextField() const { return maxTextField_; }
    const std::shared_ptr<PickerSheet>& picker() const { return picker_; }
    // Empties the shown choice (the placeholder shows).
    void clear();

    std::vector<std::string> ageArray;
    std::vector<TableColumnDesc> heightArray, degressArray;
    RegionTree regions;  // provinces with their cities

    bool textFieldShouldBeginEditing(hv::TextField& field) override;
    bool textFieldShouldReturn(hv::TextField& field) override;

private:
    void offer();
    void report(const std::optional<std::string>& min, const std::optional<std::string>& max);

    std::size_t row_ = 0;
    std::weak_ptr<MeetingConditionSeaCellDelegate> delegate_;
    std::shared_ptr<hv::Label> titleLabel_;
    std::shared_ptr<FormTextField> maxTextField_;
    std::shared_ptr<PickerSheet> picker_;
};
