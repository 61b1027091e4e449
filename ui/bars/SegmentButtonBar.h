#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/Font.h"
#include "platform/ui/View.h"

namespace hv {
class Button;
}
class SegmentButtonBar;

class SegmentButtonBarDelegate {
public:
    virtual ~SegmentButtonBarDelegate() = default;
    // The user tapped the button at `index` (from 0).
    virtual void hVSegmentView(SegmentButtonBar& view, std::size_t index) = 0;
};

// A bar of buttons with a sliding underline (type 1), changing backgrounds (type 2)
// or images (type 3) that reports the tapped index to its delegate.
class SegmentButtonBar : public hv::View {
public:
    explicit SegmentButtonBar(hv::Rect frame);

    int type = 1;
    hv::Font textFont = hv::Font::systemFontOfSize(15);
    hv::Color textNormalColor = hv::Color::black();
    std::optional<hv::Color> textSeletedColor;  // unset: textNormalColor
    hv::Color backgroundNormalColor = hv::Color::white();
    hv::Color backgroundSeletedColor = hv::Color::white();
    hv::Color linColor = hv::Color::rgb(3, 122, 255);
    std::optional<double> linWidth;  // unset: the button's width

    std::weak_ptr<SegmentButtonBarDelegate> delegate;

    const std::vector<std::string>& titleArray() const { return titleArray_; }
    // Builds the buttons for the current type (1 or 2; any other builds nothing).
    void loadTitleArray(std::vector<std::string> titles);
    // Builds image buttons; selected images are optional.
    void loadNormalImage(std::vector<std::string> normal, std::vector<std::string> selected = {});
    // Selects as if tapped, runs `action` afterwards, and tells the delegate nothing.
    void selectedSegmentIndex(std::size_t index, const std::function<void()>& action = {});

    const std::vector<std::shared_ptr<hv::Button>>& buttons() const { return buttons_; }
    const std::shared_ptr<hv::View>& lineView() const { return line_; }

private:
    void clear();
    std::shared_ptr<hv::Button> makeButton(std::size_t i, std::size_t n, double height, bool system);
    void select(std::size_t index);
    hv::Color selectedTextColor() const { return textSeletedColor.value_or(textNormalColor); }

    hv::Rect storedFrame_;
    std::vector<std::string> titleArray_, normalImages_, selectedImages_;
    std::vector<std::shared_ptr<hv::Button>> buttons_;
    std::shared_ptr<hv::View> line_;
};
