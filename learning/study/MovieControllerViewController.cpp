/*
 * Starts playback at a given second after sorting the address by its form, and ends a failed
 * playback with a last report, an error message and a closed page.
 */
#include "learning/study/MovieControllerViewController.h"

#include <algorithm>
#include <cctype>

#include "learning/study/MovieControllerDelegate.h"
#include "platform/core/Log.h"
#include "platform/media/MediaPlayer.h"

void MovieControllerViewController::playMovieStream(const std::string& url, double startSeconds) {
    std::string lower = url;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    // The length test comes first because the subtraction would wrap around for an address under
    // five characters.
    const bool playlist = lower.size() >= 5 && lower.compare(lower.size() - 5, 5, ".m3u8") == 0;
    const bool remote = lower.rfind("http://", 0) == 0 || lower.rfind("https://", 0) == 0;
    // True only for an address that is neither on the web nor a playlist, such as a plain file
    // path.
    load(url, startSeconds, !remote && !playlist);
    hv::Log::line("從這裏開始播放：" + std::to_string(startSeconds));
}

void MovieControllerViewController::itemFailed() {
    CourseAvPlayerViewController::itemFailed();
    hv::Log::line("An error was encountered during playback");
    const std::string error = player()->error();
    auto told = delegate();
    // What was watched before the failure is reported too.
    reportStop();
    if (told) told->moviePlayStopWithError(error);
    dismissViewControllerAnimated(true);
}
