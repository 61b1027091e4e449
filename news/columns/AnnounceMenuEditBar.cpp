/*
 * Builds the editor's title bar and keeps its sorting mode in the button's selected state, with no
 * separate flag. Every switch goes through dealButtonClick, which changes both texts, flips the
 * state and posts a notification, so the three stay in step.
 */
#include "news/columns/AnnounceMenuEditBar.h"

#include "platform/core/Guarded.h"
#include "platform/core/NotificationCenter.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"

std::shared_ptr<AnnounceMenuEditBar> AnnounceMenuEditBar::make(hv::Rect frame) {
    auto bar = std::make_shared<AnnounceMenuEditBar>(frame);
    bar->setBackgroundColor(hv::Color::white());
    bar->titleLabel = std::make_shared<hv::Label>(hv::Rect(15, 0, 120, frame.height()));
    bar->titleLabel->setText("切換欄目");
    bar->titleLabel->setFont(hv::Font::systemFontOfSize(14));
    bar->dealButton = std::make_shared<hv::Button>();
    bar->dealButton->setFrame(hv::Rect(frame.width() - 130, 8, 80, frame.height() - 16));
    bar->dealButton->setTitle("排序刪除");
    bar->dealButton->setTitleColor(hv::Color::red());
    bar->dealButton->titleLabel()->setFont(hv::Font::systemFontOfSize(13));
    bar->dealButton->setCornerRadius(10);
    bar->dealButton->setBorderColor(hv::Color::red());
    bar->dealButton->setBorderWidth(0.5);
    bar->dealButton->setClipsToBounds(true);
    // The handler captures a raw pointer, which avoids a reference cycle between bar and button;
    // the bar is passed to guarded as the object it depends on.
    bar->dealButton->addTarget(hv::ControlEvent::TouchUpInside, hv::guarded(bar.get(), [b = bar.get()](hv::Control& c) {
        b->dealButtonClick(static_cast<hv::Button&>(c));
    }));
    bar->addSubview(bar->titleLabel);
    bar->addSubview(bar->dealButton);
    bar->setHidden(true);
    return bar;
}

bool AnnounceMenuEditBar::isSorting() const { return dealButton && dealButton->isSelected(); }

void AnnounceMenuEditBar::dealButtonClick(hv::Button& button) {
    if (button.isSelected()) {
        button.setTitle("排序刪除");
        titleLabel->setText("切換欄目");
    } else {
        button.setTitle("完成");
        titleLabel->setText("拖動排序");
    }
    // Flipped before the post, so an observer that asks isSorting sees the new mode.
    button.setSelected(!button.isSelected());
    // The cast fixes the exact pointer type stored in the notification. The receiver's any_cast
    // asks for const hv::Button* and would not match a non-const pointer.
    hv::NotificationCenter::defaultCenter().post(kSortNotification, static_cast<const hv::Button*>(&button));
}

// Goes through the click handler so that observers hear of it too; when sorting is off nothing is
// posted.
void AnnounceMenuEditBar::resetMenu() {
    if (isSorting()) dealButtonClick(*dealButton);
}
