/*
 * Encodes a text with libqrencode and copies the result into a square grid of modules, which is
 * then drawn either as pixels or as block characters. Both drawings read the grid through dark(),
 * which also answers for the margin around it.
 */
#include "ui/codes/QrCode.h"

#include <qrencode.h>

#include <cmath>
#include <memory>

#include "platform/draw/ImagePixels.h"

std::optional<QrCode> QrCode::encode(std::string_view text) {
    if (text.empty()) return std::nullopt;
    // Version 0: the smallest that fits; the data in 8-bit mode keeps case and bytes.
    std::unique_ptr<QRcode, void (*)(QRcode*)> code(
        QRcode_encodeData(static_cast<int>(text.size()), reinterpret_cast<const unsigned char*>(text.data()), 0,
                          QR_ECLEVEL_L),
        QRcode_free);
    if (!code || code->width <= 0) return std::nullopt;
    QrCode made;
    made.width_ = code->width;
    made.modules_.resize(static_cast<std::size_t>(code->width) * code->width);
    // The lowest bit of a libqrencode module byte is its colour, 1 for dark; the other bits tell
    // the module's role.
    for (std::size_t i = 0; i < made.modules_.size(); ++i) made.modules_[i] = (code->data[i] & 1) != 0;
    return made;
}

// Outside the grid counts as light, so the drawing loops can run over the margin without a check
// of their own.
bool QrCode::dark(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= width_) return false;
    return modules_[static_cast<std::size_t>(y) * width_ + x];
}

hv::ImagePtr QrCode::image(double side, double scale) const {
    const int pixels = static_cast<int>(std::lround(side * scale));
    if (pixels <= 0 || width_ <= 0) return nullptr;
    hv::ImagePixels drawn;
    drawn.width = drawn.height = pixels;
    drawn.argb.assign(static_cast<std::size_t>(pixels) * pixels, 0);
    const int across = width_ + 2 * kMargin;
    // With 21 modules, across is 27; at 270 pixels, pixel 30 gives 30 * 27 / 270 - 3 = 0, the
    // first module, and pixel 29 is still margin.
    auto moduleAt = [&](int pixel) { return pixel * across / pixels - kMargin; };
    for (int y = 0; y < pixels; ++y) {
        const int my = moduleAt(y);
        for (int x = 0; x < pixels; ++x)
            if (dark(moduleAt(x), my)) drawn.argb[static_cast<std::size_t>(y) * pixels + x] = 0xFF000000u;
    }
    return drawn.image(scale);
}

std::vector<std::string> QrCode::blockLines() const {
    std::vector<std::string> lines;
    if (width_ <= 0) return lines;
    const int first = -kMargin, last = width_ + kMargin;  // rows and columns [first, last)
    // 21 modules give 27 rows and so 14 lines; the last line has no second row, and its lower half
    // stays blank.
    for (int y = first; y < last; y += 2) {
        std::string line;
        for (int x = first; x < last; ++x) {
            const bool upper = !dark(x, y), lower = y + 1 < last && !dark(x, y + 1);
            line += upper && lower ? "█" : upper ? "▀" : lower ? "▄" : " ";
        }
        lines.push_back(std::move(line));
    }
    return lines;
}
