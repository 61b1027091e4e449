#pragma once
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/IndexPath.h"
#include "platform/ui/TableView.h"

namespace hv {
class Button;
class Label;
class TapGestureRecognizer;
class View;
}  // namespace hv

// What the side filter panel tells its host; both optional.
class SideFilterPanelDelegate {
public:
    virtual ~SideFilterPanelDelegate() = default;
    // "確定": the chosen value of each section that has one, as (section, row), in
    // section order (possibly none). The panel closes afterwards.
    virtual void checkBtnClickWithArr(const std::vector<hv::IndexPath>& chosen) {}
    // "重置": every choice was cleared; the panel stays open.
    virtual void resetBtnClick() {}
};

// A filter panel that slides in from the right over the host view (the window),
// leaving a dimmed strip on the left: a section per attribute with its values as
// buttons, at most one chosen per section, and "重置" and "確定" along its bottom.
// It is built on its host once and leaves it when the panel goes (or on
// `removeFromHost`); it holds its delegate weakly. Its choices are kept by position
// and drawn from there, so a redrawn row is marked exactly for the chosen values.
class SideFilterPanel : public std::enable_shared_from_this<SideFilterPanel>,
                        public hv::TableViewDataSource,
                        public hv::TableViewDelegate {
public:
    static constexpr double kDimmedStrip = 75;
    static constexpr double kSlideDuration = 0.4;
    static constexpr const char* kTitle = "    篩選";

    struct Section {
        std::string title;
        std::vector<std::string> values;
    };

    static std::shared_ptr<SideFilterPanel> make();
    ~SideFilterPanel() override;

    void setDelegate(std::weak_ptr<SideFilterPanelDelegate> delegate) { delegate_ = std::move(delegate); }
    // The host's button that opens the panel.
    void setMenuButton(const std::shared_ptr<hv::Button>& button);
    // Builds the panel on `host` (the window); nothing while it is built already.
    void insertMenuButtonOnView(const std::shared_ptr<hv::View>& host);
    // Takes the panel's views off their host.
    void removeFromHost();
    bool isBuilt() const;

    // New sections; `chosen` (one entry per section, none where nothing is chosen)
    // marks the values chosen from the start. The grid is drawn again.
    void setArray(std::vector<Section> sections, std::vector<std::optional<std::size_t>> chosen = {});
    const std::vector<Section>& sections() const { return sections_; }
    std::optional<std::size_t> chosenRow(std::size_t section) const;

    void showMenu();
    void dismissMenu();
    bool isOpen() const { return isOpen_; }

    // A tap on the value at (section, row): chooses it, or clears the section's choice
    // when it was the chosen one.
    void nameBtnClick(std::size_t section, std::size_t row);
    void resetBtnClick();
    void checkBtnClick();

    const std::shared_ptr<hv::View>& panelView() const { return backgroundMenuView_; }
    const std::shared_ptr<hv::View>& dimmingView() const { return opacityView_; }
    const std::shared_ptr<hv::TableView>& tableView() const { return grid_; }
    const std::shared_ptr<hv::Button>& resetButton() const { return resetButton_; }
    const std::shared_ptr<hv::Button>& confirmButton() const { return confirmButton_; }

    // hv::TableViewDataSource / hv::TableViewDelegate
    std::size_t numberOfSectionsInTableView(hv::TableView&) override { return sections_.size(); }
    std::size_t numberOfRowsInSection(hv::TableView&, std::size_t section) override;
    hv::TableViewCellPtr cellForRowAtIndexPath(hv::TableView& table, hv::IndexPath path) override;
    std::string titleForHeaderInSection(hv::TableView&, std::size_t section) override;
    std::optional<double> heightForRowAtIndexPath(hv::TableView&, hv::IndexPath) override;

    SideFilterPanel() = default;

private:
    void build();

    std::weak_ptr<SideFilterPanelDelegate> delegate_;
    std::vector<Section> sections_;
    std::vector<std::optional<std::size_t>> chosen_;
    bool isOpen_ = false;
    std::weak_ptr<hv::View> host_;
    std::shared_ptr<hv::View> backgroundMenuView_, opacityView_;
    std::shared_ptr<hv::Label> titleLabel_;
    std::shared_ptr<hv::TableView> grid_;
    std::shared_ptr<hv::Button> resetButton_, confirmButton_;
    std::shared_ptr<hv::TapGestureRecognizer> singleTap_;
};
