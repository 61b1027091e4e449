/*
 * Lays out the song bar and turns touches on its button and slider into calls to a delegate,
 * without playing anything. The button's selected state is the sole record of paused or playing,
 * so the screen has to call showPaused when playback changes by other means. The delegate is held
 * weakly: once it is gone, the controls still change their look but nobody is told.
 */
#include "campus/songs/MusicPlayerBar.h"

#include "platform/core/Guarded.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Slider.h"

MusicPlayerBar::MusicPlayerBar(hv::Rect frame) : hv::View(frame) {}

std::shared_ptr<MusicPlayerBar> MusicPlayerBar::HVPlayerViewWithFrame(hv::Rect frame) {
    // The constructor is private, so make_shared can't reach it. setUp runs separately, once a
    // shared_ptr owns the bar, which is not yet so inside a constructor.
    std::shared_ptr<MusicPlayerBar> bar(new MusicPlayerBar(frame));
    bar->setUp();
    return bar;
}

void MusicPlayerBar::setUp() {
    setBackgroundColor(hv::Color::white());
    img = std::make_shared<hv::ImageView>(hv::Image::named("disk"));
    // Half the side of 60 given in layoutSubviews, which makes the picture a circle; change the
    // two together.
    img->setCornerRadius(30);
    songName = std::make_shared<hv::Label>();
    songName->setFont(hv::Font::systemFontOfSize(15));
    singerName = std::make_shared<hv::Label>();
    singerName->setFont(hv::Font::systemFontOfSize(12));
    singerName->setTextColor(hv::Color::gray());
    timeLabel = std::make_shared<hv::Label>();
    timeLabel->setFont(hv::Font::systemFontOfSize(12));
    timeLabel->setTextAlignment(hv::TextAlignment::Right);
    processSlider = std::make_shared<hv::Slider>();
    processSlider->setAccessibilityLabel("進度");
    pauseOrStartButton = std::make_shared<hv::Button>();
    pauseOrStartButton->setTitle(kPauseTitle);
    pauseOrStartButton->setTitle(kPlayTitle, hv::ControlState::Selected);
    // Starts as paused, so the first tap reports kPlay.
    pauseOrStartButton->setSelected(true);
    for (const hv::ViewPtr& view : std::initializer_list<hv::ViewPtr>{img, songName, singerName, timeLabel,
                                                                     processSlider, pauseOrStartButton})
        addSubview(view);
    pauseOrStartButton->addTarget(hv::ControlEvent::TouchUpInside,
                                  hv::guarded(this, [this](hv::Control&) { pauseOrStart(); }));
    processSlider->addTarget(hv::ControlEvent::TouchDown, hv::guarded(this, [this](hv::Control&) { stopPlay(); }));
    processSlider->addTarget(hv::ControlEvent::TouchUpInside, hv::guarded(this, [this](hv::Control&) { replay(); }));
}

void MusicPlayerBar::showPaused(bool paused) { pauseOrStartButton->setSelected(paused); }

bool MusicPlayerBar::showsPaused() const { return pauseOrStartButton->isSelected(); }

void MusicPlayerBar::pauseOrStart() {
    // The state before the tap decides the action: a paused bar gives `play` true, drops the
    // selected state and reports kPlay. The look changes before the delegate is called, so a
    // delegate that can't start playback may set it back with showPaused.
    const bool play = showsPaused();
    showPaused(!play);
    if (auto delegate = delegate_.lock())
        delegate->hvMusicPlayer(*this, play ? MusicPlayerBarDelegate::kPlay : MusicPlayerBarDelegate::kPause);
}

void MusicPlayerBar::stopPlay() {
    // Set before the delegate is called, so isDraging() already agrees with the `true` passed
    // along.
    isDraging_ = true;
    if (auto delegate = delegate_.lock()) delegate->transportVCWithValue(processSlider->value(), true);
}

// Reports the value at which the slider was let go, with the flag already cleared.
void MusicPlayerBar::replay() {
    isDraging_ = false;
    if (auto delegate = delegate_.lock()) delegate->transportVCWithValue(processSlider->value(), false);
}

void MusicPlayerBar::layoutSubviews() {
    const double W = bounds().width();
    // At a width of 320 the texts span 80 to 230 and the button 240 to 310; below them the slider
    // spans 80 to 210 and the time 215 to 310. The slider's width goes negative below 190.
    img->setFrame(hv::Rect(10, 13, 60, 60));
    songName->setFrame(hv::Rect(80, 8, W - 170, 22));
    singerName->setFrame(hv::Rect(80, 32, W - 170, 18));
    pauseOrStartButton->setFrame(hv::Rect(W - 80, 10, 70, 36));
    processSlider->setFrame(hv::Rect(80, 56, W - 190, 20));
    timeLabel->setFrame(hv::Rect(W - 105, 56, 95, 20));
}
