/*
 * Fills one row of the filing list and decides whether it carries the lounge link. fill takes the
 * day from its caller, sets the texts and asks offersLounge about the link. A tap on the link runs
 * whatever applyTapped holds.
 */
#include "union/womencare/FilingCell.h"

#include "forms/model/FormStatusCode.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "union/womencare/WomenCareFiling.h"

FilingCell::FilingCell() : ApplicationRowCell(kIdentifier, {"表單編號:", "申請人:", "申請日期:", "表單狀態:"}) {
    applyBtn_ = std::make_shared<hv::Button>();
    applyBtn_->setTitle(kLoungeLink);
    applyBtn_->setTitleColor(hv::Color::rgb(0, 0, 255), hv::ControlState::Normal);
    applyBtn_->setAccessibilityIdentifier("applyBtn");
    applyBtn_->addTarget(hv::ControlEvent::TouchUpInside, [this](hv::Control&) {
        // Read at the tap, not when the cell is made, so a reused cell runs the action set last;
        // an empty one does nothing.
        if (applyTapped) applyTapped();
    });
    applyBtn_->setHidden(true);
    contentView()->addSubview(applyBtn_);
}

std::shared_ptr<FilingCell> FilingCell::cellWithTableView(hv::TableView& table) {
    auto cell = std::dynamic_pointer_cast<FilingCell>(table.dequeueReusableCellWithIdentifier(kIdentifier));
    return cell ? cell : std::make_shared<FilingCell>();
}

void FilingCell::layoutSubviews() {
    ApplicationRowCell::layoutSubviews();
    const double width = contentView()->bounds().size.width;
    applyBtn_->setFrame(hv::Rect(width - 215, 92, 200, 26));
}

bool FilingCell::offersLounge(const WomenCareFiling& f, CampusDays::Day today) {
    // The code decides: an open or rejected filing grants nothing, whatever its texts say.
    const std::string& code = f.specialWomanApplyStatus;
    if (code == FormStatusCode::kOpen || code == FormStatusCode::kRejected) return false;
    // Both ends of the period count. If either date is missing, the pregnancy check fails and the
    // nursing dates decide.
    const auto pregnant = CampusDays::dayOf(f.pregnancyDate), expected = CampusDays::dayOf(f.expectedDateOfChildbirth);
    if (pregnant && expected && *pregnant <= today && today <= *expected) return true;
    const auto born = CampusDays::dayOf(f.childBirthday), last = CampusDays::dayOf(f.lastBreastfeedingDate);
    if (!born || !last || today > *last) return false;
    // A closed filing also needs the child born by today. With a birth on May 10, nursing until
    // December 1 and today May 5, a closed filing offers nothing, but one still in progress does.
    return code != FormStatusCode::kClosed || *born <= today;
}

void FilingCell::fill(WomenCareFiling& f, CampusDays::Day today) {
    const std::string text = WomenCareFiling::listText(f.specialWomanApplyStatus, f.rejectReason);
    const bool rejected = f.specialWomanApplyStatus == FormStatusCode::kRejected;
    formNo()->setText(f.formNo);
    creater()->setText(f.applyEmpName);
    // The day as written, whatever the phone's zone.
    const auto day = CampusDays::dayOf(f.applyDate);
    applyDate()->setText(day ? CampusDays::dayText(*day) : std::string());
    // A rejected row shows just this word in red, while the filing keeps the full text.
    state()->setText(rejected ? "駁回" : text);
    state()->setTextColor(rejected ? hv::Color::red() : hv::Color::black());
    f.specialWomenApplyStatusDesc = text;
    applyBtn_->setHidden(!offersLounge(f, today));
}
