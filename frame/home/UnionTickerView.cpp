/*
 * Shows a list of titles by rolling two buttons upward through a clipped bar. The buttons' y is
 * the state of the roll: 0 is the visible place, kHeight the waiting place below, and a negative y
 * means rolled out. setGhscArray puts both in place and starts the timer; each tick runs
 * animationBtn, which moves them and then reloads the one that left. A tap goes through the
 * button's tag back to the document in the list.
 */
#include "frame/home/UnionTickerView.h"

#include "frame/home/UnionTickerDelegate.h"
#include "platform/core/Guarded.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"

UnionTickerView::UnionTickerView(hv::Rect frame) : hv::View(frame) {}

std::shared_ptr<UnionTickerView> UnionTickerView::create(hv::Rect frame) {
    auto view = std::make_shared<UnionTickerView>(frame);
    // Runs only after make_shared has returned, so the view already has an owner when build passes
    // this to hv::guarded.
    view->build();
    return view;
}

void UnionTickerView::build() {
    setClipsToBounds(true);
    iconImageView_ = std::make_shared<hv::ImageView>(hv::Image::named("gonghuilogo"));
    iconImageView_->setClipsToBounds(true);
    iconImageView_->setCornerRadius(16);  // the logo is shown as a circle
    addSubview(iconImageView_);

    titleLabel_ = std::make_shared<hv::Label>();
    titleLabel_->setText("工會專欄");
    titleLabel_->setFont(hv::Font::systemFontOfSize(12));
    titleLabel_->setTextColor(hv::Color::rgb(228, 0, 22));
    addSubview(titleLabel_);

    viewLine_ = std::make_shared<hv::View>();
    viewLine_->setBackgroundColor(hv::Color::black());
    viewLine_->setAlpha(0.2);
    addSubview(viewLine_);

    for (auto* slot : {&btn1_, &btn2_}) {
        auto b = hv::Button::buttonWithType(hv::Button::Type::Custom);
        b->setTitleColor(hv::Color::gray());
        b->addTarget(hv::ControlEvent::TouchUpInside, hv::guarded(this, [this](hv::Control& c) {
            btnClicked(static_cast<hv::Button&>(c));
        }));
        addSubview(b);
        *slot = b;
    }
    btn1_->setAlpha(1);
    btn2_->setAlpha(0);

    viewTopLine_ = std::make_shared<hv::View>();
    viewTopLine_->setBackgroundColor(hv::Color::black());
    viewTopLine_->setAlpha(0.2);
    addSubview(viewTopLine_);
    setMyFrame();
}

void UnionTickerView::setMyFrame() {
    // A layout pass can come before build has made the subviews, and there is nothing to place
    // then.
    if (!btn1_) return;
    const double w = hv::Screen::mainSize().width;
    iconImageView_->setFrame({6, 6, 32, 32});
    titleLabel_->setFrame({44, 0, 50, kHeight});
    // The line lands at x = 100 and the buttons at 107, so on a screen 375 wide each button is 268
    // wide.
    const double lineX = titleLabel_->frame().size.width + 50;
    viewLine_->setFrame({lineX, 5, 1, 34});
    const double buttonX = lineX + 6 + 1;
    // Only the width follows the screen: the buttons' y is the roll's state.
    btn1_->setFrame({buttonX, btn1_->frame().origin.y, w - buttonX, kHeight});
    btn2_->setFrame({buttonX, btn2_->frame().origin.y, w - buttonX, kHeight});
    viewTopLine_->setFrame({8, 1, w - 16, 1});
}

// An empty list returns before the buttons are touched. One title is simply shown, and no timer is
// started for it; from two on, the second title waits below.
void UnionTickerView::setGhscArray(std::vector<HtmlDoc> list) {
    ghscArray_ = std::move(list);
    if (ghscArray_.empty()) return;
    currentIndex_ = 0;
    auto place = [](hv::Button& b, double y, double alpha) {
        auto f = b.frame();
        f.origin.y = y;
        b.setFrame(f);
        b.setAlpha(alpha);
    };
    place(*btn1_, 0, 1);
    place(*btn2_, kHeight, 0);
    btn1_->setTitle(ghscArray_[0].htmlTitle);
    btn1_->setTag(0);
    if (ghscArray_.size() == 1) return;
    btn2_->setTitle(ghscArray_[1].htmlTitle);
    btn2_->setTag(1);
    // This is the title loaded last, the one waiting below, not the one on view.
    currentIndex_ = 1;
    // A timer that already runs is kept, so a refreshed list does not start a second one.
    if (!timer_.isValid()) {
        timer_.start(hv::Seconds(kRollInterval), hv::guarded(this, [this] {
            animationBtn();
        }), true);
    }
}

// With three titles, y goes from 0 and 44 to -44 and 0, which makes the second button visible. The
// completion then raises the index from 1 to 2, gives that title to the button at -44 and sets it
// back to 44. On the next roll the index reaches 3 and wraps to 0.
void UnionTickerView::animationBtn() {
    hv::View::animate(hv::Seconds(kRollDuration), [this] {
        for (auto* b : {btn1_.get(), btn2_.get()}) {
            auto f = b->frame();
            f.origin.y -= kHeight;
            b->setFrame(f);
        }
        btn1_->setAlpha(btn1_->frame().origin.y == 0 ? 1 : 0);
        btn2_->setAlpha(btn1_->alpha() == 1 ? 0 : 1);
    }, hv::guarded(this, [this](bool) {
        if (ghscArray_.empty()) return;  // nothing to prepare without titles
        currentIndex_ += 1;
        if (currentIndex_ >= static_cast<long long>(ghscArray_.size())) currentIndex_ = 0;
        for (auto* b : {btn1_.get(), btn2_.get()}) {
            if (b->frame().origin.y >= 0) continue;
            b->setTitle(ghscArray_[currentIndex_].htmlTitle);
            b->setTag(static_cast<int>(currentIndex_));
            auto f = b->frame();
            f.origin.y = kHeight;
            b->setFrame(f);
            break;
        }
    }));
}

std::shared_ptr<hv::Button> UnionTickerView::visibleButton() const {
    return btn1_->frame().origin.y == 0 ? btn1_ : btn2_;
}

// The tag may date from an earlier, longer list, so it is checked against the present one before
// use. Without a living delegate the tap does nothing.
void UnionTickerView::btnClicked(const hv::Button& button) {
    auto delegate = delegate_.lock();
    const int index = button.tag();
    if (!delegate || index < 0 || index >= static_cast<int>(ghscArray_.size())) return;
    delegate->gongHuiCellClicked(ghscArray_[static_cast<std::size_t>(index)]);
}
