/*
 * Lays out and fills the page of a draw that has been announced. buildRows creates the labels,
 * showItem writes bonusGoodsInfo_ into them, and so must run after it. calculate hands the same
 * record on to the calculation page, and backAndSkip picks up the user's way after a login.
 */
#include "mall/draw/AnnouncedDrawViewController.h"

#include "core/Navigator.h"
#include "mall/draw/DrawFigures.h"
#include "platform/core/Guarded.h"
#include "platform/foundation/Record.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableView.h"

namespace {
constexpr const char* kCalculationBoard = "Business";
constexpr const char* kCalculation = "calculate";
}  // namespace

// Half the screen's height, so 333.5 on a screen 667 high.
double AnnouncedDrawViewController::carouselHeight() const { return hv::Screen::mainSize().height * 0.5; }

std::vector<std::vector<hv::TableViewCellPtr>> AnnouncedDrawViewController::buildRows() {
    setTitle("揭曉詳情");
    const double w = hv::Screen::mainSize().width;
    nameLabel_ = label(15);
    nameLabel_->setFrame(hv::Rect(10, 6, w - 20, 22));
    treasureNo_ = label(12, hv::Color::gray());
    treasureNo_->setFrame(hv::Rect(10, 30, w - 20, 18));
    auto caption = label(12, hv::Color::gray());
    caption->setFrame(hv::Rect(10, 8, 80, 18));
    caption->setText("揭曉時間：");
    timeLabel_ = label(12, hv::Color::rgb(230, 60, 60));
    timeLabel_->setFrame(hv::Rect(90, 8, w - 100, 18));
    auto calculate = hv::Button::buttonWithType(hv::Button::Type::System);
    calculate->setFrame(hv::Rect(10, 34, 100, 30));
    calculate->setTitle(kCalculateTitle);
    calculate->setBorderWidth(1);
    calculate->setBorderColor(hv::Color::white());
    // The local button has the same name as the method, so the call needs this-> to reach the
    // method.
    calculate->addTarget(hv::ControlEvent::TouchUpInside, hv::guarded(this, [this](hv::Control&) { this->calculate(); }));
    auto row = [](const char* identifier, std::initializer_list<hv::ViewPtr> views) {
        auto cell = std::make_shared<hv::TableViewCell>(hv::TableViewCell::Style::Default, identifier);
        for (const hv::ViewPtr& v : views) cell->contentView()->addSubview(v);
        cell->setSelectionStyle(hv::TableViewCell::SelectionStyle::None);
        return hv::TableViewCellPtr(cell);
    };
    // Each inner list is a table section. The numbers cell is in section 1 and the participants
    // cell in section 2, as numbersRow() and participantsRow() state; change the order here and
    // there together.
    return {{row("announcedName", {nameLabel_, treasureNo_}), row("drawTime", {caption, timeLabel_, calculate})},
            {numbersCell()},
            {participantsCell()}};
}

std::optional<double> AnnouncedDrawViewController::heightForRowAtIndexPath(hv::TableView& table, hv::IndexPath path) {
    // The second row holds the time and the button, whose lower edge is at 34 + 30 = 64 in the
    // cell's own coordinates.
    if (path.section == 0 && path.row == 1) return 55.0;
    if (path.section == 0 && path.row == 2) return 72.0;
    return DrawPageViewController::heightForRowAtIndexPath(table, path);
}

void AnnouncedDrawViewController::showItem() {
    const BonusGoodsInfo& item = bonusGoodsInfo_;
    nameLabel_->setText("已揭曉 " + item.bonusGoodsName);
    // A draw without a number keeps the bare prefix, unlike the list cell, which shows nothing.
    treasureNo_->setText(item.bonusGoodsNo ? "期號 " + std::to_string(*item.bonusGoodsNo) : std::string("期號 "));
    timeLabel_->setText(DrawFigures::shownMoment(item.runTime));
}

void AnnouncedDrawViewController::calculate() {
    // The whole record travels as JSON, with the winning number beside it under its own key.
    Navigator::push(*this, kCalculationBoard, kCalculation,
                    hv::Json{{"bonusGoodsInfo", hv::recordToJson(bonusGoodsInfo_)}, {"winNo", bonusGoodsInfo_.winNo}});
}

void AnnouncedDrawViewController::backAndSkip(LoginViewController& login) {
    leaveLogin(login);
    // The user's shares open only if the login was entered from the numbers entry; any other entry
    // just returns to the page.
    if (entryPoint() == kNumbersEntry) showOwnShares();
}
