/*
 * Builds the deposit panel and turns its selections into order attributes. The frame passed in
 * only places the panel; the parts inside are measured from the screen size. build() lays out the
 * fixed parts and ends in reload(), which makes the stepper and the filter groups anew from
 * attributes_, so a changed attribute list shows only after another reload(). A tap on the confirm
 * button runs filter(), which gives the delegate one choice per group or stops at the first group
 * without one.
 */
#include "mall/goods/DepositChooserView.h"

#include <any>

#include "core/MixUtil.h"
#include "core/records/ImgInfo.h"
#include "mall/front/ShopRow.h"
#include "mall/records/GroupAttributeValue.h"
#include "mall/records/GroupGoods.h"
#include "platform/core/Guarded.h"
#include "platform/foundation/Record.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageLoader.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "ui/controls/StepperField.h"
#include "ui/menus/FilterPanel.h"
#include "ui/menus/FilterSection.h"

namespace {
const hv::Color kConfirmColour = hv::Color::rgb(217, 110, 90);
}  // namespace

// The constructor leaves the child pointers null and build() is private, so a panel has to come
// from here before setGroupGoods() or filter() can use its children.
std::shared_ptr<DepositChooserView> DepositChooserView::make(hv::Rect frame) {
    auto view = std::make_shared<DepositChooserView>(frame);
    view->build();
    return view;
}

DepositChooserView::DepositChooserView(hv::Rect frame) : hv::View(frame) {}

void DepositChooserView::build() {
    const double w = hv::Screen::mainSize().width, h = hv::Screen::mainSize().height;
    setBackgroundColor(hv::Color::white());
    goodsImage_ = std::make_shared<hv::ImageView>(hv::Rect(8, 8, 80, 80));
    goodsImage_->setAccessibilityIdentifier("goodsImage");
    priceLabel_ = std::make_shared<hv::Label>(hv::Rect(100, 32, w - 128, 25));
    priceLabel_->setFont(hv::Font::systemFontOfSize(17));
    priceLabel_->setTextColor(hv::Color::rgb(255, 128, 0));
    quantityRow_ = std::make_shared<hv::View>(hv::Rect(0, 100, w, 44));
    auto caption = std::make_shared<hv::Label>(hv::Rect(8, 7, 80, 30));
    caption->setText("數量");
    quantityRow_->addSubview(caption);
    confirm_ = hv::Button::buttonWithType(hv::Button::Type::Custom);
    // The top works out as 2h/3 - 44, so the button ends at 2h/3, the height its host gives the
    // panel: for h = 600 it runs from 356 to 400.
    confirm_->setFrame(hv::Rect(0, 144 + (2 * h / 3 - 188), w, 44));
    confirm_->setBackgroundColor(kConfirmColour);
    confirm_->setTitle(kConfirmTitle);
    confirm_->setTitleColor(hv::Color::white());
    confirm_->addTarget(hv::ControlEvent::TouchUpInside, hv::guarded(this, [this](hv::Control&) { filter(); }));
    for (const hv::ViewPtr& v : std::initializer_list<hv::ViewPtr>{goodsImage_, priceLabel_, quantityRow_, confirm_}) addSubview(v);
    reload();
}

void DepositChooserView::setGroupGoods(const GroupGoods& goods) {
    priceLabel_->setText(ShopRow::numberIn("%@元", goods.downPayment));
    const std::string url = ImgInfo::firstUrlOf(goods.imgInfos);
    // Goods without pictures leave the picture empty.
    if (url.empty()) goodsImage_->setImage(nullptr);
    else hv::ImageLoader::shared().setImageWithURL(goodsImage_, url, hv::Image::named("placeholder"));
}

void DepositChooserView::reload() {
    const double w = hv::Screen::mainSize().width, h = hv::Screen::mainSize().height;
    if (quantity_) quantity_->removeFromSuperview();
    quantity_ = StepperField::make(hv::Rect(w - 140, 7, 130, 30), 1);
    quantityRow_->addSubview(quantity_);

    // Null on the first call, from build(); later the old panel has to leave the view tree before
    // its pointer is replaced, or it would stay on screen with the new one.
    if (filterView_) filterView_->removeFromSuperview();
    filterView_ = FilterPanel::initWithFrame(hv::Rect(0, 144, w, 2 * h / 3 - 144));
    std::vector<std::shared_ptr<FilterSection>> models;
    for (const GroupAttribute& attribute : attributes_) {
        std::vector<std::string> texts;
        for (const auto& value : hv::recordsFromJson<GroupAttributeValue>(attribute.groupAttributeValue))
            texts.push_back(value.attributeValue);
        auto model = FilterSection::initElement(std::move(texts), FilterSection::Single);
        model->title = attribute.attTypeName;
        // The whole attribute travels with its group, because filter() needs its ids again. It
        // must be stored as exactly GroupAttribute for the any_cast there to find it.
        model->groupAttribute = attribute;
        models.push_back(std::move(model));
    }
    filterView_->setFilterModels(std::move(models));
    // The groups reach down to 2h/3 and so share their last 44 points with the confirm button;
    // inserted below it, they cannot cover it after a reload.
    insertSubviewBelow(filterView_, confirm_.get());
}

void DepositChooserView::setConfirmEnabled(bool enabled) { confirm_->setEnabled(enabled); }

long long DepositChooserView::quantity() const { return quantity_->value(); }

void DepositChooserView::filter() {
    std::vector<GroupOrderAttribute> choices;
    for (const auto& model : filterView_->filterModels()) {
        const auto chosen = model->getFilterResult();
        if (chosen.empty()) {
            MixUtil::showError(kChooseAll);
            return;
        }
        // The pointer form of any_cast gives null on another type instead of throwing; the choice
        // then carries its value alone.
        const auto* attribute = std::any_cast<GroupAttribute>(&model->groupAttribute);
        GroupOrderAttribute choice;
        if (attribute) {
            choice.groupAttributeId = attribute->groupAttributeId;
            choice.groupGoodsId = attribute->groupGoodsId;
            choice.attTypeName = attribute->attTypeName;
        }
        // The groups are made as Single, so the first result is the choice; the check for an empty
        // result above makes front() valid.
        choice.attributeValue = chosen.front();
        choices.push_back(std::move(choice));
    }
    if (auto delegate = delegate_.lock()) delegate->submitOrder(choices);
}
