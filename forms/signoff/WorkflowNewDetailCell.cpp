/*
 * Draws one step of a sign-off history as a table row. The constructor builds the dot, the signer
 * line and the decision label, which stay with the cell while it is reused; setCellHeight refills
 * them and rebuilds the time and opinion lines below. The row state picks a look through lookOf,
 * and its fonts and colour go onto the signer line first, because addLine copies them from there.
 * The opinion's height was measured beforehand by the row model, so the fonts and gaps here have
 * to match the ones used there.
 */
#include "forms/signoff/WorkflowNewDetailCell.h"

#include "core/ServerDate.h"

#include "forms/signoff/WorkflowTask.h"
#include "forms/signoff/WorkflowNewDetailCellHeight.h"
#include "platform/foundation/DateFormatter.h"
#include "platform/foundation/TimeZone.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"

namespace {
const hv::Font kLaidOutFont = hv::Font::systemFontOfSize(14);
const hv::Color kGreen = hv::Color::rgb(17, 205, 110);

// Fonts and colour for one row state. lineFont has to equal the size
// WorkflowNewDetailCellHeight::setTask measures with, 13 for "3" and 14 for "X", or the opinion no
// longer fits the height reserved for it.
struct Look {
    double lineFont, captionFont;
    hv::Color color;
    const char* dot;
    bool timeLines;
    // What the dot says where the colours cannot be seen: where the step stands.
    const char* standing;
};

// A state without an entry gives nothing; the row then keeps the laid-out look and an empty
// accessibility label.
std::optional<Look> lookOf(const std::string& state) {
    if (state == "3") return Look{13, 14, hv::Color::gray(), "link_dotGrayS", true, "已簽核"};
    if (state == "X") return Look{14, 15, hv::Color::red(), "link_redCircle", true, "在此駁回"};
    if (state == "2") return Look{14, 15, kGreen, "link_greenCircle", false, "當前待簽核"};
    if (state == "1") return Look{13, 14, hv::Color::black(), "link_dotBlack", false, "尚未輪到"};
    return std::nullopt;
}
}  // namespace

WorkflowNewDetailCell::WorkflowNewDetailCell() : hv::TableViewCell(Style::Default, kIdentifier) {
    setSelectionStyle(SelectionStyle::None);
    auto& content = *contentView();
    stateImgView_ = std::make_shared<hv::ImageView>(hv::Rect(12, 15, 11, 11));
    content.addSubview(stateImgView_);
    signPeoTitleLabel_ = std::make_shared<hv::Label>(hv::Rect(35, 10, 64, 21));
    signPeoTitleLabel_->setText("簽核人:");
    content.addSubview(signPeoTitleLabel_);
    // The signer label ends 10 short of the decision label. On a main screen 375 wide textWidth()
    // is 238, so this label runs from 91 to 279 and stateLabel_ starts at 289.
    signPeoLabel_ = std::make_shared<hv::Label>(hv::Rect(91, 10, WorkflowNewDetailCellHeight::textWidth() - 50, 21));
    content.addSubview(signPeoLabel_);
    stateLabel_ = std::make_shared<hv::Label>(hv::Rect(WorkflowNewDetailCellHeight::textWidth() + 51, 10, 40, 21));
    content.addSubview(stateLabel_);
}

std::shared_ptr<WorkflowNewDetailCell> WorkflowNewDetailCell::WorkflowNewDetailCellWithTableView(hv::TableView& table) {
    // The cast gives null both when the table has no cell to reuse and when the cell is of another
    // class; either way a new one is made.
    auto cell = std::dynamic_pointer_cast<WorkflowNewDetailCell>(table.dequeueReusableCellWithIdentifier(kIdentifier));
    return cell ? cell : std::make_shared<WorkflowNewDetailCell>();
}

std::string WorkflowNewDetailCell::timeText(const std::string& finishTime) {
    return ServerDate(finishTime).dayAndTime();
}

// The two value labels are reset as well, so that timeLabel() and reasonLabel() do not hand out a
// label of the earlier step.
void WorkflowNewDetailCell::clearLines() {
    for (auto& v : lines_) v->removeFromSuperview();
    lines_.clear();
    timeLabel_.reset();
    reasonLabel_.reset();
}

std::shared_ptr<hv::Label> WorkflowNewDetailCell::addLine(double y, double height, const std::string& caption,
                                                          const std::string& value) {
    auto title = std::make_shared<hv::Label>(hv::Rect(35, y, 64, 21));
    title->setText(caption);
    title->setFont(signPeoTitleLabel_->font());
    title->setTextColor(signPeoTitleLabel_->textColor());
    auto text = std::make_shared<hv::Label>(hv::Rect(91, y, WorkflowNewDetailCellHeight::textWidth(), height));
    text->setText(value);
    text->setNumberOfLines(0);
    text->setFont(signPeoLabel_->font());
    text->setTextColor(signPeoLabel_->textColor());
    contentView()->addSubview(title);
    contentView()->addSubview(text);
    lines_.push_back(title);
    lines_.push_back(text);
    return text;
}

void WorkflowNewDetailCell::setCellHeight(std::shared_ptr<WorkflowNewDetailCellHeight> cellHeight) {
    cellHeight_ = std::move(cellHeight);
    clearLines();
    if (!cellHeight_ || !cellHeight_->task()) return;
    const WorkflowTask& task = *cellHeight_->task();
    std::string name = task.actors.empty() ? std::string() : task.actors.front().empName;
    signPeoLabel_->setText(name + " [" + task.displayName + "]");

    // A reused row starts from the laid-out look.
    signPeoLabel_->setFont(kLaidOutFont);
    signPeoTitleLabel_->setFont(kLaidOutFont);
    signPeoLabel_->setTextColor(hv::Color::black());
    signPeoTitleLabel_->setTextColor(hv::Color::black());
    stateImgView_->setImage(hv::Image::named("link_dotBlack"));
    auto look = lookOf(cellHeight_->cellState());
    stateImgView_->setAccessibilityLabel(look ? look->standing : "");
    if (look) {
        signPeoLabel_->setFont(hv::Font::systemFontOfSize(look->lineFont));
        signPeoTitleLabel_->setFont(hv::Font::systemFontOfSize(look->captionFont));
        signPeoLabel_->setTextColor(look->color);
        signPeoTitleLabel_->setTextColor(look->color);
        stateImgView_->setImage(hv::Image::named(look->dot));
        if (look->timeLines) {
            // signPeoLabel_ ends at 31, so the time line runs from 41 to 62 and the opinion starts
            // at 72, the base height the row model uses when the name fits one line.
            double y1 = signPeoLabel_->frame().maxY() + 10;
            timeLabel_ = addLine(y1, 21, "時間:", timeText(task.finishTime));
            if (!task.auditMsg.empty())
                reasonLabel_ = addLine(y1 + 21 + 10, cellHeight_->heightOfReason(), "意見:", task.auditMsg);
        }
    }

    if (task.signResult == "Y" || task.signResult == "N") {
        bool passed = task.signResult == "Y";
        stateLabel_->setText(passed ? "通過" : "駁回");
        stateLabel_->setTextColor(passed ? kGreen : hv::Color::red());
        stateLabel_->setHidden(false);
    } else {
        stateLabel_->setText("");
        stateLabel_->setHidden(true);
    }
}
