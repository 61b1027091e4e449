/*
 * Builds and fills the table row for one group purchase. The constructor creates the subviews
 * once, layoutSubviews places the labels from the screen width, and setGroupGoods overwrites the
 * content for each record. Rows come back from the table's reuse queue, so a fill has to set each
 * subview, with empty text where the record has no value, or the previous goods would show
 * through.
 */
#include "mall/front/GroupGoodsRow.h"

#include "core/ServerDate.h"
#include "core/records/ImgInfo.h"
#include "mall/front/ShopRow.h"
#include "mall/records/GroupGoods.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageLoader.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableView.h"

namespace {
std::shared_ptr<hv::Label> goodsRowLabel(double size, hv::Color color) {
    auto label = std::make_shared<hv::Label>();
    label->setFont(hv::Font::systemFontOfSize(size));
    label->setTextColor(color);
    return label;
}
}  // namespace

GroupGoodsRow::GroupGoodsRow() : hv::TableViewCell(Style::Default, kIdentifier) {
    goodsPhoto_ = std::make_shared<hv::ImageView>(hv::Rect(8, 8, 100, 84));
    goodsName_ = goodsRowLabel(15, hv::Color::black());
    goodsPrice_ = goodsRowLabel(12, hv::Color::gray());
    prepaid_ = goodsRowLabel(13, hv::Color::rgb(255, 102, 0));
    payNum_ = goodsRowLabel(12, hv::Color::gray());
    payNum_->setTextAlignment(hv::TextAlignment::Right);
    expire_ = goodsRowLabel(12, hv::Color::gray());
    for (const auto& v : std::initializer_list<hv::ViewPtr>{goodsPhoto_, goodsName_, goodsPrice_, prepaid_, payNum_, expire_})
        contentView()->addSubview(v);
    layoutSubviews();
}

std::shared_ptr<GroupGoodsRow> GroupGoodsRow::groupGoodsRowWithTableView(hv::TableView& table) {
    // The cast gives null both for an empty queue and for a cell of another class; either way a
    // new row is made.
    auto cell = std::dynamic_pointer_cast<GroupGoodsRow>(table.dequeueReusableCellWithIdentifier(kIdentifier));
    return cell ? cell : std::make_shared<GroupGoodsRow>();
}

void GroupGoodsRow::layoutSubviews() {
    // On a screen 320 wide the text column is 196: prepaid_ takes the left 98 and payNum_ the
    // right 98, starting at 214.
    const double w = hv::Screen::bounds().size.width;
    goodsName_->setFrame(hv::Rect(116, 8, w - 124, 20));
    goodsPrice_->setFrame(hv::Rect(116, 32, w - 124, 16));
    prepaid_->setFrame(hv::Rect(116, 52, (w - 124) / 2, 16));
    payNum_->setFrame(hv::Rect(116 + (w - 124) / 2, 52, (w - 124) / 2, 16));
    expire_->setFrame(hv::Rect(116, 74, w - 124, 16));
}

void GroupGoodsRow::setGroupGoods(const GroupGoods& goods) {
    goodsName_->setText(goods.goodsName);
    goodsPrice_->setText(ShopRow::numberIn("原價:%@元", goods.goodsOldPrice));
    prepaid_->setText(ShopRow::numberIn("預付款: %@元", goods.downPayment));
    payNum_->setText(goods.payNum.empty() ? std::string() : goods.payNum + "人已購");
    const std::string deadline = ServerDate::reformat(goods.goodsExpireDate, "yyyy-MM-dd HH:mm");
    // An unusable date comes back as empty text; the prefix is then dropped too instead of
    // standing alone.
    expire_->setText(deadline.empty() ? std::string() : "截止日期:" + deadline);
    const std::string url = ImgInfo::firstUrlOf(goods.imgInfos);
    if (url.empty())
        goodsPhoto_->setImage(hv::Image::named("placeholder"));
    else
        hv::ImageLoader::shared().setImageWithURL(goodsPhoto_, url, hv::Image::named("placeholder"));
}
