#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/Image.h"

// A QR code of a text: its UTF-8 bytes in 8-bit mode, error correction L, the
// smallest version that holds them. Drawn as a picture for the screen and as block
// characters for a terminal, both with a quiet margin of `kMargin` modules.
class QrCode {
public:
    static constexpr int kMargin = 3;

    // Nothing for an empty text or one too long for any version.
    static std::optional<QrCode> encode(std::string_view text);

    // Modules per row (and per column).
    int width() const { return width_; }
    bool dark(int x, int y) const;

    // A square picture of `side` points: black modules on a transparent ground, each
    // module side / (width + 2 x margin) points, the first module row at the top.
    hv::ImagePtr image(double side, double scale = 1.0) const;
    // Two module rows per line in half blocks, light modules and the margin drawn and
    // dark ones left blank, as phones read a code off a dark terminal.
    std::vector<std::string> blockLines() const;

private:
    int width_ = 0;
    std::vector<bool> modules_;  // row by row from the top
};
