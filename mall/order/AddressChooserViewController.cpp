/*
 * Turns the shared address list into a picker: a tapped row is copied, the screen is popped and
 * the copy goes to the delegate, in that order. The manage button opens another screen with the
 * data this one already holds.
 */
#include "mall/order/AddressChooserViewController.h"

#include "core/Navigator.h"
#include "mall/order/AddressChoiceDelegate.h"
#include "mall/order/AddressManageViewController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/core/Guarded.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableView.h"

void AddressChooserViewController::viewDidLoad() {
    AddressListViewController::viewDidLoad();
    setTitle("選擇收貨地址");
    navigationItem().setRightBarButtonItem(hv::BarButtonItem::withTitle(
        "管理", hv::BarButtonItem::Style::Plain, hv::guarded(this, [this](hv::BarButtonItem&) { showAddressManageTabVC(); })));
}

void AddressChooserViewController::showAddressManageTabVC() {
    Navigator::push<AddressManageViewController>(*this, kStoryboard, AddressManageViewController::kIdentifier,
                                                 [this](AddressManageViewController& manage) {
                                                     // Hands over the lists already loaded here, before
                                                     // the manage screen is shown.
                                                     manage.loadData(datas(), siteDatas());
                                                 });
}

void AddressChooserViewController::didSelectRowAtIndexPath(hv::TableView& table, hv::IndexPath path) {
    table.deselectRowAtIndexPath(path, true);
    // Null when the row has no address behind it; the screen then stays open.
    const UserAddress* picked = addressAt(path);
    if (!picked) return;
    // A copy, because the pointer leads into data that may go away with this screen.
    const UserAddress address = *picked;
    // Kept before leaving: the pop may release this screen.
    auto delegate = delegate_.lock();
    if (auto* nav = navigationController()) nav->popViewControllerAnimated(true);
    if (delegate) delegate->reloadAddress(address);
}
