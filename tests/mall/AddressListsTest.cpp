/*
 * Checks the two address lists, the chooser that hands an address back and the manager that edits
 * them, against one fixed answer from a fake server. Both show site addresses in section 0 and the
 * learner's own in section 1. Tests open a screen over a page that records what is handed back,
 * act on rows by section and index, and compare the rows, the requests sent and the screen left on
 * top. Logging in is up to each test and must come before the screen opens, since the list is
 * asked for on opening.
 */
#include <gtest/gtest.h>

#include "account/LoginViewController.h"
#include "core/Navigator.h"
#include "mall/order/AddressChoiceDelegate.h"
#include "mall/order/AddressChooserViewController.h"
#include "mall/order/AddressManageViewController.h"
#include "mall/order/AddressRow.h"
#include "mall/order/AddressService.h"
#include "platform/ui/AttributedText.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableView.h"
#include "tests/fixtures/AppFixture.h"

namespace {

using hv::Json;

// The phone ends in the id, so place(11, ...) has 138000011. An empty `street` stands for an
// address saved without one.
Json place(long long id, const char* name, const char* isDefault, const char* street = "西鄉街道") {
    return Json{{"userAddressId", id},          {"consignee", name},        {"phone", "1380000" + std::to_string(id)},
                {"addressProvince", "廣東省"},    {"addressCity", "深圳市"},    {"addressCountry", "寶安區"},
                {"addressStreet", street},      {"addressDetail", "8 號"},   {"isDefault", isDefault}};
}

// Serves as both the page beneath and the chooser's delegate, keeping the consignee of each
// address handed back, in order.
struct PickedAddresses : hv::ViewController, AddressChoiceDelegate {
    std::vector<std::string> picked;
    void reloadAddress(const UserAddress& address) override { picked.push_back(address.consignee); }
};

class AddressListsTest : public hv::test::AppFixture {
protected:
    AddressListsTest() {
        // `datas` are the own addresses, 11 the default and 12 without a street; `adatas` is the
        // single site address. The tests' rows follow from this: (1, 1) is address 12 and (0, 0)
        // is 園區收發中心.
        answer(AddressService::kListPath,
               Json{{"datas", {place(11, "陳小明", "Y"), place(12, "陳大明", "N", "")}},
                    {"adatas", {place(1, "園區收發中心", "N")}}});
    }
    template <class Screen>
    std::shared_ptr<Screen> openOver(const char* identifier) {
        base_ = std::make_shared<PickedAddresses>();
        window_ = show(base_);
        auto screen = Navigator::push<Screen>(*base_, "Business", identifier);
        settle();
        return screen;
    }
    // Gives null when the cell is not an AddressRow.
    std::shared_ptr<AddressRow> row(hv::TableViewController& screen, std::size_t section, std::size_t r) {
        return std::dynamic_pointer_cast<AddressRow>(screen.tableView()->cellForRowAtIndexPath({section, r}));
    }
    hv::ViewController* top() const { return base_->navigationController()->topViewController().get(); }
    std::shared_ptr<PickedAddresses> base_;
    std::shared_ptr<hv::Window> window_;
};

TEST_F(AddressListsTest, TheChooserTakesASiteAddressBackLikeAnOwnOne) {
    loginAs("A0001");
    auto chooser = openOver<AddressChooserViewController>("AddressTabVC");
    // Set after the screen has opened, but it has to be in place before a row is tapped, or the
    // choice would have no one to go to.
    chooser->setDelegate(base_);
    const std::string screen = driver().render(true).text;
    EXPECT_NE(screen.find("廠區地址"), std::string::npos) << screen;
    EXPECT_NE(screen.find("我的地址"), std::string::npos);
    // No edit controls; the default starts with its orange tag, a missing street runs on.
    auto first = row(*chooser, 1, 0);
    EXPECT_TRUE(first->editAddrView()->isHidden());
    ASSERT_TRUE(first->addrLab()->attributedText());
    EXPECT_EQ(first->addrLab()->text(), "[默認地址]廣東省深圳市寶安區西鄉街道8 號");
    // The tag leads the text, so the attributes at index 0 are the tag's own.
    EXPECT_TRUE(first->addrLab()->attributedText()->attributesAt(0).color.has_value());
    EXPECT_EQ(row(*chooser, 1, 1)->addrLab()->text(), "廣東省深圳市寶安區8 號");

    ASSERT_TRUE(driver().tapRow(hv::Driver::Target(chooser->tableView()), 0, 0).ok);
    settle();
    EXPECT_EQ(base_->picked, std::vector<std::string>{"園區收發中心"});
    // Choosing a row also closes the chooser, leaving the opener on top.
    EXPECT_EQ(top(), base_.get());
}

TEST_F(AddressListsTest, OnlyOwnAddressesCarryEditControlsAndADeleteAsksFirst) {
    loginAs("A0001");
    auto manage = openOver<AddressManageViewController>("ManageAddressTabVC");
    EXPECT_TRUE(row(*manage, 0, 0)->editAddrView()->isHidden());
    auto own = row(*manage, 1, 1);
    ASSERT_FALSE(own->editAddrView()->isHidden());
    EXPECT_EQ(row(*manage, 1, 0)->defaultBtn()->currentTitle(), "默認地址");

    answer(AddressService::kDeletePath, Json{{"total", 0}});
    ASSERT_TRUE(driver().tap(hv::Driver::Target(own->delBtn())).ok);
    // Nothing goes before the answer, and 取消 sends nothing.
    EXPECT_TRUE(sent(AddressService::kDeletePath).empty());
    ASSERT_TRUE(driver().tapAlertButton("取消").ok);
    settle();
    EXPECT_TRUE(sent(AddressService::kDeletePath).empty());

    // A total of 0 leaves the row; 1 takes it out.
    for (int total : {0, 1}) {
        answer(AddressService::kDeletePath, Json{{"total", total}});
        // The row is looked up again in each round rather than kept, so the tap goes to the cell
        // the table shows now.
        ASSERT_TRUE(driver().tap(hv::Driver::Target(row(*manage, 1, 1)->delBtn())).ok);
        ASSERT_TRUE(driver().tapAlertButton("確定").ok);
        settle();
    }
    auto deletes = sent(AddressService::kDeletePath);
    // Two requests for three taps on delete: the cancelled one never went out. The address is
    // named by its id as text, and of the two confirmed deletes only the one answered with 1
    // shrank the list from two to one.
    ASSERT_EQ(deletes.size(), 2u);
    EXPECT_EQ(*deletes[1].json(), (Json{{"keyword", "12"}}));
    EXPECT_EQ(manage->datas().size(), 1u);
}

TEST_F(AddressListsTest, ANewDefaultUnmarksEveryOtherWithoutAskingForTheListsAgain) {
    loginAs("A0001");
    auto manage = openOver<AddressManageViewController>("ManageAddressTabVC");
    answer(AddressService::kDefaultPath, Json{{"total", 1}});
    // Counted before the tap, so that the comparison at the end shows the marks changed on the
    // page itself and not through a fresh list.
    const auto asked = sent(AddressService::kListPath).size();
    ASSERT_TRUE(driver().tap(hv::Driver::Target(row(*manage, 1, 1)->defaultBtn())).ok);
    settle();
    EXPECT_EQ(*sent(AddressService::kDefaultPath)[0].json(), (Json{{"keyword", "12"}}));
    EXPECT_EQ(row(*manage, 1, 0)->defaultBtn()->currentTitle(), "設為默認");
    EXPECT_EQ(row(*manage, 1, 1)->defaultBtn()->currentTitle(), "默認地址");
    EXPECT_EQ(sent(AddressService::kListPath).size(), asked);
}

TEST_F(AddressListsTest, LoggedOutTheListOpensTheLoginAndAsksNothing) {
    // There is no loginAs here, and the fixture does none, so the push meets a logged-out app and
    // the login ends up on top instead of the list.
    auto chooser = openOver<AddressChooserViewController>("AddressTabVC");
    EXPECT_TRUE(sent(AddressService::kListPath).empty());
    EXPECT_TRUE(dynamic_cast<LoginViewController*>(top())) << driver().screen();
}

}  // namespace
