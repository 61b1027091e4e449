#pragma once
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Json.h"

// The complete page of a document built from its page reply ("body" HTML with
// picture markers, "imgs" with "src" and "ref"): header with title, source and
// time, pictures sized to the screen, the stylesheet.
struct AnnouncePage {
    struct Input {
        hv::Json reply;
        std::string title, source, createDate;
        bool hasSource = false;
        std::string downloadBase;  // base URL joined with the download folder
        double screenWidth = 375;
        bool placeholdersOnly = false;  // no-image mode without Wi-Fi
        std::string placeholderFile;    // address of the app's own placeholder picture
        std::string stylesheetFile;     // address of the page stylesheet
    };

    std::string html;
    // The photo addresses by picture number (position = number − 1).
    std::vector<std::string> photos;

    static AnnouncePage build(const Input& in);
    // The picture number in a marker such as "<!--IMG3-->": after "--", after "IMG".
    static std::optional<long long> pictureNumber(const std::string& ref);
    // Text for inside an HTML element: & < > " ' escaped.
    static std::string escapeHtml(const std::string& text);
};
