#pragma once
#include <memory>
#include <string>

#include "mall/records/BonusGoodsInfo.h"
#include "mall/records/BonusOrderInfo.h"
#include "platform/foundation/Json.h"
#include "platform/ui/ViewController.h"
#include "ui/lists/RecordList.h"

namespace hv {
class Button;
class Label;
class TableView;
}  // namespace hv

// How an announced draw's winning number comes about: the sum of the pay numbers the
// server counts up to the draw time, the number it gives, and those purchases in an
// area that folds open ("展開全部記錄") and shut.
class WinningNumberViewController : public hv::ViewController {
public:
    static constexpr const char* kIdentifier = "calculate";
    static constexpr const char* kQueryPath = "/grouponNau/BonusGoods_queryAnnounceOrderInfo.action";
    static constexpr const char* kExpand = "展開全部記錄";
    static constexpr const char* kCollapse = "收回全部記錄";
    static constexpr double kFoldedHeight = 80;
    static constexpr double kOpenHeight = 1406;

    WinningNumberViewController();
    ~WinningNumberViewController() override;

    void setBonusGoodsInfo(BonusGoodsInfo item) { bonusGoodsInfo_ = std::move(item); }
    void setWinNo(std::string winNo) { winNo_ = std::move(winNo); }
    const std::string& winNo() const { return winNo_; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    void checkAll();

    const std::shared_ptr<hv::Label>& plusResult() const { return plusResult_; }
    const std::shared_ptr<hv::Label>& lucyNum() const { return lucyNum_; }
    const std::shared_ptr<hv::Button>& checkBtn() const { return checkBtn_; }
    const std::shared_ptr<hv::TableView>& tableViewRecord() const { return tableViewRecord_; }

private:
    void queryData();
    void answered(const hv::Json& answer);
    void setArea(bool open);

    BonusGoodsInfo bonusGoodsInfo_;
    std::string winNo_;
    int clickNum_ = 1;
    std::shared_ptr<hv::Label> plusResult_, lucyNum_;
    std::shared_ptr<hv::Button> checkBtn_;
    std::shared_ptr<hv::TableView> tableViewRecord_;
    std::shared_ptr<RecordList<BonusOrderInfo>> records_;
};
