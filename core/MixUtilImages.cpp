// Small pictures drawn in memory: a solid colour, a circle crop, a resize, text on a
// background.
#include "core/MixUtil.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/draw/ImageContext.h"
#include "platform/ui/Screen.h"

// Fills the rectangle from the origin over the whole size, so the picture has one colour edge to
// edge.
std::shared_ptr<const hv::Image> MixUtil::imageWithColor(hv::Color color, hv::Size size) {
    hv::ImageContext context(size);
    context.fillRect(hv::Rect(0, 0, size.width, size.height), color);
    return context.image();
}

// The clip must be set before the picture is drawn, because it limits only later drawing. It fills
// the picture's full bounds, so a 100 by 100 picture gives a circle while a 200 by 100 one gives
// an oval.
std::shared_ptr<const hv::Image> MixUtil::clipImageToCircle(const hv::Image& image) {
    hv::Size size = image.size();
    hv::ImageContext context(size);
    hv::Rect all(0, 0, size.width, size.height);
    context.clipToEllipse(all);
    context.drawImage(image, all);
    return context.image();
}

// Stretches the picture over the whole target without keeping its proportions: 200 by 100 drawn
// into 50 by 50 is squeezed to half its relative width.
std::shared_ptr<const hv::Image> MixUtil::convertImageWithTargetSize(const hv::Image& image, hv::Size targetSize) {
    hv::ImageContext context(targetSize);
    context.drawImage(image, hv::Rect(0, 0, targetSize.width, targetSize.height));
    return context.image();
}

std::shared_ptr<const hv::Image> MixUtil::createStringImage(const std::string& text, const hv::Image& bgimg,
                                                           hv::Point drawAtPoint, std::string_view strColor,
                                                           const hv::Font& strFont) {
    hv::Size size = bgimg.size();
    hv::ImageContext context(size, false, hv::Screen::scale());
    // The background goes first, since text drawn before it would be covered.
    context.drawImage(bgimg, hv::Rect(0, 0, size.width, size.height));
    context.drawText(text, drawAtPoint, strFont, colorFromHexRGB(strColor));
    return context.image();
}
