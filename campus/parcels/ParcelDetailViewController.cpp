/*
 * Shows every detail of one parcel in a grouped table with a fixed set of rows. The table
 * kParcelSections ties each caption to a label member of the screen; the constructor, the row
 * counts and the cells all work from it. open hands a parcel to a screen that its caller keeps and
 * pushes it, viewWillAppear writes the parcel into the labels, and cellForRowAtIndexPath puts
 * those labels into new cells. The labels therefore outlive the cells and are moved from one to
 * the next.
 */
#include "campus/parcels/ParcelDetailViewController.h"

#include <iterator>

#include "campus/parcels/ParcelCell.h"
#include "core/Navigator.h"
#include "core/ServerDate.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableViewCell.h"

namespace {

using Detail = ParcelDetailViewController;

// The value is a pointer to a member, not a label, so one constant table serves every instance;
// this->*row.value finds the label of the screen at hand.
struct ParcelDetailRow {
    const char* caption;  // null: the caption is a label of the screen's own (the weight's)
    std::shared_ptr<hv::Label> Detail::*value;
};

struct ParcelDetailSection {
    const char* title;
    std::vector<ParcelDetailRow> rows;
};

// The order here is the order on the screen. A row added here gets its label and its cell by
// itself, but its text must still be set in fill.
const ParcelDetailSection kParcelSections[] = {
    {"快遞信息",
     {{"快遞單號", &Detail::orderNoLabel},
      {"到件時間", &Detail::createDateLabel},
      {"取件地點", &Detail::takeAddressLabel},
      {"快遞類型", &Detail::expressTypeLabel},
      {"快遞公司", &Detail::expressCompanyLabel},
      {"件數", &Detail::expressCountLabel},
      {nullptr, &Detail::expressWeightLabel}}},
    {"寄件人信息",
     {{"寄件人", &Detail::senderNameLabel}, {"電話", &Detail::senderPhoneLabel}, {"地址", &Detail::senderAddressLabel}}},
    {"收件人信息",
     {{"收件人", &Detail::receiverNameLabel}, {"部門", &Detail::receiverDeptLabel}, {"電話", &Detail::receiverTelLabel}}},
    {"簽收信息",
     {{"簽收狀態", &Detail::signStateLabel}, {"簽收時間", &Detail::signTimeLabel}, {"簽收人", &Detail::signerLabel}}},
};

constexpr const char* kParcelTimePattern = "yyyy年MM月dd日HH時mm分";

}  // namespace

ParcelDetailViewController::ParcelDetailViewController() : hv::TableViewController(hv::TableView::Style::Grouped) {
    setHidesBottomBarWhenPushed(true);
    setTitle("快遞詳情");
    // Creates every label named in the table at once, so fill and the cells never meet a null one.
    // kiloLabel is not a value in the table and is made separately.
    for (const auto& section : kParcelSections)
        for (const auto& row : section.rows) this->*row.value = std::make_shared<hv::Label>();
    kiloLabel = std::make_shared<hv::Label>();
    kiloLabel->setTextColor(hv::Color::gray());
}

// Reuses the screen in kept and makes it only the first time; the caller owns that pointer.
void ParcelDetailViewController::open(hv::ViewController& from, std::shared_ptr<ParcelDetailViewController>& kept,
                                      const Parcel& parcel) {
    auto* nav = from.navigationController();
    // Only the screen on top may push. After a first tap it no longer is, so a quick second tap
    // does not push the details twice.
    if (!nav || nav->topViewController().get() != &from) return;
    if (!kept) kept = Navigator::make<ParcelDetailViewController>(kStoryboard, kIdentifier);
    if (!kept) return;
    // The parcel goes in before the push, because the screen fills its labels as it appears.
    kept->setExpressInfo(parcel);
    nav->pushViewController(kept, true);
}

void ParcelDetailViewController::viewDidLoad() { tableView()->setAllowsSelection(false); }

void ParcelDetailViewController::viewWillAppear(bool animated) {
    hv::TableViewController::viewWillAppear(animated);
    // Filling happens at each appearance, since the same screen is shown for one parcel after
    // another. With none set, an empty Parcel clears the old texts.
    fill(expressInfo_.value_or(Parcel{}));
    tableView()->reloadData();
}

// Writes every value label, even with an empty text; one left out would still show the previous
// parcel's value.
void ParcelDetailViewController::fill(const Parcel& parcel) {
    orderNoLabel->setText(parcel.expressOrderNo);
    takeAddressLabel->setText(parcel.takenAddress);
    // Parcels of the staff parcel room are not weighed.
    if (parcel.atStaffRoom()) {
        kiloLabel->setHidden(true);
        expressWeightLabel->setText("");
    } else {
        // The hidden state must be undone here, as the parcel shown before may have been one of
        // the staff room.
        kiloLabel->setHidden(false);
        kiloLabel->setText(kWeightTitle);
        expressWeightLabel->setText(parcel.weight);
    }
    expressTypeLabel->setText(parcel.expressTypeDesc);
    expressCompanyLabel->setText(parcel.expressCompanyName);
    expressCountLabel->setText(parcel.pieceNumber);
    senderNameLabel->setText(parcel.senderName);
    senderPhoneLabel->setText(parcel.senderTel);
    senderAddressLabel->setText(parcel.sendPlace);
    receiverDeptLabel->setText(parcel.receiverDept);
    receiverNameLabel->setText(parcel.receiverName);
    receiverTelLabel->setText(parcel.receiverTel);
    signerLabel->setText(parcel.signer);
    createDateLabel->setText(ServerDate::reformat(parcel.createDate, kParcelTimePattern));
    signTimeLabel->setText(ServerDate::reformat(parcel.signDate, kParcelTimePattern));
    ParcelCell::showSignState(*signStateLabel, parcel);
}

std::size_t ParcelDetailViewController::numberOfSectionsInTableView(hv::TableView&) {
    return std::size(kParcelSections);
}

std::size_t ParcelDetailViewController::numberOfRowsInSection(hv::TableView&, std::size_t section) {
    // The row count comes from the table itself; a section beyond it has no rows.
    return section < std::size(kParcelSections) ? kParcelSections[section].rows.size() : 0;
}

std::string ParcelDetailViewController::titleForHeaderInSection(hv::TableView&, std::size_t section) {
    return section < std::size(kParcelSections) ? kParcelSections[section].title : "";
}

hv::TableViewCellPtr ParcelDetailViewController::cellForRowAtIndexPath(hv::TableView&, hv::IndexPath path) {
    // The indices are not checked here: the path must lie within the counts the two methods above
    // return.
    const ParcelDetailRow& row = kParcelSections[path.section].rows[path.row];
    // Static rows: each is made per fill and holds its labels.
    auto cell = std::make_shared<hv::TableViewCell>(hv::TableViewCell::Style::Default, "");
    // The weight row has a null caption and takes kiloLabel, so that fill can hide or show it; the
    // other rows get a new caption label.
    std::shared_ptr<hv::Label> caption = kiloLabel;
    if (row.caption) {
        caption = std::make_shared<hv::Label>();
        caption->setText(row.caption);
        caption->setTextColor(hv::Color::gray());
    }
    // The labels may still sit in the cell of an earlier fill, so each is taken out of there
    // before it is added to the new one.
    caption->removeFromSuperview();
    caption->setFrame(hv::Rect(15, 12, 85, 20));
    auto& value = this->*row.value;
    value->removeFromSuperview();
    value->setFrame(hv::Rect(105, 12, 255, 20));
    cell->contentView()->addSubview(caption);
    cell->contentView()->addSubview(value);
    return cell;
}
