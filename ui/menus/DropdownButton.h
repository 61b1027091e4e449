#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/core/NotificationCenter.h"
#include "platform/ui/View.h"

class DropdownItem;

class DropdownButtonDelegate {
public:
    virtual ~DropdownButtonDelegate() = default;
    // The user opened title `index` (0 to 2).
    virtual void showDropdownMenu(long index) {}
    // The user tapped the open title again.
    virtual void hideDropdownMenu() {}
};

// The strip of three condition titles with their arrows. The open title's arrow is
// turned; a "hideMenu" notification turns the named title's arrow back.
class DropdownButton : public hv::View {
public:
    static constexpr int kItemTagBase = 1000;
    static constexpr double kArrowTurnDuration = 0.1;

    // Builds the strip from the first three titles (missing ones stay blank).
    static std::shared_ptr<DropdownButton> initWithFrame(hv::Rect frame, const std::vector<std::string>& titles);
    ~DropdownButton() override;
    const char* kind() const override { return "DropdownButton"; }

    std::shared_ptr<DropdownButtonDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<DropdownButtonDelegate> d) { delegate_ = std::move(d); }
    // Writes `title` into item `index`.
    void selectedItemIndex(long index, const std::string& title);

    std::shared_ptr<DropdownItem> item(long index);
    int lastTap() const { return m_lastTap; }
    const std::string& lastTapObj() const { return lastTapObj_; }
    // Left empty by the initialiser, as the strip keeps its titles in its items.
    std::vector<std::string> titles;

    explicit DropdownButton(hv::Rect frame);

private:
    void itemTapped(int tag);
    void turnArrow(int tag, double angle);
    void hideMenu(const hv::Notification& n);

    std::weak_ptr<DropdownButtonDelegate> delegate_;
    int m_lastTap = -1;
    std::string lastTapObj_;
    hv::ObserverToken observer_ = 0;
};
