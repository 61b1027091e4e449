#include "ui/carousel/CarouselItem.h"

CarouselItem CarouselItem::initWithDict(const hv::Json& dict) {
    CarouselItem item;
    if (!dict.is_object()) return item;
    // jsonAsText, not jsonText: an id often arrives as a number.
    auto text = [&dict](std::string_view key) {
        const hv::Json* v = hv::jsonFind(dict, key);
        return v ? hv::jsonAsText(*v) : std::string();
    };
    item.title = text("title");
    item.image = text("image");
    item.uniqueId = text("uniqueId");
    return item;
}
