/*
 * Runs a filter drawer over a host view. setArray() fills two parallel vectors, sections_ and
 * chosen_; the table methods draw rows from them, and taps come back through nameBtnClick(), which
 * changes chosen_ and reloads the grid. The confirm button turns chosen_ into index paths for the
 * delegate and closes the drawer. make() creates the views, and insertMenuButtonOnView() must put
 * them on a host before showMenu() has any effect.
 */
#include "ui/menus/SideFilterPanel.h"

#include <algorithm>

#include "platform/core/Guarded.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/View.h"
#include "ui/menus/FilterValueCell.h"

namespace {
const hv::Color kPanelSoftOrange = hv::Color::rgb(250, 235, 215);
const hv::Color kPanelOrange = hv::Color::rgb(255, 165, 0);
constexpr std::size_t kPanelPerRow = FilterValueCell::kPerRow;
}  // namespace

std::shared_ptr<SideFilterPanel> SideFilterPanel::make() {
    auto panel = std::make_shared<SideFilterPanel>();
    // build() calls shared_from_this(), which throws until a shared_ptr owns the panel, so it
    // can't run in the constructor.
    panel->build();
    return panel;
}

// removeFromHost() and dismissMenu() run from here, when no owner is left, so neither may call
// shared_from_this().
SideFilterPanel::~SideFilterPanel() { removeFromHost(); }

void SideFilterPanel::build() {
    const auto screen = hv::Screen::bounds().size;
    const double width = screen.width - kDimmedStrip, h = screen.height;
    // Parked just past the right edge, and hidden, until showMenu() slides it in. A screen 375
    // wide gives a panel of 300.
    backgroundMenuView_ = std::make_shared<hv::View>(hv::Rect(screen.width, 0, width, h));
    backgroundMenuView_->setBackgroundColor(hv::Color::white());
    backgroundMenuView_->setHidden(true);

    titleLabel_ = std::make_shared<hv::Label>(hv::Rect(0, 20, width, 40));
    titleLabel_->setBackgroundColor(hv::Color::rgb(242, 242, 242));
    titleLabel_->setText(kTitle);
    titleLabel_->setFont(hv::Font::systemFontOfSize(15));
    titleLabel_->setTextColor(hv::Color::lightGray());
    backgroundMenuView_->addSubview(titleLabel_);

    // Fills the space between the title, which ends at 60, and the 40-high buttons: at h = 667 it
    // runs from 60 to 627.
    grid_ = std::make_shared<hv::TableView>(hv::Rect(0, 60, width, h - 100));
    grid_->setBackgroundColor(hv::Color::clear());
    grid_->setAccessibilityIdentifier("篩選項");
    grid_->setDataSource(shared_from_this());
    grid_->setDelegate(shared_from_this());
    backgroundMenuView_->addSubview(grid_);

    resetButton_ = hv::Button::buttonWithType(hv::Button::Type::Custom);
    resetButton_->setFrame(hv::Rect(0, h - 40, width / 2, 40));
    resetButton_->setTitle("重置");
    resetButton_->setBackgroundColor(kPanelSoftOrange);
    resetButton_->setTitleColor(kPanelOrange);
    resetButton_->addTarget(hv::ControlEvent::TouchUpInside, hv::guarded(this, [this](hv::Control&) { resetBtnClick(); }));
    backgroundMenuView_->addSubview(resetButton_);

    confirmButton_ = hv::Button::buttonWithType(hv::Button::Type::Custom);
    confirmButton_->setFrame(hv::Rect(width / 2, h - 40, width / 2, 40));
    confirmButton_->setTitle("確定");
    confirmButton_->setBackgroundColor(kPanelOrange);
    confirmButton_->setTitleColor(kPanelSoftOrange);
    confirmButton_->addTarget(hv::ControlEvent::TouchUpInside,
                              hv::guarded(this, [this](hv::Control&) { checkBtnClick(); }));
    backgroundMenuView_->addSubview(confirmButton_);

    opacityView_ = std::make_shared<hv::View>(hv::Rect(0, 0, screen.width, h));
    opacityView_->setBackgroundColor(hv::Color::rgb(114, 116, 116, 0.5));
    opacityView_->setAlpha(0);
    opacityView_->setHidden(true);
    opacityView_->setAccessibilityLabel("關閉");  // a tap on the dimmed screen closes the panel
}

void SideFilterPanel::setMenuButton(const std::shared_ptr<hv::Button>& button) {
    // A button may be bound before the panel has a host; its taps do nothing until isBuilt() is
    // true.
    if (!button) return;
    button->addTarget(hv::ControlEvent::TouchUpInside, hv::guarded(this, [this](hv::Control&) { showMenu(); }));
}

// Asks the view itself rather than a flag, so a panel whose view was taken off its host in some
// other way can be inserted again.
bool SideFilterPanel::isBuilt() const { return backgroundMenuView_ && backgroundMenuView_->superview(); }

void SideFilterPanel::insertMenuButtonOnView(const std::shared_ptr<hv::View>& host) {
    if (!host || isBuilt()) return;
    host_ = host;
    const hv::Rect bounds = host->bounds();
    // Refitted to the host, whose size may differ from the screen's: the width stays, and the
    // panel waits at the host's right edge.
    backgroundMenuView_->setFrame(hv::Rect(bounds.width(), 0, backgroundMenuView_->frame().width(), bounds.height()));
    opacityView_->setFrame(hv::Rect(0, 0, bounds.width(), bounds.height()));
    // The dimming goes on first so that the panel lies above it.
    host->addSubview(opacityView_);
    host->addSubview(backgroundMenuView_);
}

void SideFilterPanel::removeFromHost() {
    // Closing comes first because dismissMenu() reads the width of the superview. The null checks
    // below cover a panel on which build() never ran.
    if (isOpen_) dismissMenu();
    if (opacityView_) opacityView_->removeFromSuperview();
    if (backgroundMenuView_) backgroundMenuView_->removeFromSuperview();
    host_.reset();
}

void SideFilterPanel::setArray(std::vector<Section> sections, std::vector<std::optional<std::size_t>> chosen) {
    sections_ = std::move(sections);
    // Keeps chosen_ as long as sections_, with valid rows only; nameBtnClick() and checkBtnClick()
    // index by it without checking again. With sections of 3 and 2 values, {1, 5, 0} is cut to {1,
    // 5}, and the 5 is then cleared as out of range.
    chosen.resize(sections_.size());
    for (std::size_t i = 0; i < sections_.size(); ++i)
        if (chosen[i] && *chosen[i] >= sections_[i].values.size()) chosen[i].reset();
    chosen_ = std::move(chosen);
    grid_->reloadData();
}

std::optional<std::size_t> SideFilterPanel::chosenRow(std::size_t section) const {
    return section < chosen_.size() ? chosen_[section] : std::nullopt;
}

void SideFilterPanel::showMenu() {
    if (isOpen_ || !isBuilt()) return;
    isOpen_ = true;
    // Made anew for each opening and dropped on closing. It holds the panel weakly, since the
    // panel owns it and a strong capture would be a cycle.
    singleTap_ = std::make_shared<hv::TapGestureRecognizer>(
        [weak = weak_from_this()](hv::GestureRecognizer&) {
            if (auto panel = weak.lock()) panel->dismissMenu();
        });
    opacityView_->addGestureRecognizer(singleTap_);
    backgroundMenuView_->setHidden(false);
    opacityView_->setHidden(false);
    // The resting x: a panel of 300 on a host of 375 stops at 75, which leaves the dimmed strip.
    const double left = backgroundMenuView_->superview()->bounds().width() - backgroundMenuView_->frame().width();
    hv::View::animate(hv::Seconds(kSlideDuration), [this, left] {
        auto frame = backgroundMenuView_->frame();
        backgroundMenuView_->setFrame(hv::Rect(left, frame.y(), frame.width(), frame.height()));
        opacityView_->setAlpha(1);
    });
}

void SideFilterPanel::dismissMenu() {
    if (!isOpen_) return;
    isOpen_ = false;
    // Removed by raw pointer, so this has to happen before the reset releases the recognizer.
    if (singleTap_) opacityView_->removeGestureRecognizer(singleTap_.get());
    singleTap_.reset();
    auto parent = backgroundMenuView_->superview();
    // With no superview the screen's width stands in for the host's.
    const double right = parent ? parent->bounds().width() : hv::Screen::bounds().size.width;
    hv::View::animate(hv::Seconds(kSlideDuration), [this, right] {
        auto frame = backgroundMenuView_->frame();
        backgroundMenuView_->setFrame(hv::Rect(right, frame.y(), frame.width(), frame.height()));
        opacityView_->setAlpha(0);
    });
    // Off screen once slid out: nothing of it is left to touch.
    backgroundMenuView_->setHidden(true);
    opacityView_->setHidden(true);
}

void SideFilterPanel::nameBtnClick(std::size_t section, std::size_t row) {
    if (section >= sections_.size() || row >= sections_[section].values.size()) return;
    auto& chosen = chosen_[section];
    // An empty optional equals no row, so a first tap goes on to the assignment. With row 2
    // chosen, a tap on 2 clears it and a tap on 4 moves the choice to 4.
    if (chosen == row) chosen.reset();
    else chosen = row;
    // Only this section's rows change.
    grid_->reloadData();
}

void SideFilterPanel::resetBtnClick() {
    // Overwrites the entries without changing their number, so chosen_ stays parallel to
    // sections_. The delegate is told last and already finds every choice cleared.
    std::fill(chosen_.begin(), chosen_.end(), std::nullopt);
    grid_->reloadData();
    if (auto delegate = delegate_.lock()) delegate->resetBtnClick();
}

void SideFilterPanel::checkBtnClick() {
    std::vector<hv::IndexPath> chosen;
    // Ascending order gives the delegate its section order. A chosen value with empty text is
    // marked in the grid but left out here.
    for (std::size_t i = 0; i < chosen_.size(); ++i)
        if (chosen_[i] && !sections_[i].values[*chosen_[i]].empty()) chosen.push_back(hv::IndexPath{i, *chosen_[i]});
    if (auto delegate = delegate_.lock()) delegate->checkBtnClickWithArr(chosen);
    dismissMenu();
}

std::size_t SideFilterPanel::numberOfRowsInSection(hv::TableView&, std::size_t section) {
    if (section >= sections_.size()) return 0;
    // Rounds up, so one value more than a full row takes two rows, and no values take none.
    return (sections_[section].values.size() + kPanelPerRow - 1) / kPanelPerRow;
}

hv::TableViewCellPtr SideFilterPanel::cellForRowAtIndexPath(hv::TableView& table, hv::IndexPath path) {
    // The cast gives null both when there is no cell to reuse and when it is of another type; a
    // new one is made then.
    auto cell = std::dynamic_pointer_cast<FilterValueCell>(table.dequeueReusableCellWithIdentifier(FilterValueCell::kIdentifier));
    if (!cell) cell = std::make_shared<FilterValueCell>();
    const auto& values = sections_[path.section].values;
    const std::size_t first = path.row * kPanelPerRow;
    // Both ends are clamped: the last row may be short, and a row past the end comes out empty
    // instead of forming an invalid iterator.
    std::vector<std::string> shown(values.begin() + std::ptrdiff_t(std::min(first, values.size())),
                                   values.begin() + std::ptrdiff_t(std::min(first + kPanelPerRow, values.size())));
    std::optional<std::size_t> marked;
    // The mark is a position within this row, not within the section: if a row held 3 values,
    // value 4 would be marked at 1 in the row whose first is 3.
    if (auto chosen = chosenRow(path.section); chosen && *chosen >= first && *chosen < first + kPanelPerRow)
        marked = *chosen - first;
    cell->configure(shown, marked);
    // Set again on every use, because a reused cell still carries the section and first value of
    // its former row.
    cell->onTap = [weak = weak_from_this(), section = path.section, first](std::size_t index) {
        if (auto panel = weak.lock()) panel->nameBtnClick(section, first + index);
    };
    return cell;
}

std::string SideFilterPanel::titleForHeaderInSection(hv::TableView&, std::size_t section) {
    return section < sections_.size() ? sections_[section].title : std::string();
}

std::optional<double> SideFilterPanel::heightForRowAtIndexPath(hv::TableView&, hv::IndexPath) {
    return FilterValueCell::kRowHeight;
}
