/*
 * Keeps one list of named screen factories for the whole program and presents it as a table.
 * Registration code fills the list through add; make and the list controller both read it, so a
 * row's number is the sample's index in the list. A screen is built only on request, and each
 * request runs the factory again.
 */
#include "ui/gallery/WidgetGallery.h"

#include <algorithm>

#include "platform/core/Guarded.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/TableViewController.h"

namespace {

// The function-local static is created on first use, so add also works when called during static
// initialisation.
std::vector<WidgetGallery::Sample>& registry() {
    static std::vector<WidgetGallery::Sample> samples;
    return samples;
}

class GalleryListController : public hv::TableViewController {
public:
    void viewDidLoad() override {
        setTitle("控件樣例");
        navigationItem().setLeftBarButtonItem(hv::BarButtonItem::withTitle(
            "關閉", hv::BarButtonItem::Style::Plain,
            hv::guarded(this, [this](hv::BarButtonItem&) { dismissViewControllerAnimated(false); })));
        tableView()->reloadData();
    }
    std::size_t numberOfRowsInSection(hv::TableView&, std::size_t) override { return WidgetGallery::samples().size(); }
    hv::TableViewCellPtr cellForRowAtIndexPath(hv::TableView& table, hv::IndexPath path) override {
        auto cell = table.dequeueReusableCellWithIdentifier("gallery");
        if (!cell) cell = std::make_shared<hv::TableViewCell>(hv::TableViewCell::Style::Default, "gallery");
        cell->textLabel()->setText(WidgetGallery::samples()[path.row].name);
        return cell;
    }
    void didSelectRowAtIndexPath(hv::TableView& table, hv::IndexPath path) override {
        table.deselectRowAtIndexPath(path, false);
        // A factory may return null, in which case nothing is pushed and the list stays on screen.
        if (auto screen = WidgetGallery::samples()[path.row].make(); screen && navigationController())
            navigationController()->pushViewController(screen, false);
    }
};

}  // namespace

void WidgetGallery::add(const std::string& name, Factory make) {
    auto& samples = registry();
    // Replacing keeps the sample's place: adding A, B, then A again leaves A first, with the new
    // factory.
    auto it = std::find_if(samples.begin(), samples.end(), [&](const Sample& s) { return s.name == name; });
    if (it != samples.end()) it->make = std::move(make);
    else samples.push_back({name, std::move(make)});
}

// This is the live list, so a later add can move its elements; do not hold references to them
// across one.
const std::vector<WidgetGallery::Sample>& WidgetGallery::samples() { return registry(); }

std::shared_ptr<hv::ViewController> WidgetGallery::make(const std::string& name) {
    for (const auto& s : registry())
        if (s.name == name) return s.make();
    return nullptr;
}

std::shared_ptr<hv::ViewController> WidgetGallery::makeBrowser() {
    return std::make_shared<hv::NavigationController>(std::make_shared<GalleryListController>());
}
