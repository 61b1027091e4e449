#pragma once
#include <memory>

#include "account/LoginGate.h"
#include "mall/records/Coupon.h"
#include "platform/ui/ViewController.h"

template <class Record>
class TabbedListsView;

// The user's gift cards in three states, 未使用, 已使用 and 已過期, ten at a time; each
// state keeps its own list, page and total, and the one shown loads afresh on every
// appearance and every switch.
class GiftCardsViewController : public hv::ViewController {
public:
    static constexpr const char* kStoryboard = "Business";
    static constexpr const char* kIdentifier = "MyGiftCardViewController";
    static constexpr const char* kPath = "grouponAu/coupon_queryUserCouponListByState.action";

    GiftCardsViewController();
    ~GiftCardsViewController() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    TabbedListsView<Coupon>& tabs() const { return *tabs_; }

private:
    std::shared_ptr<TabbedListsView<Coupon>> tabs_;
    LoginGate loginGate_;
};
