#pragma once
#include <memory>
#include <optional>

#include "news/contributions/ContributeInfo.h"
#include "platform/ui/ViewController.h"
#include "ui/carousel/CarouselView.h"

namespace hv {
class Button;
class Label;
class TextView;
class View;
}  // namespace hv

// One theme of the month: its pictures, description, period, kind and contact, and the
// button that starts a contribution while the theme runs.
class ContributionThemeViewController : public hv::ViewController, public CarouselViewDelegate {
public:
    static constexpr const char* kStoryboard = "Service";
    static constexpr const char* kIdentifier = "ThemeVC";

    std::optional<ContributeInfo> theme;

    std::shared_ptr<hv::View> imgView;
    std::shared_ptr<hv::TextView> themeTxt;
    std::shared_ptr<hv::Label> startLab, endLab, typeLab, telLab;
    std::shared_ptr<hv::Button> btn;
    double viewTop = 0;
    std::shared_ptr<CarouselView> imageFrame;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    void contribute();
    void gotoWords();
    void gotoPhotos();

    // Whether a theme takes contributions on `today`: from its first day to its last,
    // both included.
    static bool isRunning(const ContributeInfo& theme, hv::Date today);
    static std::string typeText(const std::optional<std::string>& contributeType);

private:
    void open(const char* identifier);
};
