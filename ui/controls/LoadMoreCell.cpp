/*
 * Builds a row from a backing button, a spinner and a label, and switches text, spinner and
 * tappability together by a state number. The constructor sets no text, so the row needs a
 * changeLoadState call before it says anything.
 */
#include "ui/controls/LoadMoreCell.h"

#include "platform/ui/ActivityIndicator.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"

LoadMoreCell::LoadMoreCell() : hv::TableViewCell(hv::TableViewCell::Style::Default, "LoadMoreCell") {
    auto background = hv::Button::buttonWithType(hv::Button::Type::Custom);
    background->setFrame({10, 5, 300, 34});
    background->setCornerRadius(15);
    background->setBackgroundColor(hv::Color::white());
    // The button is only a backdrop; with its own interaction off it does not take the taps meant
    // for the row.
    background->setUserInteractionEnabled(false);
    auto spinner = std::make_shared<hv::ActivityIndicator>();
    spinner->setFrame({20, 12, 20, 20});
    auto label = std::make_shared<hv::Label>(hv::Rect(50, 5, 220, 34));
    label->setTextAlignment(hv::TextAlignment::Center);
    contentView()->addSubview(background);
    contentView()->addSubview(spinner);
    contentView()->addSubview(label);
    // The members are weak: the content view owns the three views, and the getters return null
    // once they are gone.
    backgroundBtn_ = background;
    activityView_ = spinner;
    msgLabel_ = label;
}

void LoadMoreCell::changeLoadState(int state) {
    auto spinner = activityView();
    auto label = msgLabel();
    if (!spinner || !label) return;
    switch (state) {
        case 0:
            spinner->stopAnimating();
            label->setText("顯示下10條");
            setUserInteractionEnabled(true);
            break;
        case 1:
            spinner->startAnimating();
            label->setText("加載中");
            // Switching the whole cell off keeps a second tap from asking for rows while a load
            // runs; state 0 switches it on again.
            setUserInteractionEnabled(false);
            break;
        case 2:
            spinner->stopAnimating();
            label->setText("已無更多數據顯示");
            setUserInteractionEnabled(false);
            break;
        default: break;
    }
}

void LoadMoreCell::layoutSubviews() {
    hv::TableViewCell::layoutSubviews();
    if (auto b = backgroundBtn()) {
        // Layout has the last word on the look: this radius and colour replace those from the
        // constructor.
        b->setCornerRadius(10);
        b->setBorderWidth(0.5);
        b->setBorderColor(hv::Color::rgb(200, 200, 200));
        b->setBackgroundColor(hv::Color::rgb(255, 165, 0));
    }
}
