#pragma once
#include <memory>
#include <string>

namespace hv {
class Label;
class View;
}  // namespace hv

// The plain labels of the record cells and panes, made one way.
// A label showing `text` in the label's own font.
std::shared_ptr<hv::Label> recordLabel(const std::string& text = {});
// A label showing `text` in the system font of `fontSize` points, added to `parent`.
std::shared_ptr<hv::Label> recordLabel(hv::View& parent, double fontSize, const std::string& text = {});
