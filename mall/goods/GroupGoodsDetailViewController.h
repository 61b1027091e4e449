#pragma once
#include <memory>
#include <string>
#include <vector>

#include "account/LoginGate.h"
#include "account/LoginViewController.h"
#include "mall/goods/DepositChooserView.h"
#include "mall/records/GroupAttribute.h"
#include "mall/records/GroupGoods.h"
#include "platform/foundation/Json.h"
#include "platform/net/HttpClient.h"
#include "platform/ui/ViewController.h"
#include "ui/carousel/CarouselView.h"

namespace hv {
class Button;
class Label;
class ScrollView;
class View;
class WebView;
}  // namespace hv
class GoodsDescriptionLoader;
class TiltingPanelPresenter;

// One group goods: pictures, name, target head count, rate reached, time left,
// current and target price, deadline and the shop's description; the deposit button
// (after a login) slides up the chooser, whose confirmed order ends on the payment
// code page. One instance may show one record after another.
class GroupGoodsDetailViewController : public hv::ViewController,
                                       public LoginViewControllerDelegate,
                                       public DepositChooserDelegate,
                                       public CarouselViewDelegate {
public:
    static constexpr const char* kIdentifier = "grouponDetails";
    static constexpr const char* kLoginEntry = "GG";
    static constexpr const char* kDepositTitle = "立即付定金";

    GroupGoodsDetailViewController();

    void setGroupGoods(GroupGoods goods) { groupGoods_ = std::move(goods); }
    const GroupGoods& groupGoods() const { return groupGoods_; }
    // The order screens hand over records whose pictures are already typed; here both
    // forms read alike, so the flag only records where the record came from.
    void setIsDealDetail(bool dealDetail) { isDealDetail_ = dealDetail; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    // The deposit button: the login first, then the chooser.
    void show();
    // Takes the chooser down.
    void close();
    void submitOrder(const std::vector<GroupOrderAttribute>& choices) override;
    void backAndSkip(LoginViewController& login) override;

    const std::shared_ptr<DepositChooserView>& popView() const { return popView_; }
    const std::shared_ptr<TiltingPanelPresenter>& presenter() const { return presenter_; }
    const std::vector<GroupAttribute>& attributeArray() const { return attributeArray_; }
    const std::shared_ptr<hv::WebView>& webView() const { return webView_; }
    const std::shared_ptr<hv::ScrollView>& mainScrollView() const { return mainScrollView_; }

private:
    void buildRings(double w, double h);
    void queryData();
    void queryAttribute();
    void itemArrived(const hv::Json& answer);
    void attributesArrived(const hv::Json& answer);
    void orderPlaced(const hv::Json& answer);
    void orderFailed(const hv::HttpError& error);

    GroupGoods groupGoods_;
    bool isDealDetail_ = false;
    std::vector<GroupAttribute> attributeArray_;
    LoginGate loginGate_;
    std::shared_ptr<hv::ScrollView> mainScrollView_;
    std::shared_ptr<CarouselView> imageFrame_;
    std::shared_ptr<hv::View> bottomView_;
    std::shared_ptr<hv::Label> goodsName_, personNum_, percentage_, expireTime_, currentPriceLabel_, targetPriceLabel_,
        expireDateLabel_, desclab_;
    std::shared_ptr<hv::View> line3_;
    std::shared_ptr<hv::WebView> webView_;
    std::shared_ptr<GoodsDescriptionLoader> description_;
    std::shared_ptr<DepositChooserView> popView_;
    std::shared_ptr<TiltingPanelPresenter> presenter_;
};
