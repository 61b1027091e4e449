#pragma once
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/TableViewCell.h"

namespace hv {
class Button;
}

// A row of value buttons of the side filter panel, up to kPerRow in a row. Each time it
// is drawn it is told which of its values is chosen, so a reused row is marked exactly
// for its own values.
class FilterValueCell : public hv::TableViewCell {
public:
    static constexpr const char* kIdentifier = "RightCollectionViewCell";
    static constexpr std::size_t kPerRow = 3;
    static constexpr double kButtonWidth = 86, kButtonHeight = 38, kRowHeight = 48;

    FilterValueCell();

    // Shows `values` (at most kPerRow), `chosen` (an index among them) marked.
    void configure(const std::vector<std::string>& values, std::optional<std::size_t> chosen);
    // A tap on the value at this index of the row.
    std::function<void(std::size_t)> onTap;

    const std::vector<std::shared_ptr<hv::Button>>& buttons() const { return buttons_; }
    // Whether the button at `index` shows the chosen look.
    bool isMarked(std::size_t index) const;

    void layoutSubviews() override;

    // The plain and the chosen look of a value button.
    static void btnCirccel(hv::Button& button);
    static void setIsSelected(hv::Button& button, bool selected);

private:
    std::vector<std::shared_ptr<hv::Button>> buttons_;
};
