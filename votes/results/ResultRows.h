#pragma once
#include <memory>
#include <optional>
#include <string>

#include "platform/ui/Geometry.h"

namespace hv {
class Label;
class TableView;
class TableViewCell;
}  // namespace hv

// What the two result reports share: their wrapping labels, the purple headings and
// the reusable result row, emptied of what an earlier row built in it.
class ResultRows {
public:
    static constexpr const char* kCellIdentifier = "questResultCell";
    static hv::Color headingColor() { return hv::Color::rgb(128, 0, 128); }
    // A label at x 10, the screen's width less 20 wide.
    static std::shared_ptr<hv::Label> label(double y, const std::string& text, double size, double height,
                                            std::optional<hv::Color> color = std::nullopt);
    static std::shared_ptr<hv::TableViewCell> emptyCell(hv::TableView& table);
    // The text's height at the screen's width less 20, in 17 (title) or 14 points, at least 21.
    static double calString(const std::string& text, bool isTitle);
};
