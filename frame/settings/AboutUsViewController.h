#pragma once
#include <memory>

#include "platform/ui/ViewController.h"

namespace hv {
class Label;
}

// The About page: the app's name and its version name.
class AboutUsViewController : public hv::ViewController {
public:
    static constexpr const char* kIdentifier = "AboutUsViewController";

    std::weak_ptr<hv::Label> versonLabel;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
};
