#pragma once
#include <string>

// How a video player tells the page that opened it what was watched when it closes:
// the position reached (seconds), the share of the video reached (0..1) and the time
// really played (milliseconds); or that playing failed.
class MovieControllerDelegate {
public:
    virtual ~MovieControllerDelegate() = default;
    virtual void moviePlayStopWithTime(double seconds, float share, double playedMilliseconds) = 0;
    virtual void moviePlayStopWithError(const std::string& description) = 0;
};
