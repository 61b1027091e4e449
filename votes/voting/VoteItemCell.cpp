/*
 * Shows one vote item with its tick box, and a picture or a link button with a description where
 * the item has them. The constructor builds all parts once but attaches only the circle and title;
 * `setCellHeight` attaches or removes the others for each item. Reused cells therefore depend on
 * `setCellHeight` to shed the former item's content. The tick is separate and changes only through
 * `setChosen`.
 */
#include "votes/voting/VoteItemCell.h"

#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageLoader.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "ui/controls/PictureNames.h"
#include "votes/voting/VoteItemLayout.h"

VoteItemCell::VoteItemCell() : hv::TableViewCell(Style::Default, kIdentifier) {
    const double W = hv::Screen::mainSize().width;
    imgViewCircle = std::make_shared<hv::ImageView>(hv::Rect(8, 17, 20, 20));
    // Needs the circle created just above, since it sets that view's image at once.
    setChosen(false);
    titleLabel = std::make_shared<hv::Label>(hv::Rect(40, 8, W - 50, 37));
    titleLabel->setFont(hv::Font::systemFontOfSize(14));
    titleLabel->setNumberOfLines(0);
    contentView()->addSubview(imgViewCircle);
    contentView()->addSubview(titleLabel);

    imgView = std::make_shared<hv::ImageView>(hv::Rect());
    imgView->setUserInteractionEnabled(true);
    // The parts live inside the cell and never outlast it.
    imgView->addGestureRecognizer(std::make_shared<hv::TapGestureRecognizer>([this](hv::GestureRecognizer&) {
        // The callback is looked up at the time of the tap, so it may be set after construction,
        // and an unset one is ignored. The button below works the same way.
        if (imgViewTap) imgViewTap();
    }));
    quesArticalBtn = std::make_shared<hv::Button>();
    quesArticalBtn->setTitle("查看");
    quesArticalBtn->setBackgroundColor(tintColor());
    quesArticalBtn->setFrame(hv::Rect(W - 60, 8, 50, 30));
    quesArticalBtn->addTarget(hv::ControlEvent::TouchUpInside, [this](hv::Control&) {
        if (btnClick) btnClick();
    });
    descLabel = std::make_shared<hv::Label>(hv::Rect(40, 0, W - 50, 0));
    descLabel->setFont(hv::Font::systemFontOfSize(12));
    descLabel->setTextColor(hv::Color::lightGray());
    descLabel->setNumberOfLines(0);
}

std::shared_ptr<VoteItemCell> VoteItemCell::votesTableViewCellWithTableView(hv::TableView& table) {
    // A reused cell still carries its former item here; call `setCellHeight` and `setChosen`
    // before showing it.
    auto cell = std::dynamic_pointer_cast<VoteItemCell>(table.dequeueReusableCellWithIdentifier(kIdentifier));
    return cell ? cell : std::make_shared<VoteItemCell>();
}

void VoteItemCell::show(const hv::ViewPtr& part, bool shown) {
    // Comparing the parent first makes repeated calls harmless: a part is neither added twice nor
    // removed when it is not there.
    bool there = part->superview() == contentView().get();
    if (shown && !there) contentView()->addSubview(part);
    if (!shown && there) part->removeFromSuperview();
}

void VoteItemCell::setChosen(bool chosen) {
    imgViewCircle->setImage(hv::Image::named(chosen ? "boxTick" : "boxVote"));
    // What the circle shows, for readers of the screen.
    imgViewCircle->setAccessibilityLabel(PictureNames::tickBox(chosen));
}

void VoteItemCell::setCellHeight(const VoteItemLayout& layout) {
    const double W = hv::Screen::mainSize().width;
    // A reused cell starts from the bare row: no other item's text, picture or parts.
    titleLabel->setFrame(hv::Rect(40, 8, W - 50, 37));
    titleLabel->setText("");
    imgView->setImage(nullptr);
    show(imgView, false);
    show(quesArticalBtn, false);
    show(descLabel, false);
    // Without an item the row stays bare, with an empty title.
    if (!layout.paperBody) return;
    const PaperBody& item = *layout.paperBody;
    titleLabel->setText(item.questionDesc);
    if (item.isPictureItem()) {
        show(imgView, true);
        imgView->setFrame(layout.imgViewFrame);
        imgView->setAccessibilityLabel(PictureNames::photoOf(item.questionDesc));
        std::string address = VoteItemLayout::pictureAddress(item);
        // Without an address nothing is loaded, and the picture view stays attached but empty.
        if (!address.empty()) hv::ImageLoader::shared().setImageWithURL(imgView, address, hv::Image::named("placeholder"));
        titleLabel->setFrame(hv::Rect(40, 8, W - 40, 37));
    } else if (item.isLinkItem()) {
        show(quesArticalBtn, true);
        // From x 40 this width ends at W - 70, 10 points short of the button at W - 60.
        titleLabel->setFrame(hv::Rect(40, 8, W - 110, 37));
        if (!item.answerADesc.empty()) {
            show(descLabel, true);
            descLabel->setText(item.answerADesc);
            // Placed from the title's frame, which must be set first: 8 + 37 puts the description
            // at y 45.
            descLabel->setFrame(hv::Rect(40, titleLabel->frame().maxY(), W - 110, layout.descHeight));
        }
    }
}
