/*
 * Ties three screens to their storyboard and identifier, each through a factory that makes a new
 * controller on every call. Two factories take nothing; the third receives the values passed on by
 * the opener, so the picker is configured before anyone holds it.
 */
#include "campus/songs/SongsRegistration.h"

#include "campus/songs/SongRequestFormViewController.h"
#include "campus/songs/SongRequestsViewController.h"
#include "campus/songs/TargetPickerViewController.h"
#include "platform/ui/Storyboard.h"

void registerSongs() {
    hv::Storyboard::registerController(SongRequestsViewController::kStoryboard, SongRequestsViewController::kIdentifier,
                                       [] { return std::make_shared<SongRequestsViewController>(); });
    hv::Storyboard::registerController(SongRequestFormViewController::kStoryboard, SongRequestFormViewController::kIdentifier,
                                       [] { return std::make_shared<SongRequestFormViewController>(); });
    // The form hands the picker what it searches: persons "1" or departments "2".
    hv::Storyboard::registerController(
        TargetPickerViewController::kStoryboard, TargetPickerViewController::kIdentifier,
        hv::Storyboard::ValuesFactory([](const hv::Json& values) -> std::shared_ptr<hv::ViewController> {
            auto picker = std::make_shared<TargetPickerViewController>();
            // Without a "sendType" the controller keeps its default, "1". The value must be set
            // before viewDidLoad, which takes the title from it.
            if (const std::string type = hv::jsonText(values, "sendType"); !type.empty()) picker->setSendType(type);
            return picker;
        }));
}
