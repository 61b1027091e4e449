#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/View.h"

namespace hv {
class Button;
}
class FilterSection;

// The button grid of one filter section. Buttons flow in rows across the screen;
// a tap selects by the section's type and tells the panels through the
// notifications "DKFilterButtonClicked" and "DKNotificationPickItem".
class FilterSectionCell : public hv::View {
public:
    static constexpr const char* kButtonClicked = "DKFilterButtonClicked";
    static constexpr const char* kPickItem = "DKNotificationPickItem";
    static constexpr double kFontSize = 16;

    FilterSectionCell();
    FilterSectionCell(const std::shared_ptr<FilterSection>& model, double width);
    const char* kind() const override { return "FilterSectionCell"; }

    double buttonWidth = 92;
    long buttonHeight = 30;
    long paddingHorizontal = 8;
    long paddingVertical = 9;
    long paddingBottom = 0;
    double maxViewWidth = 320;
    hv::Color buttonNormalColor = hv::Color::rgb(0xBD, 0xBD, 0xBD);
    hv::Color buttonHighlightColor = hv::Color::rgb(0x00, 0x94, 0xC6);

    std::shared_ptr<FilterSection> filterData() const { return filterData_.lock(); }
    const std::vector<std::shared_ptr<hv::Button>>& buttons() const { return buttons_; }
    const std::vector<std::shared_ptr<hv::Button>>& selectedbuttons() const { return selectedbuttons_; }
    const std::shared_ptr<hv::Button>& selectingButton() const { return selectingButton_; }
    const std::vector<double>& widthBtnArray() const { return widthBtnArray_; }

    void initButtons();
    void layoutSubviews() override;
    double getEstimatedHeight() const;
    void buttonSelected(const std::shared_ptr<hv::Button>& button);
    // Gives the waiting pick button the chosen text; no button waits afterwards.
    void setSelectedChoice(const std::string& text);
    std::vector<std::string> getSelectedValues() const;

private:
    void paint(hv::Button& button, bool selected) const;
    void removeSelected(const hv::Button* button);

    std::weak_ptr<FilterSection> filterData_;
    std::vector<std::shared_ptr<hv::Button>> buttons_, selectedbuttons_;
    std::shared_ptr<hv::Button> selectingButton_;
    std::vector<double> widthBtnArray_;
};
