#pragma once
#include <memory>
#include <optional>

#include "core/records/ShopInfo.h"
#include "core/records/ShopWares.h"
#include "mall/records/GroupGoods.h"
#include "platform/ui/ViewController.h"

namespace hv {
class Button;
class Label;
class View;
class WebView;
}  // namespace hv
class GoodsDescriptionLoader;

// A ware's illustrated description above a bar with its deadline and a buy button
// that opens the order confirmation. Opened for group goods it shows nothing and its
// button does nothing. The description and labels are written once, when it loads.
class GoodsDescriptionViewController : public hv::ViewController {
public:
    static constexpr const char* kStoryboard = "Business";
    static constexpr const char* kIdentifier = "GoodsDescVC";
    static constexpr const char* kNoDescription = "<div style=\" text-align: center;\">暫無數據</div>";
    static constexpr const char* kBuyTitle = "立即購買";

    void setWare(ShopWares ware) { ware_ = std::move(ware); }
    void setShop(ShopInfo shop) { shop_ = std::move(shop); }
    void setGroupGoods(GroupGoods goods) { groupGoods_ = std::move(goods); }

    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;
    void buyAction();

    const std::shared_ptr<hv::WebView>& webView() const { return webView_; }
    const std::shared_ptr<hv::Label>& infoLab() const { return infoLab_; }
    const std::shared_ptr<hv::Label>& detailLab() const { return detailLab_; }
    const std::shared_ptr<hv::Button>& buyButton() const { return btn_; }

private:
    std::optional<ShopWares> ware_;
    ShopInfo shop_;
    std::optional<GroupGoods> groupGoods_;  // handed over by the group-goods page, never read
    std::shared_ptr<hv::WebView> webView_;
    std::shared_ptr<hv::View> line_, bottomView_;
    std::shared_ptr<hv::Label> infoLab_, detailLab_;
    std::shared_ptr<hv::Button> btn_;
    std::shared_ptr<GoodsDescriptionLoader> description_;
};
