#pragma once
#include <memory>
#include <optional>
#include <string>

#include "platform/ui/TableViewCell.h"

namespace hv {
class Label;
class TableView;
}  // namespace hv
struct ComplaintRecord;

// A row of the food complaints: form number, complainant, the day filed, the place and
// object complained about, and the state.
class FoodAppealCell : public hv::TableViewCell {
public:
    static constexpr const char* kIdentifier = "FoodAppealCell";
    static constexpr double kHeight = 153;

    FoodAppealCell();
    const char* kind() const override { return "FoodAppealCell"; }
    static std::shared_ptr<FoodAppealCell> foodAppealCellWithTableView(hv::TableView& table);
    // The state word of a food complaint's code; empty for any code outside the table.
    static std::string stateText(const std::optional<std::string>& status);
    // Fills every label anew and writes the state word into the record's `statusDesc`,
    // so that its form shows the same word.
    void setComplain(ComplaintRecord& complain);

    std::shared_ptr<hv::Label> formNoLabel, complainCreatPeo, complainTimeLabel, complainPeoLabel, formStateLabel;
};
