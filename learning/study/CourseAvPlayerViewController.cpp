/*
 * Plays a chapter's video full screen and counts the clock time for which it really ran. The
 * buttons merely command the player; the counting follows from the player's time jumps, which end
 * one stretch of playing and start the next. A running stretch is held in startDate_ and playRate_
 * together, and finished ones are summed in sumPlayTime_ in milliseconds. Loading an address needs
 * the view first, as the labels and the player's callbacks are set up there. When the screen goes
 * away, the last stretch is closed and the delegate gets position, share and time.
 */
#include "learning/study/CourseAvPlayerViewController.h"

#include <cmath>
#include <cstdio>
#include <vector>

#include "core/AppDelegate.h"
#include "learning/study/MovieControllerDelegate.h"
#include "platform/core/Guarded.h"
#include "platform/core/Log.h"
#include "platform/core/RunLoop.h"
#include "platform/foundation/CheckedNumber.h"
#include "platform/media/MediaPlayer.h"
#include "platform/ui/ActivityIndicator.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"

namespace {

// Minutes are not folded into hours: 3725 seconds give "62:05". A negative or non-finite time
// reads "00:00", and fractions are dropped.
std::string clockText(double seconds) {
    if (!std::isfinite(seconds) || seconds < 0) seconds = 0;
    const long long whole = hv::clampedInteger<long long>(seconds);
    char text[32];
    std::snprintf(text, sizeof text, "%02lld:%02lld", whole / 60, whole % 60);
    return text;
}

// Measures by the clock, not by the video's position, so a seek does not change the result. It
// gives seconds; the callers multiply by 1000 for sumPlayTime_.
double secondsPlayedSince(hv::TimePoint start) {
    return std::chrono::duration<double>(hv::Clock::current()->now() - start).count();
}

std::shared_ptr<hv::Button> controlButton(hv::View& into, const char* title, hv::Rect frame) {
    auto button = std::make_shared<hv::Button>();
    button->setFrame(frame);
    button->setTitle(std::string(title));
    into.addSubview(button);
    return button;
}

}  // namespace

CourseAvPlayerViewController::CourseAvPlayerViewController() { player_ = hv::MediaPlayer::make(); }

// The token is set in viewDidLoad, so a player whose view was never loaded has nothing to remove.
CourseAvPlayerViewController::~CourseAvPlayerViewController() {
    if (backgroundObserver_) hv::NotificationCenter::defaultCenter().removeObserver(backgroundObserver_);
}

void CourseAvPlayerViewController::viewDidLoad() {
    auto& v = *view();
    v.setBackgroundColor(hv::Color::black());
    const double w = v.bounds().size.width, h = v.bounds().size.height;
    // The loading label, the spinner and the start button are made here but not yet shown:
    // addOverlayView, timeJumped and togglePlay put them on the view when the state calls for it.
    overLayLabel_ = std::make_shared<hv::Label>(hv::Rect(0, 0, 150, 15));
    overLayLabel_->setFont(hv::Font::systemFontOfSize(12));
    overLayLabel_->setTextColor(hv::Color::rgb(255, 255, 0));
    activityView_ = std::make_shared<hv::ActivityIndicator>();
    activityView_->setFrame(hv::Rect(0, 0, 50, 50));
    activityView_->setColor(hv::Color::rgb(255, 255, 0));
    startBtn_ = std::make_shared<hv::Button>();
    startBtn_->setFrame(hv::Rect(0, 0, 48, 48));
    startBtn_->setImage(hv::Image::named("start.png"));
    startBtn_->setAccessibilityLabel("播放");
    startBtn_->addTarget(hv::ControlEvent::TouchUpInside, hv::guarded(this, [this](hv::Control&) { player_->play(); }));
    layoutOverlay();

    doneBtn_ = controlButton(v, "完成", hv::Rect(10, 20, 60, 30));
    doneBtn_->addTarget(hv::ControlEvent::TouchUpInside, hv::guarded(this, [this](hv::Control&) { done(); }));
    timeLabel_ = std::make_shared<hv::Label>(hv::Rect(10, h - 90, w - 20, 20));
    timeLabel_->setTextColor(hv::Color::white());
    v.addSubview(timeLabel_);
    // Three equal buttons with margins and gaps of 10: for a width of 375 each is about 111.7
    // wide, they start at 10, 131.7 and 253.3, and the last ends at 365.
    backBtn_ = controlButton(v, "後退10秒", hv::Rect(10, h - 60, (w - 40) / 3, 40));
    backBtn_->addTarget(hv::ControlEvent::TouchUpInside, hv::guarded(this, [this](hv::Control&) { skip(-kSkipSeconds); }));
    playBtn_ = controlButton(v, "暫停", hv::Rect(20 + (w - 40) / 3, h - 60, (w - 40) / 3, 40));
    playBtn_->addTarget(hv::ControlEvent::TouchUpInside, hv::guarded(this, [this](hv::Control&) { togglePlay(); }));
    forwardBtn_ = controlButton(v, "前進10秒", hv::Rect(30 + 2 * (w - 40) / 3, h - 60, (w - 40) / 3, 40));
    forwardBtn_->addTarget(hv::ControlEvent::TouchUpInside,
                           hv::guarded(this, [this](hv::Control&) { skip(kSkipSeconds); }));

    player_->onTimeJumped = hv::guarded(this, [this] { timeJumped(); });
    player_->onPlayedToEnd = hv::guarded(this, [this] { playedToEnd(); });
    player_->onFailed = hv::guarded(this, [this] { itemFailed(); });
    player_->onReady = hv::guarded(this, [this] { showTime(); });
    // The stream stopped arriving: the player's time jump closes the counted stretch, and
    // the wait shows as loading until the stream goes on.
    player_->onStalled = hv::guarded(this, [this] {
        overLayLabel_->setText(kLoadingText);
        addOverlayView();
        showTime();
    });
    player_->setPeriodicTimeObserver(hv::Seconds(1), hv::guarded(this, [this] { showTime(); }));
    // Leaving the app ends the stretch and pauses; coming back does not play by itself.
    backgroundObserver_ = hv::NotificationCenter::defaultCenter().addObserver(
        hv::kApplicationWillResignActiveNotification, hv::guarded(this, [this](const hv::Notification&) {
            // closeStretch must come first, as it needs startDate_ to add the time that ran until
            // now.
            closeStretch();
            startDate_.reset();
        }),
        weak_from_this());
    showTime();
}

void CourseAvPlayerViewController::viewDidAppear(bool animated) {
    hv::ViewController::viewDidAppear(animated);
    // viewDidLoad placed the overlay by the bounds of that moment; this second pass centres it by
    // the bounds the view has three seconds after appearing.
    hv::RunLoop::main().schedule(hv::Seconds(3.0), hv::guarded(this, [this] { layoutOverlay(); }));
}

// Moves the items and keeps their sizes. On a view 375 by 667 the spinner goes to x 113 and, being
// 50 wide, ends at 163, just where the label begins; the start button goes to (164, 310).
void CourseAvPlayerViewController::layoutOverlay() {
    if (!isViewLoaded()) return;
    const auto bounds = view()->bounds();
    const double w = bounds.size.width, h = bounds.size.height;
    auto place = [](hv::View& item, double x, double y) {
        auto frame = item.frame();
        item.setFrame(hv::Rect(std::round(x), std::round(y), frame.size.width, frame.size.height));
    };
    place(*overLayLabel_, (w - 150) / 2 + 50, (h - 15) / 2);
    place(*activityView_, (w - 50 - 150 - 50 + 100) / 2, (h - 50) / 2);
    place(*startBtn_, (w - 48) / 2, (h - 48) / 2);
}

void CourseAvPlayerViewController::playLocalMovie(const std::string& fileUrl, double startSeconds) {
    load(fileUrl, startSeconds, true);
}

void CourseAvPlayerViewController::playMovieStream(const std::string& url, double startSeconds) {
    load(url, startSeconds, false);
}

void CourseAvPlayerViewController::load(const std::string& address, double startSeconds, bool local) {
    // Asking for the view runs viewDidLoad if it has not run yet; without it the overlay items
    // used below would be null and the player's callbacks unset.
    view();
    player_->replaceCurrentItem(address, startSeconds);
    if (!local) {
        overLayLabel_->setText(kLoadingText);
        addOverlayView();
    }
    player_->play();
    isLocal_ = local;
    sumPlayTime_ = 0;
    curPlayTime_ = startSeconds;
    // Comes after play() and after isLocal_ is set: the check reads isLocal_, and its closeStretch
    // has to pause a player that was already told to play.
    if (!local) checkMobileData();
    showTime();
}

// Asks when netWorkStatus is 1 and the address is a stream. Playback stays paused until the
// answer: the cancel button leaves the screen, the other one plays on, and the time jump that
// follows opens a new stretch.
void CourseAvPlayerViewController::checkMobileData() {
    if (AppDelegate::shared().netWorkStatus != 1 || isLocal_) return;
    warning_ = std::make_shared<hv::AlertView>(
        "提示", kMobileDataWarning, "返回", std::vector<std::string>{"繼續觀看"},
        hv::guarded(this, [this](hv::AlertView& alert, int index) {
            warning_.reset();
            if (index == alert.cancelButtonIndex()) done();
            else player_->play();
        }));
    warning_->show();
    // Nothing plays behind the question.
    closeStretch();
}

// Does the counting. Playing from clock second 100, seeking at 130 and pausing at 150 adds 30000
// at the seek and 20000 at the pause, so sumPlayTime_ is 50000. Up to the line that stores the new
// rate, playRate_ still holds the rate from before the jump, which tells whether the stretch now
// ending was really playing.
void CourseAvPlayerViewController::timeJumped() {
    if (player_->rate() != 0) {
        removeOverlayView();
        startBtn_->removeFromSuperview();
        // A seek while playing ends the stretch before it: its time counts.
        if (startDate_ && playRate_ != 0) sumPlayTime_ += secondsPlayedSince(*startDate_) * 1000;
        startDate_ = hv::Clock::current()->now();
        hv::Log::line("start date : " + std::to_string(secondsPlayedSince(hv::TimePoint{})));
    } else {
        // A stream waiting for its bytes still plays as soon as they come: no start button.
        if (!waitingForStream()) {
            if (!startBtn_->superview()) view()->addSubview(startBtn_);
            startBtn_->setHidden(false);
        }
        if (startDate_ && playRate_ != 0) sumPlayTime_ += secondsPlayedSince(*startDate_) * 1000;
        startDate_.reset();
    }
    // Stored after both branches: set earlier, the tests above would see the new rate, and a pause
    // would drop the stretch it ends.
    playRate_ = float(player_->rate());
    curPlayTime_ = player_->currentTime();
    const auto length = player_->duration();
    curPlayRate_ = length && *length > 0 ? float(curPlayTime_ / *length) : 0.0f;
    showTime();
}

void CourseAvPlayerViewController::playedToEnd() {
    if (auto length = player_->duration()) curPlayTime_ = *length;
    curPlayRate_ = 1.0f;
}

void CourseAvPlayerViewController::itemFailed() {
    // What played before the failure still counts.
    closeStretch();
    // The error uses the same label as the loading text, so the overlay is taken down first; the
    // label then goes back alone, without the spinner.
    removeOverlayView();
    overLayLabel_->setText("無法播放：" + player_->error());
    if (!overLayLabel_->superview()) view()->addSubview(overLayLabel_);
    overLayLabel_->setHidden(false);
    showTime();
}

// startDate_ stays set, but with playRate_ at 0 neither a second call nor the next time jump adds
// the stretch again. The next start of playing overwrites it.
void CourseAvPlayerViewController::closeStretch() {
    if (startDate_ && playRate_ > 0) sumPlayTime_ += secondsPlayedSince(*startDate_) * 1000;
    // Counted once: the pause's own time jump finds no stretch running.
    playRate_ = 0;
    player_->pause();
    showTime();
}

// Nothing is counted here: the seek's time jump ends the running stretch and starts another.
void CourseAvPlayerViewController::skip(double seconds) { player_->seek(player_->currentTime() + seconds); }

void CourseAvPlayerViewController::togglePlay() {
    // Waiting is asked before the rate, since a stalled stream may stand at rate 0 and would
    // otherwise be told to play when the learner wants it paused.
    if (waitingForStream()) {
        // Paused while waiting: no more loading, the start button instead.
        player_->pause();
        removeOverlayView();
        if (!startBtn_->superview()) view()->addSubview(startBtn_);
        startBtn_->setHidden(false);
        showTime();
    } else if (player_->rate() != 0) {
        player_->pause();
    } else {
        player_->play();
    }
}

bool CourseAvPlayerViewController::waitingForStream() const { return !isLocal_ && player_->isStalled(); }

// Dismissing is enough: the report is made in viewWillDisappear, which also covers the screen
// going away by other means.
void CourseAvPlayerViewController::done() { dismissViewControllerAnimated(true); }

void CourseAvPlayerViewController::viewWillDisappear(bool animated) {
    hv::ViewController::viewWillDisappear(animated);
    reportStop();
}

// The order matters. The stretch is closed before its sum is handed over, the callbacks are
// dropped so that emptying the player cannot change the count or the overlay, and position and
// length are read while the item is still there. reported_ is not set back, so one instance
// reports once. Position goes out in seconds, played time in milliseconds, and the share as a
// fraction: 90 of 600 seconds is 0.15.
void CourseAvPlayerViewController::reportStop() {
    if (reported_) return;
    reported_ = true;
    closeStretch();
    player_->onTimeJumped = nullptr;
    player_->onPlayedToEnd = nullptr;
    player_->onFailed = nullptr;
    player_->onStalled = nullptr;
    curPlayTime_ = player_->currentTime();
    const auto length = player_->duration();
    // An unknown length gives no share rather than a number that is none.
    curPlayRate_ = length && *length > 0 ? float(curPlayTime_ / *length) : 0.0f;
    if (auto delegate = delegate_.lock()) delegate->moviePlayStopWithTime(curPlayTime_, curPlayRate_, sumPlayTime_);
    player_->replaceCurrentItem("");
    player_->setPeriodicTimeObserver(hv::Seconds(0), nullptr);
}

// Writes a line such as "播放中 01:30 / 10:00". A live stream shows "直播" even if a length is known,
// and an unknown length shows "--:--".
void CourseAvPlayerViewController::showTime() {
    if (!timeLabel_) return;
    std::string state;
    switch (player_->status()) {
        case hv::MediaPlayer::Status::Loading: state = "加載中"; break;
        case hv::MediaPlayer::Status::Failed: state = "播放失敗"; break;
        case hv::MediaPlayer::Status::NoItem: state = "未播放"; break;
        default: state = player_->rate() != 0 ? "播放中" : waitingForStream() ? "緩衝中" : "暫停中";
    }
    const auto length = player_->duration();
    timeLabel_->setText(state + " " + clockText(player_->currentTime()) + " / " +
                        (player_->isLive() ? std::string("直播") : length ? clockText(*length) : std::string("--:--")));
    // The title names what a press will do, so its condition has to match the branches of
    // togglePlay.
    if (playBtn_) playBtn_->setTitle(std::string(player_->rate() != 0 || waitingForStream() ? "暫停" : "播放"));
}

// May be called while the overlay is already up, as when a stall follows the first loading: items
// are added just when they have no parent, and shown again because removeOverlayView hides them.
void CourseAvPlayerViewController::addOverlayView() {
    layoutOverlay();
    for (hv::ViewPtr item : {hv::ViewPtr(overLayLabel_), hv::ViewPtr(activityView_)}) {
        if (!item->superview()) view()->addSubview(item);
        item->setHidden(false);
    }
    activityView_->startAnimating();
}

void CourseAvPlayerViewController::removeOverlayView() {
    overLayLabel_->setHidden(true);
    activityView_->setHidden(true);
    overLayLabel_->removeFromSuperview();
    activityView_->removeFromSuperview();
    activityView_->stopAnimating();
}
