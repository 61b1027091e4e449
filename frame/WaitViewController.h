#pragma once
#include <memory>

#include "platform/ui/ViewController.h"

namespace hv {
class Label;
}

// The first screen of the main storyboard: shows the app's version while the app
// starts, until the tab frame replaces it.
class WaitViewController : public hv::ViewController {
public:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    std::weak_ptr<hv::Label> versionLabel;
};
