#pragma once
#include <functional>
#include <memory>
#include <string>

#include "platform/ui/Geometry.h"

namespace hv {

class View;

// A button of a navigation bar or toolbar: a title, an image, a system kind or a custom view.
class BarButtonItem : public std::enable_shared_from_this<BarButtonItem> {
public:
    enum class Style { Plain, Bordered, Done };
    enum class SystemItem {
        None, Done, Cancel, Edit, Save, Add, FlexibleSpace, FixedSpace, Compose, Reply, Action,
        Organize, Bookmarks, Search, Refresh, Stop, Camera, Trash, Play, Pause, Rewind,
        FastForward, Undo, Redo
    };
    using Action = std::function<void(BarButtonItem&)>;

    BarButtonItem() = default;
    BarButtonItem(std::string title, Style style, Action action = {});
    static std::shared_ptr<BarButtonItem> withTitle(std::string title, Style style = Style::Plain,
                                                    Action action = {});
    static std::shared_ptr<BarButtonItem> withImage(std::string imageName, Style style = Style::Plain,
                                                    Action action = {});
    static std::shared_ptr<BarButtonItem> withSystemItem(SystemItem item, Action action = {});
    static std::shared_ptr<BarButtonItem> withCustomView(std::shared_ptr<View> view);

    const std::string& title() const { return title_; }
    void setTitle(std::string t) { title_ = std::move(t); }
    const std::string& imageName() const { return imageName_; }
    void setImageName(std::string n) { imageName_ = std::move(n); }
    Style style() const { return style_; }
    void setStyle(Style s) { style_ = s; }
    SystemItem systemItem() const { return systemItem_; }
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool e) { enabled_ = e; }
    int tag() const { return tag_; }
    void setTag(int t) { tag_ = t; }
    double width() const { return width_; }
    void setWidth(double w) { width_ = w; }
    Color tintColor() const { return tint_; }
    void setTintColor(Color c) { tint_ = c; }
    const std::shared_ptr<View>& customView() const { return customView_; }
    void setCustomView(std::shared_ptr<View> v) { customView_ = std::move(v); }
    const Action& action() const { return action_; }
    void setAction(Action a) { action_ = std::move(a); }
    // What a person calls an item that shows only a picture.
    const std::string& accessibilityLabel() const { return accessibilityLabel_; }
    void setAccessibilityLabel(std::string label) { accessibilityLabel_ = std::move(label); }

    // What the bar shows for the item: its title, else its image name, else the
    // system kind's caption.
    std::string displayTitle() const;

    // A tap as the user makes it: nothing when disabled; a custom view gets the tap
    // itself, otherwise the action runs. Returns whether something reacted.
    bool press();

private:
    std::string title_;
    std::string imageName_, accessibilityLabel_;
    Style style_ = Style::Plain;
    SystemItem systemItem_ = SystemItem::None;
    bool enabled_ = true;
    int tag_ = 0;
    double width_ = 0;
    Color tint_ = Color::clear();
    std::shared_ptr<View> customView_;
    Action action_;
};

using BarButtonItemPtr = std::shared_ptr<BarButtonItem>;

}  // namespace hv
