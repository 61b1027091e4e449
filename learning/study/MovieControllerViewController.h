#pragma once
#include <string>

#include "learning/study/CourseAvPlayerViewController.h"

// The player of older systems: the same measuring and report, with no warning before
// mobile data, and a failed item reported as an error (after what was watched) and
// closed at once.
class MovieControllerViewController : public CourseAvPlayerViewController {
public:
    void setDelegate(std::weak_ptr<MovieControllerDelegate> delegate) { setDelegateM(std::move(delegate)); }
    // A stream when the address names an HLS playlist ("m3u8" in any case); otherwise the
    // player decides, so files on the device play through this too.
    void playMovieStream(const std::string& url, double startSeconds);

protected:
    void checkMobileData() override {}
    void itemFailed() override;
};
