#pragma once
#include <memory>
#include <string>
#include <vector>

#include "account/LoginGate.h"
#include "account/LoginViewController.h"
#include "mall/draw/DrawNumbersPopupViewController.h"
#include "mall/records/BonusGoodsInfo.h"
#include "mall/records/BonusNoInfo.h"
#include "platform/foundation/Json.h"
#include "platform/ui/PopupPresenter.h"
#include "platform/ui/TableViewController.h"
#include "ui/carousel/CarouselView.h"

namespace hv {
class Button;
class Label;
}  // namespace hv
class OfflineCover;

// What the page of a draw on sale and the page of an announced draw share: the
// pictures, the employee's own shares in the draw ("本商品你參與了%zi人次") with their
// numbers in a pop-up, the login for them, and the row that opens the participants.
// The front page shows one item after another on one instance: each item starts with
// no numbers and no login wish, and an answer asked for another item is dropped.
class DrawPageViewController : public hv::TableViewController,
                               public LoginViewControllerDelegate,
                               public DrawNumbersPopupDelegate,
                               public CarouselViewDelegate {
public:
    static constexpr const char* kNumbersPath = "/grouponAu/BonusGoods_queryBonusNoInfo.action";
    static constexpr const char* kLoggedOut = "還未登陸，點擊登陸后查看個人購買詳情";
    static constexpr const char* kNumbersTitle = "查看我的號碼";
    static constexpr const char* kParticipantsTitle = "所有參與記錄";

    DrawPageViewController();
    ~DrawPageViewController() override;

    void setBonusGoodsInfo(BonusGoodsInfo item);
    const BonusGoodsInfo& bonusGoodsInfo() const { return bonusGoodsInfo_; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    void queryPersonalNum();
    void checkNumClick();
    void closeWin() override;
    void dismissPopup();

    const std::vector<BonusNoInfo>& numArray() const { return numArray_; }
    const std::string& entryPoint() const { return loginGate_.entry(); }
    const std::shared_ptr<hv::Label>& personalLabel() const { return personalLabel_; }
    const std::shared_ptr<hv::Button>& checkNoBtn() const { return checkNoBtn_; }
    const hv::PopupPresenter& popup() const { return popup_; }

    // Static rows: the page's own table.
    std::size_t numberOfSectionsInTableView(hv::TableView&) override { return rows_.size(); }
    std::size_t numberOfRowsInSection(hv::TableView&, std::size_t section) override;
    hv::TableViewCellPtr cellForRowAtIndexPath(hv::TableView&, hv::IndexPath path) override;
    std::optional<double> heightForRowAtIndexPath(hv::TableView&, hv::IndexPath path) override;
    std::optional<double> heightForHeaderInSection(hv::TableView&, std::size_t) override { return 1; }
    std::optional<double> heightForFooterInSection(hv::TableView&, std::size_t) override { return 20; }
    void didSelectRowAtIndexPath(hv::TableView& table, hv::IndexPath path) override;

protected:
    // The page's rows after the pictures' row, section by section; the numbers row
    // and the participants row are the page's to place.
    virtual std::vector<std::vector<hv::TableViewCellPtr>> buildRows() = 0;
    virtual double carouselHeight() const = 0;
    // The labels filled from the item at each appearance.
    virtual void showItem() = 0;
    // Where the numbers row and the participants row sit.
    virtual hv::IndexPath numbersRow() const = 0;
    virtual hv::IndexPath participantsRow() const = 0;
    // The login code of the numbers row ("GT", "GP").
    virtual const char* numbersEntry() const = 0;

    hv::TableViewCellPtr numbersCell();
    hv::TableViewCellPtr participantsCell();
    void openLogin(const std::string& entry) { loginGate_.open(*this, entry); }
    // After a login from the numbers row: the numbers asked and the button shown.
    void showOwnShares();
    void leaveLogin(LoginViewController& login) { LoginGate::leave(login); }
    static std::shared_ptr<hv::Label> label(double size, hv::Color colour = hv::Color::black());

    BonusGoodsInfo bonusGoodsInfo_;

private:
    void numbersArrived(unsigned long long asked, const hv::Json& answer);
    void showCount();

    std::vector<BonusNoInfo> numArray_;
    unsigned long long asked_ = 0;  // the numbers request the page waits for
    LoginGate loginGate_;
    std::shared_ptr<CarouselView> imageFrame_;
    std::vector<std::vector<hv::TableViewCellPtr>> rows_;
    std::shared_ptr<hv::Label> personalLabel_;
    std::shared_ptr<hv::Button> checkNoBtn_;
    std::unique_ptr<OfflineCover> netView_;
    hv::PopupPresenter popup_;
};
