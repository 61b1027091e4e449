/*
 * Shows one order as a table of sections for the goods, the codes, the facts, the set menus and
 * the shop, and opens the pages that follow from it. The order and its tag are the input; each
 * appearance derives the code list and the set menus from them and reloads the table. Row counts
 * and cells then read those same lists, so the two must be changed together. The code section is
 * counted, drawn and acted on by asking codeBlockFor with the same tag and kind of order, which
 * keeps the button and its action in step.
 */
#include "mall/order/OrderDetailViewController.h"

#include <cstdio>

#include "core/Money.h"
#include "core/Navigator.h"
#include "core/ServerDate.h"
#include "mall/front/DevicePosition.h"
#include "mall/front/ShopRow.h"
#include "mall/goods/ShopTelephone.h"
#include "mall/order/OrderStates.h"
#include "mall/ware/SetMenuRow.h"
#include "platform/core/Guarded.h"
#include "platform/foundation/Record.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageLoader.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"

namespace {

constexpr double kGoodsRowHeight = 80;
constexpr const char* kCallRow = "撥打電話";

std::shared_ptr<hv::Label> detailLabel(hv::Rect frame, double size = 14) {
    auto label = std::make_shared<hv::Label>(frame);
    label->setFont(hv::Font::systemFontOfSize(size));
    return label;
}

// Makes a new cell on each call instead of reusing one, so no text or style is carried over from
// another row.
hv::TableViewCellPtr plainRow(const std::string& text) {
    auto cell = std::make_shared<hv::TableViewCell>(hv::TableViewCell::Style::Default, "detailRow");
    cell->textLabel()->setText(text);
    cell->textLabel()->setFont(hv::Font::systemFontOfSize(14));
    return cell;
}

// A missing amount is written like an amount of 0.
std::string twoDecimals(std::optional<double> value) { return Money::fromValue(value.value_or(0)).text(); }

}  // namespace

OrderDetailViewController::OrderDetailViewController() : hv::TableViewController(hv::TableView::Style::Plain) {
    setHidesBottomBarWhenPushed(true);
}

void OrderDetailViewController::setOrderInfo(OrderInfo order) {
    order_ = std::move(order);
    // The first non-empty tag wins: an order set later with another state replaces the data but
    // not the tag that picks the code block. The state is read from order_, since the parameter
    // has been moved from.
    if (tag_.empty()) tag_ = order_.state;
}

void OrderDetailViewController::viewDidLoad() {
    hv::TableViewController::viewDidLoad();
    setTitle("訂單詳情");
}

void OrderDetailViewController::viewWillAppear(bool animated) {
    hv::TableViewController::viewWillAppear(animated);
    // Both lists are rebuilt on each appearance; without the clearing, coming back to the page
    // would list the payment number twice.
    ticketList_.clear();
    // The list holds at most one code, the payment number, and only when the block for this tag
    // shows codes.
    if (codeBlockFor(tag_, order_.isWare()).showsCodes && !order_.paymentNo.empty())
        ticketList_.push_back(order_.paymentNo);
    sets_.clear();
    if (auto ware = order_.ware()) sets_ = ware->setMenus();
    // Reloads after both lists are ready, because the row counts come from them.
    tableView()->reloadData();
}

// Both the row count and the cells of this section come from this list, so an added entry becomes
// a row without further changes. The order here is the order on the page.
std::vector<std::string> OrderDetailViewController::facts() const {
    return {"訂單號:" + order_.orderNo,
            "下單時間:" + ServerDate::reformat(order_.orderDate, "yyyy-MM-dd HH:mm"),
            "手機號:" + order_.mobilePhone,
            "數量:" + order_.quantity,
            "單價:" + twoDecimals(order_.singlePrice),
            "總價:" + twoDecimals(order_.totalPrice)};
}

std::size_t OrderDetailViewController::numberOfRowsInSection(hv::TableView&, std::size_t section) {
    switch (section) {
        case Goods: return 1;
        // The button row, if the block has one, comes before the codes: a button and one code make
        // two rows.
        case Codes: return (codeBlockFor(tag_, order_.isWare()).buttonRow ? 1 : 0) + ticketList_.size();
        case Facts: return facts().size();
        case SetMenus: {
            std::size_t rows = 0;
            // Each set takes a title row plus one row per detail, so sets with 2 and 3 details
            // make 3 + 4 = 7 rows. setMenuRow counts through them in the same way.
            for (const auto& set : sets_) rows += 1 + set.details.size();
            return rows;
        }
        // Name, address, distance and call. didSelectRowAtIndexPath knows the call row by its
        // index 3, so a row added before it must shift that index as well.
        case Shop: return 4;
        default: return 0;
    }
}

hv::TableViewCellPtr OrderDetailViewController::cellForRowAtIndexPath(hv::TableView& table, hv::IndexPath path) {
    const double w = hv::Screen::mainSize().width;
    switch (path.section) {
        case Goods: {
            auto cell = std::make_shared<hv::TableViewCell>(hv::TableViewCell::Style::Default, "goodsRow");
            auto picture = std::make_shared<hv::ImageView>(hv::Rect(10, 8, 64, 64));
            const std::string url = order_.pictureUrl();
            if (url.empty()) picture->setImage(hv::Image::named("placeholder"));
            else hv::ImageLoader::shared().setImageWithURL(picture, url, hv::Image::named("placeholder"));
            auto name = detailLabel(hv::Rect(84, 12, w - 94, 21), 15);
            name->setText(order_.waresName);
            auto price = detailLabel(hv::Rect(84, 44, w - 94, 21));
            price->setText("¥" + twoDecimals(order_.singlePrice));
            for (const hv::ViewPtr& v : std::initializer_list<hv::ViewPtr>{picture, name, price})
                cell->contentView()->addSubview(v);
            cell->setAccessoryType(hv::TableViewCell::AccessoryType::DisclosureIndicator);
            return cell;
        }
        case Codes: return codeRow(path.row);
        // The temporary list lives until the end of this statement, long enough for plainRow to
        // copy the text into its label.
        case Facts: return plainRow(facts()[path.row]);
        case SetMenus: return setMenuRow(table, path.row);
        case Shop: {
            // An order without a shop falls back to a default ShopInfo, so the section keeps its
            // four rows.
            const ShopInfo shop = order_.shop().value_or(ShopInfo{});
            if (path.row == 0) return plainRow(shop.shopName);
            if (path.row == 1) return plainRow(shop.addressDetail);
            // Measured from the stored position; without one nothing is shown.
            if (path.row == 2) return plainRow(ShopRow::distanceText(DevicePosition::stored(), shop));
            return plainRow(kCallRow);
        }
        default: return plainRow("");
    }
}

hv::TableViewCellPtr OrderDetailViewController::codeRow(std::size_t row) {
    const double w = hv::Screen::mainSize().width;
    const CodeBlock block = codeBlockFor(tag_, order_.isWare());
    auto cell = std::make_shared<hv::TableViewCell>(hv::TableViewCell::Style::Default, "ticketRow");
    cell->setSelectionStyle(hv::TableViewCell::SelectionStyle::None);
    if (block.buttonRow && row == 0) {
        // The row has already been counted, so a block without a button title gets an empty cell
        // instead of none.
        if (block.buttonTitle.empty()) return cell;
        auto button = hv::Button::buttonWithType(hv::Button::Type::Custom);
        button->setFrame(hv::Rect(8, 8, w - 20, 28));
        button->setBackgroundColor(hv::Color::rgb(255, 102, 0));
        button->setTitleColor(hv::Color::white());
        button->setTitle(block.buttonTitle);
        button->addTarget(hv::ControlEvent::TouchUpInside, hv::guarded(this, [this](hv::Control&) { cellBtnClick(); }));
        cell->contentView()->addSubview(button);
        return cell;
    }
    // Takes the button row out of the count: with a button, row 1 is code 0 and is labelled 01;
    // without one, row 0 is. The row must lie within numberOfRowsInSection, as ticketList_ is
    // indexed unchecked.
    const std::size_t index = row - (block.buttonRow ? 1 : 0);
    // Only a first code with no button row above it sits lower, at 12 instead of 8.
    const double y = block.buttonRow ? 8 : (index == 0 ? 12 : 8);
    char number[8];
    std::snprintf(number, sizeof number, "%02zu", index + 1);
    auto code = detailLabel(hv::Rect(8, y, 200, 21));
    code->setText("券碼" + std::string(number) + ":" + ticketList_[index]);
    auto status = detailLabel(hv::Rect(w - 108, y, 100, 21));
    status->setTextAlignment(hv::TextAlignment::Right);
    status->setText(block.status);
    status->setTextColor(block.statusColour);
    cell->contentView()->addSubview(code);
    cell->contentView()->addSubview(status);
    return cell;
}

// Walks the sets, taking each one's rows off the index until it falls inside a set. With sets of 2
// and 3 details, row 4 is past the first set, becomes 4 - 3 = 1, and is the first detail of the
// second set; row 3 becomes 0, its title.
hv::TableViewCellPtr OrderDetailViewController::setMenuRow(hv::TableView& table, std::size_t row) {
    for (const auto& set : sets_) {
        if (row == 0) return plainRow(set.setTypeName);
        if (row <= set.details.size()) {
            auto cell = SetMenuRow::setMenuRowWithTableView(table);
            cell->loadData(set.details[row - 1]);
            return cell;
        }
        // Cannot wrap below zero although row is unsigned: at this point row is greater than the
        // number of details.
        row -= 1 + set.details.size();
    }
    return plainRow("");
}

std::optional<double> OrderDetailViewController::heightForRowAtIndexPath(hv::TableView&, hv::IndexPath path) {
    // The goods row's 80 fits its 64 high picture with 8 above and below.
    return path.section == Goods ? kGoodsRowHeight : kRowHeight;
}

std::optional<double> OrderDetailViewController::heightForHeaderInSection(hv::TableView&, std::size_t section) {
    return section == Goods ? 0 : 10;
}

hv::ViewPtr OrderDetailViewController::viewForHeaderInSection(hv::TableView&, std::size_t section) {
    if (section == Goods) return nullptr;
    // The height of 10 repeats the value from heightForHeaderInSection; change both together.
    auto header = std::make_shared<hv::View>(hv::Rect(0, 0, hv::Screen::mainSize().width, 10));
    header->setBackgroundColor(hv::Color::rgb(245, 245, 245));
    return header;
}

void OrderDetailViewController::didSelectRowAtIndexPath(hv::TableView& table, hv::IndexPath path) {
    table.deselectRowAtIndexPath(path, true);
    if (path.section == Shop && path.row == 3) {
        telBtnClick();
        return;
    }
    if (path.section != Goods) return;
    // The first kind the order yields decides the page: ware, then group goods, then draw item. If
    // it yields none of them, the tap only deselects the row.
    if (auto ware = order_.ware()) {
        Navigator::push(*this, "Business", "WareInfoCon", hv::Json{{"ware", hv::recordToJson(*ware)}});
    } else if (auto goods = order_.goods()) {
        Navigator::push(*this, "Business", "grouponDetails",
                        hv::Json{{"groupGoods", hv::recordToJson(*goods)}, {"isDealDetail", true}});
    } else if (const hv::Json* draw = order_.drawItem()) {
        Navigator::push(*this, "Business", "treasureDetails", hv::Json{{"bonusGoodsInfo", *draw}});
    }
}

void OrderDetailViewController::cellBtnClick() {
    const hv::Json order{{"order", hv::recordToJson(order_)}};
    // Looks the block up again instead of remembering it, with the same arguments codeRow used for
    // the button, so the action belongs to the title shown.
    switch (codeBlockFor(tag_, order_.isWare()).action) {
        case OrderAction::Refund:
            Navigator::push(*this, kStoryboard, "refundTVC",
                            hv::Json{{"passwdArray", ticketList_}, {"totalPrice", order_.totalPrice.value_or(0)}});
            break;
        case OrderAction::Comment: Navigator::push(*this, kStoryboard, "CommentTVC", order); break;
        case OrderAction::Pay:
            Navigator::push(*this, "Business", "PayInfoViewController", hv::Json{{"paymentNo", order_.paymentNo}});
            break;
        // These actions open nothing. Naming them instead of using a default lets compilers warn
        // when a new OrderAction is not handled here.
        case OrderAction::ShowCode:
        case OrderAction::RefundDetail:
        case OrderAction::None: break;
    }
}

// Uses the same fallback as the shop rows: without a shop, a default ShopInfo is passed on.
void OrderDetailViewController::telBtnClick() { ShopTelephone::offer(order_.shop().value_or(ShopInfo{}), view()); }
