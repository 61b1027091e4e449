#pragma once
#include <memory>

#include "platform/ui/View.h"

namespace hv {
class Button;
class ImageView;
class Label;
class Slider;
}  // namespace hv
class MusicPlayerBar;

// What the bar reports of the user's actions to the screen that owns the player.
class MusicPlayerBarDelegate {
public:
    enum ButtonType { kPlay = 0, kPause = 1 };
    virtual ~MusicPlayerBarDelegate() = default;
    virtual void hvMusicPlayer(MusicPlayerBar& bar, int type) = 0;
    // The slider's value and whether the user now holds it.
    virtual void transportVCWithValue(double value, bool dragging) = 0;
};

// The song bar: a turning disc, the song and its singer, play/pause, a position
// slider and "01:02/03:20". It plays nothing itself; its screen says what it shows.
// The button's selected state means "paused" (it offers to play).
class MusicPlayerBar : public hv::View {
public:
    static constexpr const char* kPlayTitle = "播放";
    static constexpr const char* kPauseTitle = "暫停";

    // A bar in `frame`, paused, the slider at 0.
    static std::shared_ptr<MusicPlayerBar> HVPlayerViewWithFrame(hv::Rect frame);
    const char* kind() const override { return "MusicPlayerBar"; }

    void setMusicDelegate(std::weak_ptr<MusicPlayerBarDelegate> delegate) { delegate_ = std::move(delegate); }
    // The button's look: paused offers to play.
    void showPaused(bool paused);
    bool showsPaused() const;
    bool isDraging() const { return isDraging_; }

    // The user's actions (the controls' targets).
    void pauseOrStart();
    void stopPlay();
    void replay();

    void layoutSubviews() override;

    std::shared_ptr<hv::ImageView> img;
    std::shared_ptr<hv::Label> songName, singerName, timeLabel;
    std::shared_ptr<hv::Slider> processSlider;
    std::shared_ptr<hv::Button> pauseOrStartButton;

private:
    explicit MusicPlayerBar(hv::Rect frame);
    void setUp();

    std::weak_ptr<MusicPlayerBarDelegate> delegate_;
    bool isDraging_ = false;
};
