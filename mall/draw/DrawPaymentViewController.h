#pragma once
#include <memory>
#include <optional>
#include <string>

#include "mall/draw/ShareQuantityCell.h"
#include "platform/foundation/Json.h"
#include "platform/net/HttpClient.h"
#include "platform/ui/TableViewController.h"

namespace hv {
class Button;
class Label;
}  // namespace hv

// Buying shares of a draw on sale, one yuan a share: the draw's row with the
// quantity, the count and the amount, and 付款, which places the order, shows the
// payment code for two seconds and returns to the page that opened this one.
class DrawPaymentViewController : public hv::TableViewController, public ShareQuantityDelegate {
public:
    static constexpr const char* kIdentifier = "TreasurePayment";
    static constexpr const char* kOrderPath = "grouponAu/BonusGoods_insertOrder.action";
    static constexpr const char* kPayTitle = "付款";
    static constexpr double kCodeSeconds = 2.0;

    DrawPaymentViewController();
    ~DrawPaymentViewController() override;

    // What the opener hands over: shares in all and sold, the period and name lines
    // as they are shown, the draw's id and its first picture's address.
    void setTotal(double total) { total_ = total; }
    void setLast(double last) { last_ = last; }
    // Shares unpaid orders hold: not for sale either.
    void setHeld(double held) { held_ = held; }
    void setTreasureNo(std::string text) { treasureNo_ = std::move(text); }
    void setName(std::string text) { name_ = std::move(text); }
    void setBonusGoodsId(std::optional<long long> id) { bonusGoodsId_ = id; }
    void setImgPath(std::string path) { imgPath_ = std::move(path); }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void showInfo(long long quantity) override;
    void clickPaymentBtn();

    const std::string& quantityText() const { return quantityStr_; }
    const std::shared_ptr<ShareQuantityCell>& cell() const { return cell_; }
    const std::shared_ptr<hv::Label>& noLabel() const { return noLabel_; }
    const std::shared_ptr<hv::Label>& totalLabel() const { return totalLabel_; }
    const std::shared_ptr<hv::Button>& payment() const { return payment_; }

    std::size_t numberOfRowsInSection(hv::TableView&, std::size_t) override { return 1; }
    hv::TableViewCellPtr cellForRowAtIndexPath(hv::TableView& table, hv::IndexPath path) override;
    std::optional<double> heightForRowAtIndexPath(hv::TableView&, hv::IndexPath) override {
        return ShareQuantityCell::kHeight;
    }

private:
    long long sharesLeft() const;
    void placed(const hv::Json& answer);
    void failed(const hv::HttpError& error);
    void returnToOpener();

    double total_ = 0, last_ = 0, held_ = 0;
    std::string treasureNo_, name_, imgPath_;
    std::optional<long long> bonusGoodsId_;
    std::string quantityStr_ = "1";
    std::weak_ptr<hv::ViewController> opener_;
    std::shared_ptr<ShareQuantityCell> cell_;
    std::shared_ptr<hv::Label> noLabel_, totalLabel_;
    std::shared_ptr<hv::Button> payment_;
};
