#pragma once
#include <string>

#include "platform/foundation/Json.h"

// One picture of the carousel: what it shows (picture and caption) and what the
// screen gets back when the picture is tapped. A value: the texts are copies.
class CarouselItem {
public:
    CarouselItem() = default;
    CarouselItem(std::string title, std::string image, std::string uniqueId, std::string customeId = {})
        : title(std::move(title)), image(std::move(image)), uniqueId(std::move(uniqueId)),
          customeId(std::move(customeId)) {}

    // From the keys "title", "image" and "uniqueId" (numbers are taken as text); a
    // missing key, or a value that is not a dictionary, leaves the fields empty.
    // `customeId` is never read from a dictionary.
    static CarouselItem initWithDict(const hv::Json& dict);

    std::string title;      // caption under the picture
    std::string image;      // server path of the picture, fetched through the cache
    std::string uniqueId;   // id of the advertised record ("-99999" marks a stand-by item)
    std::string customeId;  // a second id of the screen's choosing (the home page: "pub", "wares", "shop")

    bool operator==(const CarouselItem&) const = default;
};
