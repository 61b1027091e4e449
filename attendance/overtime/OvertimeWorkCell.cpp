/*
 * Shows one overtime record as one or two rows of labels. The constructor creates the labels once,
 * setOmsList90Days fills them and chooses the height at which the planned row starts, and
 * layoutSubviews turns that choice into frames. The two are linked by topSpace, so a new record
 * also requests a layout.
 */
#include "attendance/overtime/OvertimeWorkCell.h"

#include "attendance/common/RecordLabel.h"
#include "core/ServerDate.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"

OvertimeWorkCell::OvertimeWorkCell() : hv::TableViewCell(Style::Default, kIdentifier) {
    setSelectionStyle(SelectionStyle::None);
    auto& content = *contentView();
    topView = std::make_shared<hv::View>();
    content.addSubview(topView);
    // The four labels of the reported block live inside topView, so hiding that one view hides
    // them all.
    realCaption_ = recordLabel(*topView, 13, "實報:");
    realStartLbl = recordLabel(*topView, 13);
    realEndLbl = recordLabel(*topView, 13);
    timeNumLbl = recordLabel(*topView, 13);
    plannedCaption_ = recordLabel(content, 13, "預報:");
    bgTime1 = recordLabel(content, 13);
    edTime1 = recordLabel(content, 13);
    wkTimeNum1 = recordLabel(content, 13);
    stateLbl = recordLabel(content, 13);
    stateLbl->setTextAlignment(hv::TextAlignment::Right);
}

std::shared_ptr<OvertimeWorkCell> OvertimeWorkCell::overtimeWorkCellWithTableView(hv::TableView& tableView) {
    auto cell = std::dynamic_pointer_cast<OvertimeWorkCell>(tableView.dequeueReusableCellWithIdentifier(kIdentifier));
    return cell ? cell : std::make_shared<OvertimeWorkCell>();
}

std::string OvertimeWorkCell::stateText(const std::string& msttNo) {
    static const std::map<std::string, std::string> overtimeState = {
        {"0", "審核完成"},   {"1", "預報申請中"},  {"2", "預報審核中"},  {"3", "預報審核中"},  {"4", "預報審核中"},
        {"5", "預報申請中"}, {"6", "實報審核中"},  {"7", "預報審核中"},  {"8", "審核完成"},    {"9", "已結算"},
        {"10", "實報駁回"},  {"11", "實報審核中"}, {"12", "實報審核中"}, {"13", "實報審核中"}, {"14", "實報審核中"},
        {"15", "實報審核中"}, {"16", "實報審核中"}, {"17", "實報審核中"}, {"20", "刪除"}};
    // Codes are compared as text, so "01" does not match "1" and gives an empty state.
    auto it = overtimeState.find(msttNo);
    return it == overtimeState.end() ? std::string() : it->second;
}

void OvertimeWorkCell::setOmsList90Days(OvertimeRecord record) {
    omsList90Days_ = std::move(record);
    const auto& r = omsList90Days_;
    // This check also establishes that bgTime2 holds a value, which the dereference below needs.
    if (r.hasSecondBlock()) {
        realStartLbl->setText(ServerDate(*r.bgTime2).timeOfDay());
        realEndLbl->setText(ServerDate(r.edTime2).timeOfDay());
        timeNumLbl->setText(r.wkTimeNum2 + "H");
        topView->setHidden(false);
        // The reported block ends at 4 + 26 = 30, so the planned row starts just below it.
        topSpace.setConstant(33);
    } else {
        // In a reused cell the hidden labels still hold the former record's texts.
        topView->setHidden(true);
        topSpace.setConstant(4);
    }
    bgTime1->setText(ServerDate(r.bgTime1).timeOfDay());
    edTime1->setText(ServerDate(r.edTime1).timeOfDay());
    wkTimeNum1->setText(r.wkTimeNum1 + "H");
    stateLbl->setText(stateText(r.msttNo));
    // Settled in blue, rejected in red, anything else in green.
    stateLbl->setTextColor(r.msttNo == "9"    ? hv::Color::rgb(0, 0, 0xFF)
                           : r.msttNo == "10" ? hv::Color::rgb(0xFF, 0, 0)
                                              : hv::Color::rgb(0, 0xFF, 0));
    // The new topSpace takes effect only when layoutSubviews runs again.
    setNeedsLayout();
}

void OvertimeWorkCell::layoutSubviews() {
    hv::TableViewCell::layoutSubviews();
    double width = contentView()->bounds().width();
    // Five equal columns between margins of 15: a width of 380 gives 70 each, starting at 15, 85,
    // 155, 225 and 295.
    double column = (width - 30) / 5;
    auto row = [&](std::initializer_list<hv::View*> views, double y) {
        double x = 15;
        for (auto* v : views) {
            v->setFrame(hv::Rect(x, y, column, 22));
            x += column;
        }
    };
    topView->setFrame(hv::Rect(0, 4, width, 26));
    // Four views in five-column spacing, so the times line up with those of the planned row; y
    // counts from the top of topView.
    row({realCaption_.get(), realStartLbl.get(), realEndLbl.get(), timeNumLbl.get()}, 2);
    row({plannedCaption_.get(), bgTime1.get(), edTime1.get(), wkTimeNum1.get(), stateLbl.get()}, topSpace.constant());
}
