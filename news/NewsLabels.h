#pragma once
#include <memory>
#include <string>

#include "platform/ui/Geometry.h"

namespace hv {
class Label;
class View;
}  // namespace hv

// The plain labels the news screens and cells lay out in code, made one way.
class NewsLabels {
public:
    // A label with `text`; a font size above 0 sets the system font of that size, and
    // 0 lines lets the text take as many lines as it needs.
    static std::shared_ptr<hv::Label> make(hv::Rect frame, std::string text = {}, double fontSize = 0, int lines = 1);
    // An empty label added to `parent`.
    static std::shared_ptr<hv::Label> addTo(hv::View& parent, hv::Rect frame);
};
