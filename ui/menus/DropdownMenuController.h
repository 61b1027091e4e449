#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/NotificationCenter.h"
#include "platform/ui/ViewController.h"
#include "ui/menus/ConditionDoubleTableView.h"
#include "ui/menus/DropdownButton.h"

class DropdownMenuDelegate {
public:
    virtual ~DropdownMenuDelegate() = default;
    // A choice in menu `index` ("0" to "2"): the list's values as texts.
    virtual void dropdownSelectedLeftIndex(const std::string& index, const std::vector<std::string>& values) {}
};

// A strip of condition titles with a list dropping down under the tapped one and a
// dimming mask over the owner's content. Remembers the last choice of every menu
// ("a-b", "0-0" until one is made) and reports each choice to its delegate.
class DropdownMenuController : public hv::ViewController,
                        public DropdownButtonDelegate,
                        public ConditionDoubleTableViewDelegate {
public:
    static std::shared_ptr<DropdownMenuController> initDropdownMenuWithFrame(hv::Rect frame, std::vector<std::string> titles,
                                                                      std::vector<ConditionMenuItems> lists);
    ~DropdownMenuController() override;

    std::shared_ptr<DropdownMenuDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<DropdownMenuDelegate> d) { delegate_ = std::move(d); }

    void viewDidLoad() override;

    // DropdownButtonDelegate
    void showDropdownMenu(long index) override;
    void hideDropdownMenu() override;
    // ConditionDoubleTableViewDelegate
    void selectedFirstValues(const std::vector<std::string>& values, const std::optional<std::string>& title) override;
    // The observer of "hideMenu".
    void hideMask();

    const std::shared_ptr<DropdownButton>& dropdownButton();
    const std::shared_ptr<ConditionDoubleTableView>& showList();
    const hv::ViewPtr& mask();

    hv::Rect m_frame;
    const std::vector<std::string>& titles() const { return titles_; }
    const std::vector<ConditionMenuItems>& menuItems() const { return menuItems_; }
    // New entries for menu `index` (lists that arrive from the server); shown the next
    // time that menu opens.
    void setMenuItems(std::size_t index, ConditionMenuItems items) {
        if (index < menuItems_.size()) menuItems_[index] = std::move(items);
    }
    const std::vector<std::string>& btnIndexArray() const { return btnIndexArray_; }
    long btnSelectedIndex() const { return btnSelectedIndex_; }

private:
    double heightBelowBar() const;

    std::weak_ptr<DropdownMenuDelegate> delegate_;
    std::vector<std::string> titles_;
    std::vector<ConditionMenuItems> menuItems_;
    std::vector<std::string> btnIndexArray_;
    long btnSelectedIndex_ = -1;
    std::shared_ptr<DropdownButton> dropdownButton_;
    std::shared_ptr<ConditionDoubleTableView> showList_;
    hv::ViewPtr mask_;
    hv::ObserverToken observer_ = 0;
};
