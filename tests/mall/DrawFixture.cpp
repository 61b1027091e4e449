/*
 * Builds the server records the draw tests feed to the fake server and opens the draw screens over
 * a plain page. The builders are pure: they derive their numbers from the id or count given, so a
 * test can work out what a screen should show. openScreen() sets the page and window that top()
 * relies on.
 */
#include "tests/mall/DrawFixture.h"

#include "core/Navigator.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Window.h"

namespace hv::test {

// Period and picture ids follow from `id`: draw 901 gets number 20160901 and picture 1701. The
// draw time, winner and winning number are the same for every draw.
Json DrawFixture::draw(long long id, const std::string& name, double total, double sold) {
    return Json{{"bonusGoodsId", id},
                {"bonusGoodsNo", 20160000 + id},
                {"bonusGoodsName", name},
                {"totalNeedSell", total},
                {"haveSell", sold},
                {"runTime", "2026-01-02T20:30:15"},
                {"winNo", "10000099"},
                {"winUserNo", "A1101"},
                {"winnerQuantity", "4"},
                {"imgInfo", Json::array({{{"imgInfoId", 800 + id}, {"imgUrl", "upload/mall/draw/1.jpg"}}})}};
}

// Every purchase belongs to draw 901, whatever its own id, so a draw meant to go with it needs
// that id. The payment number is 102030000 plus `id`.
Json DrawFixture::purchase(long long id, const std::string& userNo, long long quantity) {
    return Json{{"bonusOrderId", id},
                {"bonusGoodsId", 901},
                {"userNo", userNo},
                {"payDate", "2026-01-02T10:20:30"},
                {"quantity", quantity},
                {"payNo", 102030000 + id}};
}

// Numbers run on from 10000001, so a count of 3 ends at 10000003 and 0 gives an empty list. The
// winning number in draw(), 10000099, is the 99th and appears only from a count of 99 up.
Json DrawFixture::numbers(std::size_t count) {
    Json list = Json::array();
    for (std::size_t i = 0; i < count; ++i)
        list.push_back(Json{{"bonusNoInfoId", i + 1}, {"bonusNo", 10000001 + static_cast<long long>(i)}});
    return Json{{"bonusNoInfo", list}};
}

std::shared_ptr<ViewController> DrawFixture::openScreen(const std::string& board, const std::string& identifier,
                                                        const Json& values) {
    // A page beneath, so that "back to the opener" has somewhere to be.
    root_ = std::make_shared<ViewController>();
    root_->setTitle("opener");
    // The page has to be shown first, since the push goes onto the navigation stack it stands in.
    window_ = show(root_);
    auto screen = Navigator::push(*root_, board, identifier, values);
    settle();
    return screen;
}

// Null until openScreen() has run, or when the page has no navigation controller.
ViewController* DrawFixture::top() const {
    auto* nav = root_ ? root_->navigationController() : nullptr;
    return nav ? nav->topViewController().get() : nullptr;
}

bool DrawFixture::shows(const std::string& text) { return driver().screen().find(text) != std::string::npos; }

}  // namespace hv::test
