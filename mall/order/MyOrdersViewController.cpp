/*
 * Shows the orders of one state as a paged list of cards and sends taps on to other screens.
 * viewDidLoad builds the list and gives it callbacks for sorting, height, cells and selection;
 * viewWillAppear then starts the paging. A tap on a card goes to openDetail and a tap on its
 * button to actOn, and both pass JSON values to Navigator. The list exists only after viewDidLoad,
 * so results() must not be called earlier.
 */
#include "mall/order/MyOrdersViewController.h"

#include "core/Navigator.h"
#include "mall/order/OrderCardCell.h"
#include "mall/order/OrderStates.h"
#include "mall/order/RefundDetailViewController.h"
#include "platform/core/Guarded.h"
#include "platform/foundation/Record.h"

namespace {
constexpr const char* kOrderScreensBoard = "Mine";
constexpr const char* kPaymentBoard = "Business";
constexpr const char* kPaymentCode = "PayInfoViewController";
}  // namespace

MyOrdersViewController::MyOrdersViewController() : hv::TableViewController(hv::TableView::Style::Plain) {
    setHidesBottomBarWhenPushed(true);
}

MyOrdersViewController::~MyOrdersViewController() = default;

void MyOrdersViewController::viewDidLoad() {
    hv::TableViewController::viewDidLoad();
    ListModel::Options o{.path = kListPath, .rowsKey = "orders", .layout = ListModel::Layout::SectionPerRecord};
    o.paging.busyText = "努力查詢中，請稍候。。。";
    // The tag is copied into the parameters here, so a later setTag doesn't change what this list
    // asks for.
    o.paging.trailingParams = hv::Json{{"state", tag_}};
    list_ = RecordList<OrderInfo>::paged(*this, std::move(o));
    list_->title = [](const OrderInfo&) { return std::string(); };
    // Newest first over all pages: the server's date texts sort as their moments do.
    list_->before = [](const OrderInfo& a, const OrderInfo& b) { return a.orderDate > b.orderDate; };
    list_->height = [](const OrderInfo& order) { return std::optional<double>(OrderCardCell::heightFor(order)); };
    list_->cell = [this](hv::TableView& table, OrderInfo& order) -> hv::TableViewCellPtr {
        auto cell = OrderCardCell::cellWithTableView(table);
        // setOrder clears buttonTapped, so the handler has to be assigned after it. The handler
        // keeps its own copy of the order and doesn't depend on the row staying in the list.
        cell->setOrder(order);
        // The button acts on the order the card shows now.
        cell->buttonTapped = hv::guarded(this, [this, order] { actOn(order); });
        return cell;
    };
    list_->onSelect(this, &MyOrdersViewController::openDetail);
}

void MyOrdersViewController::viewWillAppear(bool animated) {
    hv::TableViewController::viewWillAppear(animated);
    list_->paging().appear();
}

void MyOrdersViewController::openDetail(const OrderInfo& order) {
    // The whole order travels under "order", the key the page registration looks for first.
    Navigator::push(*this, kOrderScreensBoard, "dealDetailTVC", hv::Json{{"order", hv::recordToJson(order)}});
}

void MyOrdersViewController::actOn(const OrderInfo& order) {
    // The action comes from the same lookup that gives the card its button title, so the button's
    // wording and its effect stay in step.
    switch (orderCardFor(order.state, order.isWare()).action) {
        case OrderAction::Pay:
            // Payment needs just the payment number, and its screen is on a different storyboard
            // from the order screens.
            Navigator::push(*this, kPaymentBoard, kPaymentCode, hv::Json{{"paymentNo", order.paymentNo}});
            break;
        case OrderAction::ShowCode:
            Navigator::push(*this, kOrderScreensBoard, "checkTVC", hv::Json{{"order", hv::recordToJson(order)}});
            break;
        case OrderAction::Comment:
            Navigator::push(*this, kOrderScreensBoard, "CommentTVC", hv::Json{{"order", hv::recordToJson(order)}});
            break;
        case OrderAction::RefundDetail:
            Navigator::push(*this, kOrderScreensBoard, RefundDetailViewController::kIdentifier,
                            RefundDetailViewController::valuesFor(order));
            break;
        // Neither of these opens a screen from the list. They are named without a default case, so
        // compilers that check enum switches can point out an action added later.
        case OrderAction::Refund:
        case OrderAction::None: break;
    }
}
