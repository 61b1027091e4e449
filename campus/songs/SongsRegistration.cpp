#include "campus/songs/SongsRegistration.h"

#include "campus/songs/SongRequestsViewController.h"
#include "platform/ui/Storyboard.h"

void registerSongs() {
    hv::Storyboard::registerController(SongRequestsViewController::kStoryboard, SongRequestsViewController::kIdentifier,
                                       [] { return std::make_shared<SongRequestsViewController>(); });
}
