/*
 * Lays out an address row once, in the constructor, and lets loadData switch the same views
 * between a managed layout with buttons and a plain one. Because rows are reused, loadData sets or
 * clears whatever the previous address may have left behind. The buttons call whichever functions
 * the row's public action members hold at the moment of the tap, so a list can assign them after
 * the row is built.
 */
#include "mall/order/AddressRow.h"

#include "core/MixUtil.h"
#include "mall/goods/ShopLabels.h"
#include "mall/records/UserAddress.h"
#include "platform/ui/AttributedText.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableView.h"

namespace {

constexpr const char* kDefaultTag = "[默認地址]";

// The action is captured by reference, so the button follows later assignments to the member. It
// must therefore be a function that lives as long as the button, never a temporary; an empty one
// makes the tap do nothing.
std::shared_ptr<hv::Button> addressRowButton(hv::Rect frame, const char* title, std::function<void()>& action) {
    auto button = std::make_shared<hv::Button>();
    button->setFrame(frame);
    button->setTitle(std::string(title));
    button->setTitleColor(MixUtil::colorFromHexRGB("8B8989"));
    // The row owns its buttons, so the row is alive while one is tapped.
    button->addTarget(hv::ControlEvent::TouchUpInside, [&action](hv::Control&) {
        if (action) action();
    });
    return button;
}

}  // namespace

// The columns follow the screen width: at 320 points the name takes 12 to 160, the telephone 160
// to 308, and the 刪除 button 250 to 310.
AddressRow::AddressRow() : hv::TableViewCell(Style::Default, kIdentifier) {
    setSelectionStyle(SelectionStyle::None);
    const double w = hv::Screen::bounds().size.width;
    nameLab_ = shopLabel(hv::Rect(12, 6, w / 2 - 12, 20), 15, hv::Color::black());
    telLab_ = shopLabel(hv::Rect(w / 2, 6, w / 2 - 12, 20), 15, hv::Color::black());
    addrLab_ = shopLabel(hv::Rect(12, 28, w - 24, 44), 13, hv::Color::gray());
    addrLab_->setNumberOfLines(2);
    editAddrView_ = std::make_shared<hv::View>(hv::Rect(0, 76, w, 40));
    defaultBtn_ = addressRowButton(hv::Rect(8, 4, 120, 32), "設為默認", chgDefaultAddr);
    editBtn_ = addressRowButton(hv::Rect(w - 136, 4, 60, 32), "編輯", editAddr);
    delBtn_ = addressRowButton(hv::Rect(w - 70, 4, 60, 32), "刪除", delAddr);
    for (const auto& b : {defaultBtn_, editBtn_, delBtn_}) editAddrView_->addSubview(b);
    for (const auto& v : std::initializer_list<hv::ViewPtr>{nameLab_, telLab_, addrLab_, editAddrView_})
        contentView()->addSubview(v);
}

std::shared_ptr<AddressRow> AddressRow::initWithTableView(hv::TableView& table) {
    // The cast gives null both when no row is waiting for reuse and when the waiting cell is of
    // another type; either way a new row is made.
    auto cell = std::dynamic_pointer_cast<AddressRow>(table.dequeueReusableCellWithIdentifier(kIdentifier));
    return cell ? cell : std::make_shared<AddressRow>();
}

void AddressRow::loadData(const UserAddress& address) {
    const std::string text = address.fullText();
    nameLab_->setText(address.consignee);
    telLab_->setText(address.phone);
    // Clears the orange tag a reused row may still carry from a default address.
    addrLab_->setAttributedText(std::nullopt);
    if (address.editable == "YES") {
        editAddrView_->setHidden(false);
        addrLab_->setText(text);
        const bool isDefault = address.isDefaultAddress();
        defaultBtn_->setTitle(std::string(isDefault ? "默認地址" : "設為默認"));
        defaultBtn_->setTitleColor(MixUtil::colorFromHexRGB(isDefault ? "FFA500" : "8B8989"));
        defaultBtn_->setImage(hv::Image::named(isDefault ? "OK" : "circle"));
        return;
    }
    editAddrView_->setHidden(true);
    if (!address.isDefaultAddress()) {
        addrLab_->setText(text);
        return;
    }
    hv::AttributedText tagged(kDefaultTag + text);
    // 6 is the tag's length in characters, two brackets and four ideographs, not its 14 UTF-8
    // bytes. It has to change together with kDefaultTag.
    tagged.addAttributes(hv::Range{0, 6}, hv::TextAttributes{.fontSize = 13, .color = MixUtil::colorFromHexRGB("FFA500")});
    addrLab_->setText(tagged.text());
    addrLab_->setAttributedText(tagged);
}
