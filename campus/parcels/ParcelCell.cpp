/*
 * Draws one parcel as a row: arrival day and signed state on top, then three captioned lines. The
 * constructor creates the labels once, layoutSubviews places them for the present width, and
 * setParcel writes the texts on each use of the row. The signed state has its own static function,
 * which the detail screen calls as well, so both show the same words and colours.
 */
#include "campus/parcels/ParcelCell.h"

#include "core/ServerDate.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"

namespace {
std::shared_ptr<hv::Label> parcelCaption(const char* text) {
    auto label = std::make_shared<hv::Label>();
    label->setText(text);
    label->setTextColor(hv::Color::gray());
    return label;
}
}  // namespace

hv::Color ParcelCell::signedColor() { return hv::Color{0, 1, 0, 1}; }
hv::Color ParcelCell::notSignedColor() { return hv::Color::red(); }

ParcelCell::ParcelCell() : hv::TableViewCell(Style::Default, kIdentifier) {
    createDateLabel = std::make_shared<hv::Label>();
    expressNoLabel = std::make_shared<hv::Label>();
    addressLabel = std::make_shared<hv::Label>();
    senderNameLabel = std::make_shared<hv::Label>();
    stateLabel = std::make_shared<hv::Label>();
    stateLabel->setTextAlignment(hv::TextAlignment::Right);
    noCaption_ = parcelCaption("快遞單號：");
    addressCaption_ = parcelCaption("取件地點：");
    senderCaption_ = parcelCaption("寄件人：");
    for (const auto& label : {createDateLabel, stateLabel, noCaption_, expressNoLabel, addressCaption_, addressLabel,
                              senderCaption_, senderNameLabel})
        contentView()->addSubview(label);
}

// A new cell is made when the table has none to reuse, or when the one it returns is of another
// type and the cast gives null.
std::shared_ptr<ParcelCell> ParcelCell::parcelCellWithTableView(hv::TableView& table) {
    auto cell = std::dynamic_pointer_cast<ParcelCell>(table.dequeueReusableCellWithIdentifier(kIdentifier));
    return cell ? cell : std::make_shared<ParcelCell>();
}

void ParcelCell::layoutSubviews() {
    hv::TableViewCell::layoutSubviews();
    const double width = contentView()->bounds().width();
    // At a width of 360 the day runs from 15 to 265 and the state from 265 to 345, leaving a
    // margin of 15 on both sides.
    createDateLabel->setFrame(hv::Rect(15, 10, width - 110, 25));
    stateLabel->setFrame(hv::Rect(width - 95, 10, 80, 25));
    // The lines are 35 apart, and the last ends at 140, inside kHeight of 150.
    const hv::Rect captions[] = {{15, 45, 85, 25}, {15, 80, 85, 25}, {15, 115, 85, 25}};
    const std::shared_ptr<hv::Label> pairs[][2] = {
        {noCaption_, expressNoLabel}, {addressCaption_, addressLabel}, {senderCaption_, senderNameLabel}};
    for (std::size_t i = 0; i < 3; ++i) {
        pairs[i][0]->setFrame(captions[i]);
        pairs[i][1]->setFrame(hv::Rect(100, captions[i].y(), width - 115, 25));
    }
}

void ParcelCell::setParcel(const Parcel& parcel) {
    // The row keeps its own copy, so parcel() does not depend on the list the record came from.
    parcel_ = parcel;
    createDateLabel->setText(ServerDate::reformat(parcel.createDate, "yyyy年MM月dd日"));
    expressNoLabel->setText(parcel.expressOrderNo);
    addressLabel->setText(parcel.takenAddress);
    senderNameLabel->setText(parcel.senderName);
    showSignState(*stateLabel, parcel);
}

void ParcelCell::showSignState(hv::Label& label, const Parcel& parcel) {
    label.setText(parcel.isSigned() ? kSigned : kNotSigned);
    label.setTextColor(parcel.isSigned() ? signedColor() : notSignedColor());
}
