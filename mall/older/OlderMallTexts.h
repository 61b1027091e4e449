#pragma once
#include <string>

// Measures shared by the older ware and shop pages.
inline constexpr double kRemarkFontSize = 14;

// The height a remark or usage rule needs at `width` in the 14-point system font,
// wrapped at characters, bounded by 2000 points.
double remarkHeightOf(const std::string& text, double width);
