/*
 * Draws one song request as a table row and passes taps on its voice bubble to a delegate.
 * songTableViewCellWithTableView supplies the row, setMonthSendSong fills it and asks for a new
 * layout, and layoutSubviews places the parts from the record kept in request_. The list's tag
 * must be set before the record, because filling reads it to decide about the status labels.
 * playWishVoice hands the stored path and index to the delegate, while the bubble's animation is
 * switched separately through setVoicePlaying.
 */
#include "campus/songs/SongRequestCell.h"

#include "campus/songs/SongRequestText.h"
#include "core/ServerDate.h"
#include "platform/core/Guarded.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextMetrics.h"

namespace {

std::shared_ptr<hv::Label> songLabel(double size = 14) {
    auto label = std::make_shared<hv::Label>();
    label->setFont(hv::Font::systemFontOfSize(size));
    label->setNumberOfLines(0);
    return label;
}

// Uses font size 14 like the default of songLabel, so the measured height fits the labels made
// with it.
double songTextHeight(const std::string& text, double width) {
    return hv::TextMetrics::sizeOfText(text, hv::Font::systemFontOfSize(14), width).height;
}

constexpr const char* kBubbleName = "語音";
constexpr const char* kBubblePlaying = "語音播放中";

}  // namespace

SongRequestCell::SongRequestCell() : hv::TableViewCell(Style::Default, kIdentifier) {
    setSelectionStyle(SelectionStyle::None);
    fromInfo = songLabel();
    toInfo = songLabel();
    timeLabel = songLabel(12);
    timeLabel->setTextColor(hv::Color::gray());
    timeLabel->setTextAlignment(hv::TextAlignment::Right);
    wishWords = songLabel();
    wishWords->setHidden(true);
    voiceLength = songLabel(12);
    voiceLength->setTextColor(hv::Color::gray());
    statusTitleLabel = songLabel();
    statusTitleLabel->setText("狀態：");
    statusLabel = songLabel();
    wishVoiceBtn = std::make_shared<hv::Button>();
    wishVoiceBtn->setImage(hv::Image::named("voice-noEdge"));
    wishVoiceBtn->imageView()->setAnimationImages(
        {hv::Image::named("voice-noEdge3"), hv::Image::named("voice-noEdge2"), hv::Image::named("voice-noEdge")});
    wishVoiceBtn->imageView()->setAnimationDuration(1.0);
    wishVoiceBtn->imageView()->setAnimationRepeatCount(0);
    wishVoiceBtn->setBorderColor(hv::Color::rgb(185, 199, 199));
    wishVoiceBtn->setBorderWidth(0.5);
    wishVoiceBtn->setCornerRadius(3);
    wishVoiceBtn->setAccessibilityLabel(kBubbleName);
    for (const auto& view : {fromInfo, toInfo, timeLabel, wishWords, voiceLength, statusTitleLabel, statusLabel})
        contentView()->addSubview(view);
    contentView()->addSubview(wishVoiceBtn);
}

std::shared_ptr<SongRequestCell> SongRequestCell::songTableViewCellWithTableView(hv::TableView& table) {
    // A reused row keeps its parts: each record fills all of them again.
    auto cell = std::dynamic_pointer_cast<SongRequestCell>(table.dequeueReusableCellWithIdentifier(kIdentifier));
    if (cell) return cell;
    cell = std::make_shared<SongRequestCell>();
    // Added for a new cell and not on reuse: a second action would call playWishVoice twice per
    // tap, and the second call would stop the voice the first one started. The lambda holds a raw
    // pointer, since a shared one would make the cell own itself through its button.
    cell->wishVoiceBtn->addTarget(hv::ControlEvent::TouchUpInside,
                                  hv::guarded(cell.get(), [c = cell.get()](hv::Control&) { c->playWishVoice(); }));
    return cell;
}

void SongRequestCell::setMonthSendSong(const SongRequest& request) {
    request_ = request;
    timeLabel->setText(ServerDate(request.playDate).day());
    fromInfo->setAttributedText(SongRequestText::requesterLine(request));
    toInfo->setAttributedText(SongRequestText::dedication(request));

    const bool written = request.writtenWish();
    wishWords->setHidden(!written);
    wishVoiceBtn->setHidden(written);
    voiceLength->setHidden(written);
    if (written) {
        wishWords->setText(request.wishes);
        voiceStr_.clear();
    } else {
        wishWords->setText("");
        // `wishes` holds the text of a written wish but the path of a spoken one.
        voiceStr_ = request.wishes;
        const long long seconds = request.voiceSeconds();
        voiceLength->setText(SongRequestText::lengthText(seconds));
        bubbleWidth_ = SongRequestText::bubbleWidth(seconds);
        // A wish of 5 seconds gives a bubble 5 * 4 + 56 = 76 wide and a right inset of 51, so the
        // icon keeps 76 - 5 - 51 = 20 of width at the left, whatever the length.
        wishVoiceBtn->setImageEdgeInsets(hv::EdgeInsets{2, 5, 2, bubbleWidth_ - 25});
    }
    // A reused row starts without the animation of the row it showed before.
    setVoicePlaying(false);

    // With neither tag set, the status labels stay as the row's last use left them.
    if (tag() == kAllTag || tag() == kOwnTag) {
        const bool own = tag() == kOwnTag;
        statusTitleLabel->setHidden(!own);
        statusLabel->setHidden(!own);
        statusLabel->setText(own ? request.stateText() : std::string());
    }
    setNeedsLayout();
}

// Changes the look alone; isVoicePlaying_ comes from the delegate's answer in playWishVoice.
void SongRequestCell::setVoicePlaying(bool playing) {
    if (playing) wishVoiceBtn->imageView()->startAnimating();
    else wishVoiceBtn->imageView()->stopAnimating();
    wishVoiceBtn->setAccessibilityLabel(playing ? kBubblePlaying : kBubbleName);
}

bool SongRequestCell::isVoiceAnimating() const { return wishVoiceBtn->imageView()->isAnimating(); }

void SongRequestCell::playWishVoice() {
    if (auto delegate = wishDelegate_.lock()) isVoicePlaying_ = delegate->playWishMusicWithPath(voiceStr_, songIndex_);
}

void SongRequestCell::layoutSubviews() {
    hv::TableViewCell::layoutSubviews();
    const double W = bounds().width();
    const std::string requester = request_.requestDept + "的" + request_.requestEmpName;
    const double requesterHeight = std::max(20.0, songTextHeight(requester, W - 144));
    // In a row 320 wide the requester spans 10 to 186 and the date 200 to 310, so a long requester
    // wraps before it reaches the date.
    fromInfo->setFrame(hv::Rect(10, 6, W - 144, requesterHeight));
    timeLabel->setFrame(hv::Rect(W - 120, 6, 110, 20));
    const double sentenceHeight = songTextHeight(toInfo->text(), W - 59);
    toInfo->setFrame(hv::Rect(10, fromInfo->frame().maxY() + 4, W - 59, sentenceHeight));
    const double wishTop = toInfo->frame().maxY() + 4;
    // Text and bubble share one top edge, as setMonthSendSong hides one of the two.
    wishWords->setFrame(hv::Rect(10, wishTop, W - 62, songTextHeight(request_.wishes, W - 62)));
    wishVoiceBtn->setFrame(hv::Rect(10, wishTop, bubbleWidth_, 22));
    voiceLength->setFrame(hv::Rect(10 + bubbleWidth_ + 6, wishTop, 40, 22));
    const double bottom = bounds().height();
    // Placed from the bottom edge, within the 25 that SongRequestText::rowHeight adds for the own
    // list.
    statusTitleLabel->setFrame(hv::Rect(10, bottom - 24, 50, 20));
    statusLabel->setFrame(hv::Rect(60, bottom - 24, 100, 20));
}
