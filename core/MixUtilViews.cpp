// View styling shared by the screens: rounded buttons, dashed borders, label sizing.
#include <cmath>
#include <cstdlib>

#include "core/MixUtil.h"
#include "platform/foundation/Device.h"
#include "platform/ui/Label.h"
#include "platform/ui/ShapeView.h"

void MixUtil::setButtonType(hv::View& view) {
    // Clipping keeps the view's content inside the rounded corners set next.
    view.setClipsToBounds(true);
    view.setCornerRadius(5);
    view.setBorderWidth(0);
}

// Lays a separate shape view over the given one and rounds that view to the same radius. The path
// is worked out from the bounds at the time of the call, so call it once the view has its final
// size; each call adds another outline.
void MixUtil::drawDashedBorder(hv::View& view, double cornerRadius, double borderWidth, int dashPattern,
                               int spacePattern, std::optional<hv::Color> borderColor, int borderType) {
    using E = hv::PathElement;
    const double w = view.bounds().width(), h = view.bounds().height(), r = cornerRadius;
    auto move = [](double x, double y) { return E{E::Kind::MoveTo, {x, y}}; };
    auto lineTo = [](double x, double y) { return E{E::Kind::LineTo, {x, y}}; };
    auto arc = [r](double cx, double cy, double from, double to) {
        E e;
        e.kind = E::Kind::Arc;
        e.center = {cx, cy};
        e.radius = r;
        e.startAngle = from;
        e.endAngle = to;
        e.clockwise = true;
        return e;
    };
    // An open outline from the lower left corner round the four corners, laid on top.
    auto layer = std::make_shared<hv::ShapeView>(view.bounds());
    // Each arc starts where the line before it ends. With a width of 100, a height of 40 and a
    // radius of 5, the path starts at (0, 35), rises to (0, 5), turns to (5, 0), and the last arc
    // comes back to (0, 35).
    layer->path = {move(0, h - r),          lineTo(0, r),
                   arc(r, r, M_PI, -M_PI / 2), lineTo(w - r, 0),
                   arc(w - r, r, -M_PI / 2, 0), lineTo(w, h - r),
                   arc(w - r, h - r, 0, M_PI / 2), lineTo(r, h),
                   arc(r, h - r, M_PI / 2, M_PI)};
    layer->setBackgroundColor(hv::Color::clear());
    layer->fillColor = hv::Color::clear();
    layer->setClipsToBounds(false);
    layer->strokeColor = borderColor.value_or(hv::Color::black());
    layer->lineWidth = borderWidth;
    layer->lineCap = hv::ShapeView::LineCap::Round;
    // Only type 0 is dashed; another value leaves a solid line and the two pattern lengths unused.
    if (borderType == 0) layer->lineDashPattern = {double(dashPattern), double(spacePattern)};
    view.addSubview(std::move(layer));
    view.setCornerRadius(cornerRadius);
}

void MixUtil::lableAdaptIOS10(hv::Label& label) {
    // The conversion stops at the second point, so "10.3.1" compares as 10.3 and "9.3.5" as 9.3.
    if (std::strtod(hv::Device::systemVersion().c_str(), nullptr) >= 10) label.sizeToFit();
}
