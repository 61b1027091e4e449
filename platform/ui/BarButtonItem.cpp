/*
 * Builds bar items and decides what they show and how they react to a tap. The factories fill in
 * just the fields of their kind and leave the rest at defaults; displayTitle and press then test
 * those fields in a fixed order, so the first one that is set wins. A setter used later can
 * therefore change which one counts.
 */
#include "platform/ui/BarButtonItem.h"

#include "platform/ui/View.h"

namespace hv {

BarButtonItem::BarButtonItem(std::string title, Style style, Action action)
    : title_(std::move(title)), style_(style), action_(std::move(action)) {}

std::shared_ptr<BarButtonItem> BarButtonItem::withTitle(std::string title, Style style, Action action) {
    return std::make_shared<BarButtonItem>(std::move(title), style, std::move(action));
}

std::shared_ptr<BarButtonItem> BarButtonItem::withImage(std::string imageName, Style style, Action action) {
    // The title stays empty because displayTitle would prefer it to the image name.
    auto item = std::make_shared<BarButtonItem>(std::string(), style, std::move(action));
    item->imageName_ = std::move(imageName);
    return item;
}

std::shared_ptr<BarButtonItem> BarButtonItem::withSystemItem(SystemItem kind, Action action) {
    auto item = std::make_shared<BarButtonItem>(std::string(), Style::Plain, std::move(action));
    item->systemItem_ = kind;
    // The Done kind also takes the Done style; other kinds stay Plain.
    if (kind == SystemItem::Done) item->style_ = Style::Done;
    return item;
}

std::shared_ptr<BarButtonItem> BarButtonItem::withCustomView(std::shared_ptr<View> view) {
    auto item = std::make_shared<BarButtonItem>();
    item->customView_ = std::move(view);
    return item;
}

std::string BarButtonItem::displayTitle() const {
    // A title set later on a system item replaces its caption, since the kind is looked at last.
    if (!title_.empty()) return title_;
    if (!imageName_.empty()) return imageName_;
    switch (systemItem_) {
        case SystemItem::None: return {};
        case SystemItem::Done: return "Done";
        case SystemItem::Cancel: return "Cancel";
        case SystemItem::Edit: return "Edit";
        case SystemItem::Save: return "Save";
        case SystemItem::Add: return "+";
        // Spacers have no caption, just like an item without a kind.
        case SystemItem::FlexibleSpace:
        case SystemItem::FixedSpace: return {};
        case SystemItem::Compose: return "Compose";
        case SystemItem::Reply: return "Reply";
        case SystemItem::Action: return "Action";
        case SystemItem::Organize: return "Organize";
        case SystemItem::Bookmarks: return "Bookmarks";
        case SystemItem::Search: return "Search";
        case SystemItem::Refresh: return "Refresh";
        case SystemItem::Stop: return "Stop";
        case SystemItem::Camera: return "Camera";
        case SystemItem::Trash: return "Trash";
        case SystemItem::Play: return "Play";
        case SystemItem::Pause: return "Pause";
        case SystemItem::Rewind: return "Rewind";
        case SystemItem::FastForward: return "FastForward";
        case SystemItem::Undo: return "Undo";
        case SystemItem::Redo: return "Redo";
    }
    // Reached only if systemItem_ holds a value outside the enumerators, as each of them returns
    // above.
    return {};
}

bool BarButtonItem::press() {
    if (!enabled_) return false;
    // The view comes before the action: when both are set, action_ does not run here, and the
    // result is whatever the view's tap reports.
    if (customView_) return customView_->tap();
    if (!action_) return false;
    // Locking the weak pointer gives null for an item not owned by a shared_ptr, where
    // shared_from_this would throw.
    auto keep = weak_from_this().lock();  // the action may replace this item on its bar
    action_(*this);
    return true;
}

}  // namespace hv
