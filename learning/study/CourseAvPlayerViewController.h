#pragma once
#include <memory>
#include <optional>
#include <string>

#include "platform/core/Clock.h"
#include "platform/core/NotificationCenter.h"
#include "platform/ui/ViewController.h"

namespace hv {
class ActivityIndicator;
class AlertView;
class Button;
class Label;
class MediaPlayer;
}  // namespace hv
class MovieControllerDelegate;

// The full-screen player of a video chapter: plays the downloaded file or the stream
// from the chapter's resume point, warns before streaming over mobile data, and
// measures the time the video really played. When it goes away it tells its delegate
// the position reached, the share watched and that time.
class CourseAvPlayerViewController : public hv::ViewController {
public:
    static constexpr const char* kLoadingText = "努力加載中,請稍候...";
    static constexpr const char* kMobileDataWarning = "您正在使用4G/3G/2G網絡，繼續觀看可能產生超額流量費";
    static constexpr double kSkipSeconds = 10;

    CourseAvPlayerViewController();
    ~CourseAvPlayerViewController() override;

    void setDelegateM(std::weak_ptr<MovieControllerDelegate> delegate) { delegate_ = std::move(delegate); }
    void playLocalMovie(const std::string& fileUrl, double startSeconds);
    void playMovieStream(const std::string& url, double startSeconds);

    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    // The standard controls.
    void done();
    void togglePlay();
    void skip(double seconds);

    const std::shared_ptr<hv::MediaPlayer>& player() const { return player_; }
    double sumPlayTime() const { return sumPlayTime_; }
    const std::shared_ptr<hv::Label>& timeLabel() const { return timeLabel_; }

protected:
    void load(const std::string& address, double startSeconds, bool local);
    // The item could not be played: what played before still counts.
    virtual void itemFailed();
    // Warns before streaming over mobile data.
    virtual void checkMobileData();
    // Adds the running stretch to the time played and pauses.
    void closeStretch();
    // Tells the delegate once what was watched.
    void reportStop();
    std::shared_ptr<MovieControllerDelegate> delegate() const { return delegate_.lock(); }

private:
    void timeJumped();
    // A stream stalled where its bytes end (or its host went out of reach), to play on as
    // soon as it can: the screen shows it buffering, not paused.
    bool waitingForStream() const;
    void playedToEnd();
    void showTime();
    void addOverlayView();
    void removeOverlayView();
    void layoutOverlay();

    std::weak_ptr<MovieControllerDelegate> delegate_;
    std::shared_ptr<hv::MediaPlayer> player_;
    double curPlayTime_ = 0, sumPlayTime_ = 0;
    float curPlayRate_ = 0;
    std::optional<hv::TimePoint> startDate_;
    float playRate_ = 0;
    bool isLocal_ = false;
    bool reported_ = false;
    hv::ObserverToken backgroundObserver_{};
    std::shared_ptr<hv::AlertView> warning_;
    std::shared_ptr<hv::Button> startBtn_, doneBtn_, playBtn_, backBtn_, forwardBtn_;
    std::shared_ptr<hv::Label> overLayLabel_, timeLabel_;
    std::shared_ptr<hv::ActivityIndicator> activityView_;
};
