#pragma once
#include <string>
#include <string_view>

// What a picture says to someone who cannot see it. A photo reads as the thing it shows,
// a symbol as the sign a person would write for it.
namespace PictureNames {

// "選項B" -> "選項B的圖片"
inline std::string photoOf(std::string_view what) { return std::string(what) + "的圖片"; }

// The open/closed arrow of a part that folds.
inline const char* foldArrow(bool open) { return open ? "▴" : "▾"; }

// A like button: the heart, full when the person likes it.
inline const char* heart(bool liked) { return liked ? "♥" : "♡"; }

// A tick box.
inline const char* tickBox(bool ticked) { return ticked ? "☑" : "☐"; }

}  // namespace PictureNames
