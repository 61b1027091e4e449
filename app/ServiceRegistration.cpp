#include "app/AppRegistration.h"
#include "app/RoadConditionViewController.h"
#include "app/ServiceWelcomeViewController.h"
#include "app/WeatherViewController.h"
#include "app/WebPageLoader.h"
#include "platform/ui/Storyboard.h"

void registerServiceScreens() {
    auto page = [] { return std::make_shared<ServiceWelcomeViewController>(); };
    hv::Storyboard::registerInitial("Service", page, "serviceWelcome");
    hv::Storyboard::registerController("Service", "serviceWelcome", page);
    hv::Storyboard::registerController("Service", "Road", [] { return std::make_shared<RoadConditionViewController>(); });
    hv::Storyboard::registerController("Welcome", "weatherVC", [] { return std::make_shared<WeatherViewController>(); });
    // The road and weather pages fetch what they show over HTTP.
    WebPageLoader::install();
}
