/*
 * Adds editing, deleting and choosing a default to the shared address list, for section 1 only.
 * Each action looks up the record at the row's position, checks that the section is editable, and
 * takes a copy or the id before anything asynchronous starts. Server answers come back with that
 * id, and the local lists change only after the answer's total confirms the change. Nothing is
 * reloaded from the server here; that happens when the screen next appears.
 */
#include "mall/order/AddressManageViewController.h"

#include <algorithm>

#include "core/MixUtil.h"
#include "core/Navigator.h"
#include "mall/order/AddressEditorViewController.h"
#include "mall/order/AddressRow.h"
#include "mall/order/AddressService.h"
#include "platform/core/Guarded.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableView.h"

namespace {
// Separates an answer without a usable "total" from one that reports a number. A missing total, or
// one that is neither number nor string, gives an empty optional, which both callers treat as not
// done.
std::optional<long long> manageAnswerTotal(const hv::Json& answer) {
    const hv::Json* total = hv::jsonFind(answer, "total");
    if (!total || !(total->is_number() || total->is_string())) return std::nullopt;
    return hv::jsonInt(answer, "total", -1);
}
}  // namespace

void AddressManageViewController::viewDidLoad() {
    AddressListViewController::viewDidLoad();
    setTitle("管理收貨地址");
    const double w = hv::Screen::bounds().size.width;
    auto footer = std::make_shared<hv::View>(hv::Rect(0, 0, w, kFooterHeight));
    auto add = std::make_shared<hv::Button>();
    add->setFrame(hv::Rect(0, 0, w, kFooterHeight));
    add->setTitle(std::string("添加新地址"));
    add->setBackgroundColor(MixUtil::colorFromHexRGB("FF0000"));
    add->addTarget(hv::ControlEvent::TouchUpInside, hv::guarded(this, [this](hv::Control&) { addAddresss(); }));
    footer->addSubview(add);
    tableView()->setTableFooterView(footer);
}

// The row's control strip spans 76 to 116 points from its top, so 119 leaves room for it, while 78
// ends the row just after the address text.
std::optional<double> AddressManageViewController::heightForRowAtIndexPath(hv::TableView&, hv::IndexPath path) {
    // Site rows carry no edit controls, so they take the chooser's height.
    return editable(path.section) ? kRowHeight : 78.0;
}

void AddressManageViewController::prepare(AddressRow& row, hv::IndexPath path) {
    // The row's position is read when tapped: a delete may have moved the rows since.
    row.editAddr = hv::guarded(this, [this, path] { editAddr(path); });
    row.delAddr = hv::guarded(this, [this, path] { delAddr(path); });
    row.chgDefaultAddr = hv::guarded(this, [this, path] { chgDefaultAddr(path); });
}

void AddressManageViewController::addAddresss() {
    Navigator::push(*this, kStoryboard, AddressEditorViewController::kIdentifier);
}

void AddressManageViewController::editAddr(hv::IndexPath path) {
    const UserAddress* address = addressAt(path);
    if (!address || !editable(path.section)) return;
    // The editor gets its own copy, since the pointer leads into a list that the next answer
    // replaces.
    const UserAddress copy = *address;
    Navigator::push<AddressEditorViewController>(*this, kStoryboard, AddressEditorViewController::kIdentifier,
                                                 [copy](AddressEditorViewController& editor) { editor.setUserAddress(copy); });
}

void AddressManageViewController::delAddr(hv::IndexPath path) {
    const UserAddress* address = addressAt(path);
    // An address without an id cannot be named to the server, so the tap does nothing.
    if (!address || !editable(path.section) || !address->userAddressId) return;
    // The id is kept instead of the pointer or the position, as both can go stale while the alert
    // is open or the request runs.
    const long long id = *address->userAddressId;
    auto alert = std::make_shared<hv::AlertView>(
        "", "確定刪除該地址？", "取消", std::vector<std::string>{"確定"},
        hv::guarded(this, [this, id](hv::AlertView& a, int index) {
            if (index == a.cancelButtonIndex()) return;
            AddressService::delAddress(std::to_string(id), *this,
                                       [this, id](const hv::Json& answer) { deleted(id, answer); });
        }));
    alert->show();
}

void AddressManageViewController::deleted(long long id, const hv::Json& answer) {
    // An empty optional also compares unequal to 1, so an answer without a total leaves the list
    // as it is.
    if (manageAnswerTotal(answer) != 1) return;
    // Found again by id: the lists may have been reloaded while the request ran.
    auto& own = listOf(1);
    auto it = std::find_if(own.begin(), own.end(), [id](const UserAddress& a) { return a.userAddressId == id; });
    if (it == own.end()) return;
    const std::size_t row = std::size_t(it - own.begin());
    // The record and its table row must go within the same update, or the table's row count would
    // disagree with the list. With own ids 7, 9 and 12, deleting 9 erases index 1 and removes row
    // 1 of section 1.
    tableView()->beginUpdates();
    own.erase(it);
    tableView()->deleteRowsAtIndexPaths({hv::IndexPath{1, row}});
    tableView()->endUpdates();
}

void AddressManageViewController::chgDefaultAddr(hv::IndexPath path) {
    const UserAddress* address = addressAt(path);
    if (!address || !editable(path.section) || !address->userAddressId) return;
    const long long id = *address->userAddressId;
    AddressService::modifyToDefault(std::to_string(id), *this,
                                    [this, id](const hv::Json& answer) { defaultChanged(id, answer); });
}

void AddressManageViewController::defaultChanged(long long id, const hv::Json& answer) {
    const auto total = manageAnswerTotal(answer);
    if (!total || *total < 1) return;
    // There is one default at most, so the old mark is cleared in the same pass that sets the new
    // one. With own ids 7 (the default) and 9, choosing 9 turns 7 to "N" and 9 to "Y"; site
    // addresses all become "N".
    for (std::size_t section : {0u, 1u})
        for (UserAddress& a : listOf(section)) a.isDefault = section == 1 && a.userAddressId == id ? "Y" : "N";
    tableView()->reloadData();
}
