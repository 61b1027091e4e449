/*
 * Lets the user choose between persons and departments and shows the chosen targets as tags. The
 * mode has no field of its own: it is the selected state of personalButton, which persons() reads.
 * Both button actions set the two buttons first and then run changeSendToMode, which empties the
 * tags, rewrites the texts and reports to the delegate.
 */
#include "campus/songs/SongTargetsCell.h"

#include "platform/core/Guarded.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableView.h"
#include "ui/controls/TagsControl.h"

SongTargetsCell::SongTargetsCell() : hv::TableViewCell(Style::Default, kIdentifier) {
    setSelectionStyle(SelectionStyle::None);
}

std::shared_ptr<SongTargetsCell> SongTargetsCell::sendToCellWithTableView(hv::TableView& table) {
    auto cell = std::dynamic_pointer_cast<SongTargetsCell>(table.dequeueReusableCellWithIdentifier(kIdentifier));
    // A reused cell comes back as it was left, mode and tags included; setUp runs just for a new
    // one, so subviews and targets are not added twice.
    if (cell) return cell;
    cell = std::make_shared<SongTargetsCell>();
    cell->setUp();
    return cell;
}

void SongTargetsCell::setUp() {
    const double W = hv::Screen::mainSize().width;
    personalButton = std::make_shared<hv::Button>();
    personalButton->setTitle("個人");
    apartmentButton = std::make_shared<hv::Button>();
    apartmentButton->setTitle("部門");
    for (const auto& button : {personalButton, apartmentButton}) {
        button->setImage(hv::Image::named("radio_off"));
        button->setImage(hv::Image::named("radio_on"), hv::ControlState::Selected);
        contentView()->addSubview(button);
    }
    // One button has to start out selected, or neither mode would be chosen; persons matches the
    // label and placeholder set below.
    personalButton->setSelected(true);
    personalButton->addTarget(hv::ControlEvent::TouchUpInside, hv::guarded(this, [this](hv::Control&) { personalBtn(); }));
    apartmentButton->addTarget(hv::ControlEvent::TouchUpInside, hv::guarded(this, [this](hv::Control&) { apartmentBtn(); }));
    empOrApt = std::make_shared<hv::Label>();
    empOrApt->setText("個人：");
    empOrApt->setFont(hv::Font::systemFontOfSize(14));
    contentView()->addSubview(empOrApt);
    // The width comes from the screen, as the cell has no final size yet: from 70 to 10 short of
    // the right edge. layoutSubviews leaves this frame alone.
    myTag = TagsControl::make(hv::Rect(70, 38, W - 80, 36));
    myTag->setTagPlaceholder("點擊查詢人員");
    contentView()->addSubview(myTag);
}

bool SongTargetsCell::persons() const { return personalButton->isSelected(); }

void SongTargetsCell::personalBtn() {
    // Both buttons must be set before changeSendToMode, which picks its texts by persons().
    personalButton->setSelected(true);
    apartmentButton->setSelected(false);
    changeSendToMode();
}

void SongTargetsCell::apartmentBtn() {
    personalButton->setSelected(false);
    apartmentButton->setSelected(true);
    changeSendToMode();
}

void SongTargetsCell::changeSendToMode() {
    // Counted before the clear, since the delegate is told how many tags went: with 3 tags held it
    // gets 3, with none it is not called.
    const std::size_t held = myTag->tags().size();
    myTag->mutableTags().clear();
    // The tag list was changed directly, so the views are rebuilt from it here.
    myTag->reloadTagSubviews();
    empOrApt->setText(persons() ? "個人：" : "部門：");
    myTag->setTagPlaceholder(persons() ? "點擊查詢人員" : "點擊查詢部門");
    // Once a switch: the form empties the old mode's list once, not once a tag.
    if (held > 0)
        if (auto delegate = delegate_.lock()) delegate->clearTagWhenChangeMode(*this, held);
}

void SongTargetsCell::layoutSubviews() {
    hv::TableViewCell::layoutSubviews();
    personalButton->setFrame(hv::Rect(15, 4, 80, 30));
    apartmentButton->setFrame(hv::Rect(110, 4, 80, 30));
    empOrApt->setFrame(hv::Rect(15, 38, 55, 30));
}
