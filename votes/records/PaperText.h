#pragma once
#include <string>

// The text measurement the paper screens share: the height of a text in the system
// font of `size`, wrapping at `width` (unbounded height).
class PaperText {
public:
    static double height(const std::string& text, double width, double size);
    // The height of a row around a text: text + 16 when taller than one 21-point line, else 37.
    static double row(double textHeight) { return textHeight > 21 ? textHeight + 16 : 37; }
    static double screenWidth();
};
