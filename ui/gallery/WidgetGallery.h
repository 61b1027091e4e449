#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace hv {
class ViewController;
}

// The shared views shown with sample data, for the terminal front end's "gallery"
// command (no screen of the app opens them). Each library adds its samples in its
// registration function.
class WidgetGallery {
public:
    using Factory = std::function<std::shared_ptr<hv::ViewController>()>;
    struct Sample {
        std::string name;
        Factory make;
    };

    // Adds or replaces the sample of that name.
    static void add(const std::string& name, Factory make);
    static const std::vector<Sample>& samples();
    // A new screen of the sample, or nullptr when the name is unknown.
    static std::shared_ptr<hv::ViewController> make(const std::string& name);
    // The gallery's list screen (a table of the samples, each opening its screen),
    // in a navigation controller whose "關閉" button dismisses it.
    static std::shared_ptr<hv::ViewController> makeBrowser();
};
