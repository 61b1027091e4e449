/*
 * Lays out a complaint row as five caption and value lines and fills them from a record. The
 * labels are made once in the constructor; setComplain then overwrites each value, so a reused
 * cell keeps no text from its previous record.
 */
#include "campus/canteen/FoodAppealCell.h"

#include "core/ServerDate.h"
#include "core/records/ComplaintRecord.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableView.h"

namespace {
constexpr double kAppealLine = 28;

// Returns only the value label, since the caption never changes. The value starts at 92 and keeps
// 12 points free on the right, so it is 271 wide on a 375-point screen.
std::shared_ptr<hv::Label> appealRowLabel(hv::View& row, double y, const std::string& caption) {
    const double W = hv::Screen::mainSize().width;
    auto title = std::make_shared<hv::Label>(hv::Rect(12, y, 80, kAppealLine));
    title->setText(caption);
    title->setFont(hv::Font::systemFontOfSize(14));
    title->setTextColor(hv::Color::gray());
    row.addSubview(title);
    auto value = std::make_shared<hv::Label>(hv::Rect(92, y, W - 104, kAppealLine));
    value->setFont(hv::Font::systemFontOfSize(14));
    row.addSubview(value);
    return value;
}
}  // namespace

FoodAppealCell::FoodAppealCell() : hv::TableViewCell(Style::Default, kIdentifier) {
    auto& row = *contentView();
    formNoLabel = appealRowLabel(row, 6, "單號：");
    complainCreatPeo = appealRowLabel(row, 6 + kAppealLine, "申訴人：");
    complainTimeLabel = appealRowLabel(row, 6 + 2 * kAppealLine, "申訴日期：");
    complainPeoLabel = appealRowLabel(row, 6 + 3 * kAppealLine, "申訴對象：");
    // The last line ends at 6 + 5 * 28 = 146, within kHeight of 153; a further line would need a
    // higher row.
    formStateLabel = appealRowLabel(row, 6 + 4 * kAppealLine, "狀態：");
}

std::shared_ptr<FoodAppealCell> FoodAppealCell::foodAppealCellWithTableView(hv::TableView& table) {
    // The cast gives null both when no cell is waiting and when it is of another type, and a new
    // one is made.
    auto cell = std::dynamic_pointer_cast<FoodAppealCell>(table.dequeueReusableCellWithIdentifier(kIdentifier));
    return cell ? cell : std::make_shared<FoodAppealCell>();
}

std::string FoodAppealCell::stateText(const std::optional<std::string>& status) {
    static const std::pair<const char*, const char*> kStates[] = {
        {"1", "提交"}, {"2", "已受理"}, {"X", "駁回"}, {"4", "結案"}};
    // A missing status equals none of the codes and so ends in the empty text.
    for (const auto& [code, text] : kStates)
        if (status == std::string(code)) return text;
    return {};
}

void FoodAppealCell::setComplain(ComplaintRecord& complain) {
    const std::string state = stateText(complain.status);
    // An unknown code clears the description, so no earlier word stays in the record.
    complain.statusDesc = state.empty() ? std::nullopt : std::optional<std::string>(state);
    formNoLabel->setText(complain.formNo.value_or(""));
    complainCreatPeo->setText(complain.creater.value_or("") + "-" + complain.empName.value_or(""));
    // The day as the server wrote it, whatever the device's zone.
    complainTimeLabel->setText(ServerDate::reformat(complain.createDate.value_or(""), "yyyy-MM-dd"));
    complainPeoLabel->setText(complain.targetScope.value_or("") + "-" + complain.target.value_or(""));
    formStateLabel->setText(state);
}
