/*
 * Takes the song, singer, play date and wish, the wish typed or spoken. Holding speakBtn records
 * through the shared recorder; letting go, or the time limit, passes the recording to accept,
 * which starts the mp3 conversion. state_ goes from None to Converting to Ready, and back to None
 * when the conversion fails or the voice is discarded. Callers of afterConversion are answered
 * once that outcome is known. Listening runs one repeating timer, which moves the bubble until the
 * voice stops.
 */
#include "campus/songs/SongWishCell.h"

#include "core/CampusCalendar.h"
#include "core/MixUtil.h"
#include "platform/core/Guarded.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "ui/pickers/PickerSheet.h"

namespace {
// Played in this order by index; the last picture is also the one shown at rest.
const char* const kBubbleFrames[] = {"voice-noEdge3", "voice-noEdge2", "voice-noEdge"};
}  // namespace

SongWishCell::SongWishCell() : hv::TableViewCell(Style::Default, kIdentifier) {
    setSelectionStyle(SelectionStyle::None);
}

// setUp is kept out of the constructor because it asks for a shared pointer to the cell, which
// needs an owner first. A reused cell keeps its texts and its recording.
std::shared_ptr<SongWishCell> SongWishCell::wishWordCellWithTableView(hv::TableView& table) {
    auto cell = std::dynamic_pointer_cast<SongWishCell>(table.dequeueReusableCellWithIdentifier(kIdentifier));
    if (cell) return cell;
    cell = std::make_shared<SongWishCell>();
    cell->setUp();
    return cell;
}

void SongWishCell::setUp() {
    songNameF = std::make_shared<hv::TextField>();
    songNameF->setAccessibilityLabel("歌名");
    singerNameF = std::make_shared<hv::TextField>();
    singerNameF->setAccessibilityLabel("歌手");
    playTimeF = std::make_shared<hv::TextField>();
    playTimeF->setAccessibilityLabel("播放日期");
    wordTextField = std::make_shared<hv::TextField>();
    wordTextField->setAccessibilityLabel("祝福語");
    // Only a hint: a longer wish is neither cut nor refused here.
    wordTextField->setPlaceholder("70字以內");
    for (const auto& field : {songNameF, singerNameF, playTimeF, wordTextField}) {
        field->setTextAlignment(hv::TextAlignment::Right);
        contentView()->addSubview(field);
    }
    // Makes textFieldShouldBeginEditing run for the date field, where the picker is offered.
    playTimeF->setDelegate(hv::sharedFrom(this));

    line1 = std::make_shared<hv::View>();
    line2 = std::make_shared<hv::View>();
    line3 = std::make_shared<hv::View>();
    line4 = std::make_shared<hv::View>();
    for (const auto& line : {line1, line2, line3, line4}) {
        line->setBackgroundColor(hv::Color::rgb(220, 220, 220));
        contentView()->addSubview(line);
    }

    inputBtn = std::make_shared<hv::Button>();
    inputBtn->setAccessibilityLabel("語音祝福");
    inputBtn->setTitle("語音");
    inputBtn->setTitle("文字", hv::ControlState::Selected);
    inputBtn->addTarget(hv::ControlEvent::TouchUpInside, hv::guarded(this, [this](hv::Control&) { exchangeInput(); }));

    speakBtn = std::make_shared<hv::Button>();
    speakBtn->setTitle("按住說話");
    speakBtn->setTitle("鬆開結束", hv::ControlState::Highlighted);
    speakBtn->setBackgroundImage(MixUtil::imageWithColor(hv::Color::rgb(0, 0, 0, 0.2), {1, 1}),
                                 hv::ControlState::Highlighted);
    speakBtn->setBorderWidth(0.5);
    speakBtn->setBorderColor(hv::Color::rgb(0, 0, 0, 0.5));
    speakBtn->setCornerRadius(5);
    // Hidden and disabled to match inputBtn, which starts unselected, that is in text mode.
    speakBtn->setHidden(true);
    speakBtn->setEnabled(false);
    speakBtn->addTarget(hv::ControlEvent::TouchDown, hv::guarded(this, [this](hv::Control&) { recordBtnDidTouchDown(); }));
    speakBtn->addTarget(hv::ControlEvent::TouchUpInside,
                        hv::guarded(this, [this](hv::Control&) { recordBtnDidTouchUpInside(); }));
    speakBtn->addTarget(hv::ControlEvent::TouchDragExit,
                        hv::guarded(this, [this](hv::Control&) { recordBtnDidTouchDragExit(); }));

    listenVoiceBtn = std::make_shared<hv::Button>();
    listenVoiceBtn->setAccessibilityLabel("試聽");
    listenVoiceBtn->setImage(hv::Image::named("voice-noEdge"));
    listenVoiceBtn->setBorderWidth(1);
    listenVoiceBtn->setBorderColor(hv::Color::rgb(0, 130, 0, 0.3));
    listenVoiceBtn->setCornerRadius(5);
    listenVoiceBtn->setHidden(true);
    listenVoiceBtn->addTarget(hv::ControlEvent::TouchUpInside,
                              hv::guarded(this, [this](hv::Control&) { listenVoiceAction(); }));

    deleteBtn = std::make_shared<hv::Button>();
    deleteBtn->setTitle("刪除");
    deleteBtn->setHidden(true);
    deleteBtn->addTarget(hv::ControlEvent::TouchUpInside, hv::guarded(this, [this](hv::Control&) { deleteAction(); }));
    for (const auto& button : {inputBtn, speakBtn, listenVoiceBtn, deleteBtn}) contentView()->addSubview(button);

    recordTool_ = VoiceRecorder::sharedRecordTool();
    picker_ = PickerSheet::make("playDate");
}

bool SongWishCell::voiceMode() const { return inputBtn->isSelected(); }

// Flips between typing and speaking. From text, wasVoice is false: inputBtn becomes selected,
// speakBtn appears enabled, and the text field and its line go. A typed wish is hidden, not
// erased.
void SongWishCell::exchangeInput() {
    const bool wasVoice = inputBtn->isSelected();
    inputBtn->setSelected(!wasVoice);
    speakBtn->setHidden(wasVoice);
    speakBtn->setEnabled(!wasVoice);
    wordTextField->setHidden(!wasVoice);
    line4->setHidden(!wasVoice);
}

void SongWishCell::alertWithMessage(const std::string& message) {
    std::make_shared<hv::AlertView>("提示", message, "确定", std::vector<std::string>{}, nullptr)->show();
}

void SongWishCell::recordBtnDidTouchDown() {
    // The recorder is shared, so this cell makes itself the delegate at each press, to be told of
    // the time limit.
    recordTool_->setDelegate(hv::sharedFrom(this));
    recordTool_->startRecording();
    // Taken from the recorder's real state: if recording did not start, the release, drag and
    // limit handlers all return at once.
    recording_ = recordTool_->recorder() && recordTool_->recorder()->isRecording();
}

void SongWishCell::recordBtnDidTouchUpInside() {
    // A recording the 30 s limit already ended was taken then.
    if (!recording_) return;
    // Cleared first, so that one recording is finished by one handler, whichever of release, drag
    // out or limit comes first.
    recording_ = false;
    // The length is read while the recording still runs, before stopRecording. Without a recorder
    // it counts as 0.
    const double seconds = recordTool_->recorder() ? recordTool_->recorder()->currentTime() : 0;
    // A recording of exactly kShortest seconds is kept; a shorter one is stopped and its file
    // destroyed.
    if (seconds < kShortest) {
        recordTool_->stopRecording();
        recordTool_->destructionRecordingFile();
        alertWithMessage(kTooShort);
        return;
    }
    recordTool_->stopRecording();
    accept(seconds);
}

void SongWishCell::recordingReachedLimit(VoiceRecorder&) {
    if (!recording_) return;
    recording_ = false;
    // The finger is still down, but the recording is whole: taken like a released one.
    speakBtn->setHighlighted(false);
    accept(VoiceRecorder::kLimitSeconds);
}

void SongWishCell::recordBtnDidTouchDragExit() {
    if (!recording_) return;
    // Sliding off the button cancels. With the flag down, sliding back and letting go inside does
    // not accept the recording.
    recording_ = false;
    recordTool_->stopRecording();
    recordTool_->destructionRecordingFile();
    alertWithMessage(kCancelled);
}

// Takes a finished recording and starts its conversion. The length, the state and the number are
// set before convertToMp3, so the callback finds them in place however soon it comes.
void SongWishCell::accept(double seconds) {
    currentTime_ = seconds;
    state_ = Voice::Converting;
    // Each conversion carries its own number. If recording 1 is deleted while converting,
    // conversion_ moves to 2, and the late answer for 1 is dropped.
    const int conversion = ++conversion_;
    recordTool_->convertToMp3(hv::guarded(this, [this, conversion](bool converted) {
        // A later recording or a discard replaced this one meanwhile.
        if (conversion != conversion_ || state_ != Voice::Converting) return;
        if (converted) state_ = Voice::Ready;
        else discardRecording();
        // The list is moved out before the calls, so a callback that calls afterConversion again
        // cannot disturb the loop.
        auto waiting = std::move(waiting_);
        waiting_.clear();
        for (auto& done : waiting) done(converted);
    }));
    MixUtil::showSuccess(kRecorded);
    // A recording now exists, so the input controls give way to listening and deleting until
    // deleteAction brings them back.
    inputBtn->setHidden(true);
    speakBtn->setHidden(true);
    listenVoiceBtn->setHidden(false);
    deleteBtn->setHidden(false);
}

// Calls done with true if a converted voice is ready and false if there is none, at once in both
// cases; during a conversion the call waits for its outcome.
void SongWishCell::afterConversion(std::function<void(bool)> done) {
    if (state_ == Voice::Converting) waiting_.push_back(std::move(done));
    else done(state_ == Voice::Ready);
}

// Forgets the voice and answers whoever waits with false. The state is set first, so a callback
// that asks again gets its answer at once instead of queueing.
void SongWishCell::discardRecording() {
    state_ = Voice::None;
    currentTime_ = 0;
    auto waiting = std::move(waiting_);
    waiting_.clear();
    for (auto& done : waiting) done(false);
}

// The same button starts and stops: a tap during playback ends it and puts the bubble to rest.
void SongWishCell::listenVoiceAction() {
    if (isVoicePlaying_) {
        recordTool_->stopPlaying();
        stopVoiceAnimation();
        return;
    }
    recordTool_->playRecordingFile();
    // If playback did not start, nothing is marked as playing and no timer is made.
    if (!recordTool_->isPlaying()) return;
    isVoicePlaying_ = true;
    currentImage_ = 0;
    // The bubble moves only while the voice plays; no timer runs otherwise.
    if (!timer_)
        timer_ = hv::RunLoop::main().schedule(hv::Seconds(kBubbleInterval),
                                              hv::guarded(this, [this] { playVoiceAnimation(); }), true);
}

void SongWishCell::playVoiceAnimation() {
    // Shows frames 0, 1, 2 and then 0 again: after frame 2 the index is 3, which the test resets
    // before it can run past the table.
    if (isVoicePlaying_ && recordTool_->isPlaying()) {
        if (currentImage_ > 2) currentImage_ = 0;
        showBubble(currentImage_++);
    }
    // Checked at each tick, so a voice that plays to its end also stops the timer and resets the
    // bubble.
    if (!recordTool_->isPlaying()) stopVoiceAnimation();
}

void SongWishCell::showBubble(std::size_t frame) {
    listenVoiceBtn->setImage(hv::Image::named(kBubbleFrames[frame]));
    // The right inset grows with the button, so the picture stays at the left: at a width of 120
    // the insets are 10 and 90, leaving 20 for it.
    listenVoiceBtn->setImageEdgeInsets(hv::EdgeInsets{2, 10, 2, listenVoiceBtn->bounds().width() - 30});
}

void SongWishCell::stopVoiceAnimation() {
    if (timer_) hv::RunLoop::main().cancel(timer_);
    // Zero stands for no timer; listenVoiceAction relies on it to schedule a new one.
    timer_ = 0;
    isVoicePlaying_ = false;
    showBubble(2);
}

void SongWishCell::deleteAction() {
    // Playback ends first, or the timer would go on moving a bubble that is about to be hidden.
    if (isVoicePlaying_) {
        recordTool_->stopPlaying();
        stopVoiceAnimation();
    }
    // The discarded voice is no wish any more: the form must not send it.
    discardRecording();
    // A conversion still running now holds an old number, so its answer is ignored.
    ++conversion_;
    inputBtn->setHidden(false);
    speakBtn->setHidden(false);
    listenVoiceBtn->setHidden(true);
    deleteBtn->setHidden(true);
}

// Empties the cell for a new request. In voice mode deleteAction must go first: it shows speakBtn,
// which exchangeInput then hides while bringing the text field back.
void SongWishCell::reset() {
    deleteAction();
    if (voiceMode()) exchangeInput();
    for (const auto& field : {songNameF, singerNameF, playTimeF, wordTextField}) field->setText("");
}

bool SongWishCell::textFieldShouldBeginEditing(hv::TextField& field) {
    if (&field != playTimeF.get()) return true;
    // The old date goes as soon as the field is tapped, so it stays empty until a date is
    // accepted.
    field.setText("");
    picker_->offerDate(
        field, hv::DatePicker::Mode::Date,
        // The cell owns its picker, so the picker's answer never outlives the cell.
        [this](hv::Date date) {
            // A date already past is refused with an error and the field is left empty; an
            // accepted one is written as year, month and day.
            if (hv::Date::now() > date) {
                MixUtil::showError(kWrongDay);
                return false;
            }
            playTimeF->setText(CampusCalendar::text(date, "yyyy-MM-dd"));
            return true;
        },
        [](hv::DatePicker& picker) {
            const hv::Calendar gregorian = CampusCalendar::calendar();
            const hv::Date now = hv::Date::now();
            // Selectable days run from two days after now to one year after now, worked out when
            // the picker is set up.
            picker.setMinimumDate(gregorian.addingDays(now, 2));
            picker.setMaximumDate(gregorian.addingYears(now, 1));
        });
    return true;
}

// Rows are 40 high with lines at 40, 80, 120 and 160. In the last row controls share places: the
// text field with speakBtn, and listenVoiceBtn lies over inputBtn, so the switching of hidden
// flags elsewhere decides which is seen.
void SongWishCell::layoutSubviews() {
    hv::TableViewCell::layoutSubviews();
    const double W = bounds().width();
    songNameF->setFrame(hv::Rect(100, 0, W - 115, 40));
    line1->setFrame(hv::Rect(15, 40, W - 30, 1));
    singerNameF->setFrame(hv::Rect(100, 41, W - 115, 39));
    line2->setFrame(hv::Rect(15, 80, W - 30, 1));
    playTimeF->setFrame(hv::Rect(100, 81, W - 115, 39));
    line3->setFrame(hv::Rect(15, 120, W - 30, 1));
    inputBtn->setFrame(hv::Rect(15, 125, 50, 32));
    wordTextField->setFrame(hv::Rect(75, 121, W - 90, 39));
    line4->setFrame(hv::Rect(75, 160, W - 90, 1));
    speakBtn->setFrame(hv::Rect(75, 125, W - 90, 32));
    listenVoiceBtn->setFrame(hv::Rect(15, 125, 120, 32));
    deleteBtn->setFrame(hv::Rect(W - 75, 125, 60, 32));
}
