#pragma once
#include "platform/foundation/Json.h"

// The home page's feature menus ("MenuArray.plist" of the app's resources): a list
// of eight lists, one per category of the strip, each a list of dictionaries with
// "title", "img" and "keyWord" (the entry code). Read anew at every call, as the
// page reads it at every opening of a menu.
class HomeMenuFile {
public:
    static constexpr const char* kName = "MenuArray.plist";
    static hv::Json load();
    // The features of one category; an empty list for an index out of range.
    static hv::Json category(std::size_t index);
};
