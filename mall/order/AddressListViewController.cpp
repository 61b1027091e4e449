/*
 * Backs a two-section table with two address lists, campus sites in section 0 and the employee's
 * own in section 1. Both lists are replaced together, either by loadData or by the answer to the
 * query sent on each appearance, and a loaded table is then refreshed from them. Rows find their
 * record through addressAt, while subclasses decide through editable and prepare which sections
 * can be changed and what a row's controls do.
 */
#include "mall/order/AddressListViewController.h"

#include "core/MixUtil.h"
#include "mall/order/AddressRow.h"
#include "mall/order/AddressService.h"
#include "platform/foundation/Record.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableView.h"

void AddressListViewController::loadData(std::vector<UserAddress> own, std::vector<UserAddress> sites) {
    datas_ = std::move(own);
    sites_ = std::move(sites);
    // Before the view is loaded the lists are just stored; the table reads them once it exists.
    if (isViewLoaded()) tableView()->reloadData();
}

void AddressListViewController::viewWillAppear(bool animated) {
    hv::TableViewController::viewWillAppear(animated);
    AddressService::queryMyAllAddress(*this, [this](const hv::Json& answer) { addressesArrived(answer); });
}

void AddressListViewController::addressesArrived(const hv::Json& answer) {
    datas_ = hv::recordsAt<UserAddress>(answer, "datas");
    sites_ = hv::recordsAt<UserAddress>(answer, "adatas");
    tableView()->reloadData();
}

std::size_t AddressListViewController::numberOfRowsInSection(hv::TableView&, std::size_t section) {
    // listOf maps every section other than 0 to the own addresses, so sections past 1 have to be
    // stopped before it is asked.
    return section < 2 ? listOf(section).size() : 0;
}

UserAddress* AddressListViewController::addressAt(hv::IndexPath path) {
    if (path.section > 1) return nullptr;
    auto& list = listOf(path.section);
    // The pointer leads into the list itself, so it must not be kept past a reload or an erase.
    return path.row < list.size() ? &list[path.row] : nullptr;
}

hv::TableViewCellPtr AddressListViewController::cellForRowAtIndexPath(hv::TableView& table, hv::IndexPath path) {
    auto row = AddressRow::initWithTableView(table);
    UserAddress* address = addressAt(path);
    if (!address) return row;
    // Written into the stored record before loadData, because the row reads this flag there to
    // choose its layout.
    address->editable = editable(path.section) ? "YES" : "NO";
    row->loadData(*address);
    prepare(*row, path);
    return row;
}

hv::ViewPtr AddressListViewController::viewForHeaderInSection(hv::TableView&, std::size_t section) {
    const double w = hv::Screen::bounds().size.width;
    auto header = std::make_shared<hv::View>(hv::Rect(0, 0, w, kHeaderHeight));
    header->setBackgroundColor(MixUtil::colorFromHexRGB("DCDCDC"));
    auto label = std::make_shared<hv::Label>(hv::Rect(0, 0, w, kHeaderHeight));
    label->setText(section == 0 ? "廠區地址" : "我的地址");
    label->setTextAlignment(hv::TextAlignment::Center);
    label->setTextColor(MixUtil::colorFromHexRGB("8B8989"));
    label->setFont(hv::Font::boldSystemFontOfSize(12));
    header->addSubview(label);
    return header;
}
