#pragma once
#include <memory>
#include <optional>

#include "mall/records/BonusOrderInfo.h"
#include "platform/ui/TableViewController.h"
#include "ui/lists/RecordList.h"

// Everybody who bought shares of one draw, twenty a page, reloaded from page 1 each
// time the list shows. A failed page keeps the rows already shown.
class DrawParticipantsViewController : public hv::TableViewController {
public:
    static constexpr const char* kIdentifier = "joinDetails";
    static constexpr const char* kListPath = "/grouponNau/BonusGoods_queryAllOrderInfo.action";
    static constexpr std::size_t kPageSize = 20;

    DrawParticipantsViewController();
    ~DrawParticipantsViewController() override;

    void setBonusId(std::optional<long long> bonusId) { bonusId_ = bonusId; }
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    const std::vector<BonusOrderInfo>& takePartArray() const { return list_->rows(); }

private:
    std::optional<long long> bonusId_;
    std::shared_ptr<RecordList<BonusOrderInfo>> list_;
};
