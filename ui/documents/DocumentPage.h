#pragma once
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Json.h"

// The complete page of a server document built from its page reply ("body" HTML
// with picture markers, "imgs" with "src" and "ref"): header with title, source and
// time, pictures sized to the screen, links of the document's folder made absolute,
// the stylesheet.
struct DocumentPage {
    struct Input {
        hv::Json reply;
        std::string title, source, createDate;  // an empty header when all are empty
        bool hasSource = false;
        std::string downloadBase;  // base URL joined with the download folder
        std::string linkFolder;    // relative links into this folder get the download base
        double screenWidth = 375;
        bool placeholdersOnly = false;  // no-image mode without Wi-Fi
        std::string placeholderFile;    // address of the app's own placeholder picture
        std::string stylesheetFile;     // address of the page stylesheet
    };

    std::string html;
    // The photo addresses by picture number (position = number − 1).
    std::vector<std::string> photos;

    static DocumentPage build(const Input& in);
    // The picture number in a marker such as "<!--IMG3-->": after "--", after "IMG".
    static std::optional<long long> pictureNumber(const std::string& ref);
    // Text for inside an HTML element: & < > " ' escaped.
    static std::string escapeHtml(const std::string& text);
    // The address ("file://...") of the pages' stylesheet in `cacheFolder`, written
    // there first when it is missing or differs.
    static std::string stylesheetIn(const std::string& cacheFolder);
    // The index of a picture link ("pic://largeImage:?3"): the digits after "?".
    static std::size_t pictureIndex(const std::string& link);
};
