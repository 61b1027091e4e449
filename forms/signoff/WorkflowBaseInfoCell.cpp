/*
 * Builds the sign-off header row as three caption and value pairs and fills the values. The
 * constructor lays out the labels once, and fill() then only changes texts and the state colour,
 * which lets a table reuse the cell.
 */
#include "forms/signoff/WorkflowBaseInfoCell.h"

#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableView.h"

namespace {
constexpr const char* kLaidOutTitle = "電子簽核";

std::shared_ptr<hv::Label> addPair(hv::View& content, double y, const char* caption) {
    auto title = std::make_shared<hv::Label>(hv::Rect(15, y, 80, 21));
    title->setText(caption);
    title->setFont(hv::Font::systemFontOfSize(14));
    content.addSubview(title);
    // The value starts where the 80-wide caption ends and leaves 15 at the right edge: on a
    // 375-wide screen it spans 95 to 360.
    auto value = std::make_shared<hv::Label>(hv::Rect(95, y, hv::Screen::mainSize().width - 110, 21));
    value->setFont(hv::Font::systemFontOfSize(14));
    content.addSubview(value);
    return value;
}
}  // namespace

WorkflowBaseInfoCell::WorkflowBaseInfoCell() : hv::TableViewCell(Style::Default, kIdentifier) {
    setSelectionStyle(SelectionStyle::None);
    auto& content = *contentView();
    formTypeLabel_ = addPair(content, 8, "表單類型:");
    formTypeLabel_->setText(kLaidOutTitle);
    formIDLabel_ = addPair(content, 38, "表單編號:");
    // The rows are 30 apart; this last one ends at 68 + 21 = 89, inside kHeight of 98.
    formStateLabel_ = addPair(content, 68, "表單狀態:");
}

std::shared_ptr<WorkflowBaseInfoCell> WorkflowBaseInfoCell::workflowBaseInfoCellWithTableView(hv::TableView& table) {
    // The cast gives null both when nothing can be reused and when the cell is of another class;
    // either way a new cell is made.
    auto cell = std::dynamic_pointer_cast<WorkflowBaseInfoCell>(table.dequeueReusableCellWithIdentifier(kIdentifier));
    return cell ? cell : std::make_shared<WorkflowBaseInfoCell>();
}

std::string WorkflowBaseInfoCell::formTypeTitle(const std::string& whichPage) {
    static const std::pair<const char*, const char*> titles[] = {
        {"LA", "請假申請"},          {"GA", "禮金申請"},       {"CE", "刷卡異常取消申請"},
        {"SA", "三期女工休息室申請"}, {"UA", "加入社團申請"}, {"M&B", "婚育證明申請"}};
    for (const auto& [code, title] : titles)
        if (whichPage == code) return title;
    return {};
}

void WorkflowBaseInfoCell::fill(const std::string& whichPage, const std::string& formNo, const std::string& formState) {
    formStateLabel_->setText(formState);
    // The colour follows the displayed text, not a status code, so these literals must match the
    // wording callers pass in.
    formStateLabel_->setTextColor(formState == "簽核中" ? hv::Color::rgb(17, 205, 110)
                                  : formState == "駁回"  ? hv::Color::red()
                                                        : hv::Color::gray());
    formIDLabel_->setText(formNo);
    if (auto title = formTypeTitle(whichPage); !title.empty()) formTypeLabel_->setText(title);
}
