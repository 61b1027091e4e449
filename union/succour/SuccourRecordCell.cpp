/*
 * Shows one aid record as four fixed lines followed by blocks that depend on the record. The
 * constructor makes the fixed lines and the hidden rejection labels once; setRow refills them for
 * each record and builds the description and step bar anew, working downwards from the last fixed
 * line. describeRows connects the cell to a list, whose row heights come from SuccourRow::of.
 * Those heights and the positions in setRow are worked out separately, so a change to a gap or
 * block here needs the same change there.
 */
#include "union/succour/SuccourRecordCell.h"

#include <algorithm>

#include "core/ServerDate.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableView.h"
#include "ui/bars/StageProgressBar.h"

namespace {

// Captions run from x 8 to 84, where the values start. Values are the screen width less 92, which
// leaves 8 at the right: on a width of 375 they are 283 wide and end at 367.
constexpr double kLineHeight = 21, kLinePitch = 29, kAidCaptionWidth = 76, kValueX = 84;

std::shared_ptr<hv::Label> makeLabel(hv::Rect frame, const std::string& text, hv::Color color = hv::Color::black()) {
    auto label = std::make_shared<hv::Label>();
    label->setFrame(frame);
    label->setFont(hv::Font::systemFontOfSize(14));
    label->setTextColor(color);
    label->setText(text);
    return label;
}

// The step bar's place by screen width: the three phone widths have tuned offsets.
hv::Rect barFrame(double y) {
    const double w = hv::Screen::mainSize().width;
    // Widths are compared exactly, so any other width takes the last case: 375 gives a bar 267
    // wide.
    if (w == 320) return hv::Rect(60, y, w - 48, 50);
    if (w == 414) return hv::Rect(65, y, w - 148, 50);
    return hv::Rect(60, y, w - 108, 50);
}

}  // namespace

SuccourRecordCell::SuccourRecordCell() : hv::TableViewCell(Style::Default, kIdentifier) {
    setSelectionStyle(SelectionStyle::None);
    applicant_ = addLine("申請人：", 8);
    date_ = addLine("申請日期：", 8 + kLinePitch);
    helped_ = addLine("受助人：", 8 + 2 * kLinePitch);
    // The fourth line starts at 8 + 3 * 29 = 95 and ends at 116. With the next 8-point gap this
    // makes the 124 that SuccourRow counts above the description.
    money_ = addLine("幫扶金額：", 8 + 3 * kLinePitch);
    const double width = hv::Screen::mainSize().width;
    rejectTitle_ = makeLabel(hv::Rect(8, 0, kAidCaptionWidth, kLineHeight), "駁回原因：");
    rejectReason_ = makeLabel(hv::Rect(kValueX, 0, width - 92, kLineHeight), "", hv::Color::red());
    // Zero lets the text wrap over as many lines as it needs; setRow gives the label its measured
    // height.
    rejectReason_->setNumberOfLines(0);
    for (const auto& label : {rejectTitle_, rejectReason_}) {
        label->setHidden(true);
        contentView()->addSubview(label);
    }
}

std::shared_ptr<hv::Label> SuccourRecordCell::addLine(const char* caption, double y) {
    contentView()->addSubview(makeLabel(hv::Rect(8, y, kAidCaptionWidth, kLineHeight), caption));
    auto value = makeLabel(hv::Rect(kValueX, y, hv::Screen::mainSize().width - 92, kLineHeight), "");
    contentView()->addSubview(value);
    return value;
}

std::shared_ptr<SuccourRecordCell> SuccourRecordCell::cellWithTableView(hv::TableView& table) {
    // The cast gives null both when there is no cell to reuse and when the cell is of another
    // type; either way a new one is made.
    auto cell = std::dynamic_pointer_cast<SuccourRecordCell>(table.dequeueReusableCellWithIdentifier(kIdentifier));
    return cell ? cell : std::make_shared<SuccourRecordCell>();
}

void SuccourRecordCell::describeRows(RecordList<SuccourApplication, SuccourRow>& list) {
    // Heights are measured once, as the answer's records become rows.
    list.toRow = [](SuccourApplication&& record) { return SuccourRow::of(std::move(record)); };
    list.cell = [](hv::TableView& table, SuccourRow& row) {
        auto cell = cellWithTableView(table);
        cell->setRow(row);
        return cell;
    };
    list.height = [](const SuccourRow& row) { return row.cellHeight; };
}

std::shared_ptr<hv::Label> SuccourRecordCell::descriptionLabel() const { return description_.lock(); }
std::shared_ptr<StageProgressBar> SuccourRecordCell::progressBar() const { return bar_.lock(); }

void SuccourRecordCell::setRow(const SuccourRow& row) {
    // A reused cell shows only this record's blocks: never a second bar or old texts.
    for (auto& view : built_) view->removeFromSuperview();
    built_.clear();
    // Both are weak, so they must be reset here: otherwise the getters could still return an old
    // view that something else keeps alive.
    description_.reset();
    bar_.reset();

    const SuccourApplication& r = row.record;
    const double width = hv::Screen::mainSize().width;
    date_->setText(ServerDate::reformat(r.applyDate.value_or(""), "yyyy年MM月dd日"));
    applicant_->setText(r.applyNo.value_or("") + "-" + r.applyEmpName.value_or(""));
    helped_->setText(r.empNo.value_or("") + "-" + r.empName.value_or(""));
    money_->setText(r.checkMoney.value_or("") + "元");
    double y = money_->frame().maxY();

    // Views that belong to one record are added through this, since only those in built_ are
    // removed when the cell is reused.
    auto build = [&](std::shared_ptr<hv::View> view) {
        contentView()->addSubview(view);
        built_.push_back(std::move(view));
    };
    if (SuccourRow::showsReason(r)) {
        const bool visit = r.succourType.value_or("") == "3";
        build(makeLabel(hv::Rect(8, y + 8, kAidCaptionWidth, kLineHeight), visit ? "慰問原因：" : "困難描述："));
        // Uses the height SuccourRow::of measured. A 40-point description runs from 124 to 164 and
        // the bar from 172 to 222; the row is 40 + 190 = 230 high, leaving 8 below.
        auto text = makeLabel(hv::Rect(kValueX, y + 8, width - 92, row.descriptionHeight), r.succourReason.value_or(""),
                              hv::Color::gray());
        text->setNumberOfLines(0);
        description_ = text;
        build(text);
        y = text->frame().maxY();
    }

    const bool rejected = SuccourRow::rejected(r);
    rejectTitle_->setHidden(!rejected);
    rejectReason_->setHidden(!rejected);
    // The label outlives the record, so the text is emptied as well as hidden when the record is
    // not rejected.
    rejectReason_->setText(rejected ? r.rejectReason.value_or("") : "");
    if (rejected) {
        // Under the description, where the row's height counts it.
        const double reasonHeight =
            std::max(SuccourRow::textHeight(r.rejectReason.value_or("")), SuccourRow::kMinTextHeight);
        rejectTitle_->setFrame(hv::Rect(8, y + 8, kAidCaptionWidth, kLineHeight));
        rejectReason_->setFrame(hv::Rect(kValueX, y + 8, width - 92, reasonHeight));
        // Adds the same 8 plus text height, at least 21, that SuccourRow::of adds for a rejected
        // record.
        y += 8 + reasonHeight;
    }

    // With neither block the bar runs from 124 to 174, and the plain height of 182 leaves 8 below
    // it.
    y += 8;
    auto bar = std::make_shared<StageProgressBar>(barFrame(y));
    bar->setProgressArray(progressSteps(r));
    bar_ = bar;
    build(bar);
    build(makeLabel(hv::Rect(8, y, kAidCaptionWidth, kLineHeight), "幫扶進度："));
}

std::vector<ProgressBarModel> SuccourRecordCell::progressSteps(const SuccourApplication& record) {
    const std::string kind = record.succourType.value_or("");
    const std::string state = record.state.value_or("");
    // An absent or unknown kind counts as one of the others and gets five steps.
    const bool fourSteps = kind == "1" || kind == "2";
    std::vector<ProgressBarModel> steps;
    for (const char* name : {"開立", "簽核中", "經管結報中", "現金領取", "結案"})
        if (!(fourSteps && std::string(name) == "現金領取")) steps.push_back({name, ProgressBarModel::kPending});
    // A rejected record shows the rejection in place of the opening step; its later steps stay
    // pending.
    if (state == "X") steps[0].pointName = "駁回";

    // The step under way: the ones before it are passed.
    auto reach = [&](std::size_t current) {
        for (std::size_t i = 0; i < current; ++i) steps[i].pointState = ProgressBarModel::kPassed;
        steps[current].pointState = ProgressBarModel::kCurrent;
    };
    // State "2" passes the first two steps and makes the third current. "4" takes the last step by
    // count, index 3 of four or 4 of five. An absent or unknown state leaves all steps pending.
    if (state == "0" || state == "1") reach(0);
    else if (state == "S") reach(1);
    else if (state == "X") steps[0].pointState = ProgressBarModel::kRejected;
    else if (state == "2") reach(2);
    // Cash collection is a step of the visit and condolence kinds only.
    else if (state == "3" && !fourSteps) reach(3);
    else if (state == "4") reach(steps.size() - 1);
    return steps;
}
