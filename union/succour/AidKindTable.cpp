/*
 * Builds one tab of the aid screen as a table of two sections. make() creates the table and
 * attaches a record list to it for the member's own records in section 0; the policy in section 1
 * is a single row made here. Row content and row height both come from AidPolicy for the same
 * code, so they agree. The header of the records section carries a link that reports the kind
 * through onShowAll.
 */
#include "union/succour/AidKindTable.h"

#include "platform/core/Guarded.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/ViewController.h"
#include "union/succour/AidKind.h"
#include "union/succour/AidPolicyPanel.h"
#include "union/succour/SuccourRecordCell.h"

namespace {
constexpr std::size_t kPolicySection = 1;
constexpr const char* kAidPolicyCell = "AidPolicyCell";
}  // namespace

std::shared_ptr<AidKindTable> AidKindTable::make(const AidKind& kind, hv::Rect frame,
                                                 const std::shared_ptr<hv::ViewController>& screen) {
    // The constructor is private, so make_shared cannot reach it. The tab has to be in a
    // shared_ptr before the list is made, because the list's host takes it.
    std::shared_ptr<AidKindTable> tab(new AidKindTable(kind));
    tab->table_ = std::make_shared<hv::TableView>(frame, hv::TableView::Style::Plain);
    tab->table_->setAllowsSelection(false);
    // The path is empty because this list has no address of its own to load from; rowsKey names
    // the place of the kind's rows in the member's answer.
    ListModel::Options options{.path = "", .rowsKey = kind.replyKey, .emptyText = "暫無幫扶數據", .emptyRowHeight = 50};
    options.handed = true;
    // Needs table_ to be set already, since the host is given the table along with the tab.
    tab->records_ = Records::whole(ListModel::Host{tab->table_, screen, tab, tab, 0}, std::move(options));
    SuccourRecordCell::describeRows(*tab->records_);
    return tab;
}

hv::TableViewCellPtr AidKindTable::cellForRowAtIndexPath(hv::TableView&, hv::IndexPath) {
    // The policy row: built fresh for its kind, never reused.
    auto panel = AidPolicyPanel::forKind(kind_.code);
    // The path is ignored, so this method must be asked only for the policy section.
    auto cell = std::make_shared<hv::TableViewCell>(hv::TableViewCell::Style::Default, kAidPolicyCell);
    cell->setSelectionStyle(hv::TableViewCell::SelectionStyle::None);
    cell->setFrame(panel->frame());
    cell->contentView()->addSubview(panel);
    return cell;
}

std::optional<double> AidKindTable::heightForRowAtIndexPath(hv::TableView&, hv::IndexPath path) {
    // No height is given for the records section, which leaves it to be settled elsewhere.
    if (path.section != kPolicySection) return std::nullopt;
    return AidPolicy::ofKind(kind_.code).panelHeight;
}

hv::ViewPtr AidKindTable::viewForHeaderInSection(hv::TableView& table, std::size_t section) {
    const double width = hv::Screen::mainSize().width;
    auto header = std::make_shared<hv::View>(hv::Rect(0, 0, width, 37));
    header->setBackgroundColor(hv::Color::rgb(245, 245, 245));
    auto title = std::make_shared<hv::Label>();
    title->setFrame(hv::Rect(8, 8, 100, 21));
    title->setFont(hv::Font::systemFontOfSize(15));
    title->setText(section == kPolicySection ? "幫扶政策" : "我的幫扶");
    header->addSubview(title);
    if (section != kPolicySection) {
        auto link = hv::Button::buttonWithType(hv::Button::Type::Custom);
        // The link ends 8 points from the right edge: at a width of 375 it starts at 247 and ends
        // at 367.
        link->setFrame(hv::Rect(width - 128, 5, 120, 26));
        link->setTitle("查看所有 >>>", hv::ControlState::Normal);
        link->setTitleColor(table.tintColor(), hv::ControlState::Normal);
        link->titleLabel()->setFont(hv::Font::systemFontOfSize(13));
        link->titleLabel()->setTextAlignment(hv::TextAlignment::Right);
        // Without an onShowAll handler a tap does nothing.
        link->addTarget(hv::ControlEvent::TouchUpInside, hv::guarded(this, [this](hv::Control&) {
                            if (onShowAll) onShowAll(kind_);
                        }));
        header->addSubview(link);
    }
    return header;
}
