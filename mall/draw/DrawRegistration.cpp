/*
 * Tells the storyboard how to build each draw screen from a JSON object of values, so that callers
 * can open one by board and identifier without including its class. Each registration pairs a page
 * type with a small function that copies the values into a new page. The key names are a contract
 * with the screens that push these pages: a key renamed on one side only still compiles, but its
 * value no longer arrives.
 */
#include "mall/draw/DrawRegistration.h"

#include "mall/draw/AnnouncedDrawViewController.h"
#include "mall/draw/DrawDetailViewController.h"
#include "mall/draw/DrawParticipantsViewController.h"
#include "mall/draw/DrawPaymentViewController.h"
#include "mall/draw/MyDrawsViewController.h"
#include "mall/draw/WinningNumberViewController.h"
#include "platform/foundation/Record.h"
#include "platform/ui/Storyboard.h"

namespace {

// A missing item, or one that is not an object, gives an empty record, so the page still opens,
// without an id.
BonusGoodsInfo drawIn(const hv::Json& values) {
    const hv::Json* item = hv::jsonFind(values, "bonusGoodsInfo");
    return item && item->is_object() ? hv::recordFromJson<BonusGoodsInfo>(*item) : BonusGoodsInfo{};
}

// Keeps "no number" apart from 0: a missing or null value gives nullopt. An integer is taken as it
// is; anything else, such as the text "42", goes through parseInteger, and what that refuses is
// nullopt too.
std::optional<long long> numberIn(const hv::Json& values, const char* key) {
    const hv::Json* value = hv::jsonFind(values, key);
    if (!value || value->is_null()) return std::nullopt;
    if (value->is_number_integer()) return value->get<long long>();
    long long n = 0;
    if (hv::record_detail::parseInteger(hv::jsonAsText(*value), n)) return n;
    return std::nullopt;
}

// Page has to be named at each call, because the compiler cannot work it out from a generic
// lambda.
template <class Page>
void registerPage(const char* identifier, std::function<void(Page&, const hv::Json&)> fill,
                  std::initializer_list<const char*> boards) {
    // Holds fill by value: the factory is called long after registerPage has returned and its
    // parameters are gone. Each call makes a new page, so two openings share no state, and fills
    // it before handing it out.
    auto make = hv::Storyboard::ValuesFactory([fill](const hv::Json& values) -> std::shared_ptr<hv::ViewController> {
        auto page = std::make_shared<Page>();
        fill(*page, values);
        return page;
    });
    // The same factory goes under every board given, so a page opens alike from each of them.
    for (const char* board : boards) hv::Storyboard::registerController(board, identifier, make);
}

}  // namespace

void registerMallDraws() {
    // The front page opens the draw pages from its own board, the other screens from "Business".
    registerPage<DrawDetailViewController>(DrawDetailViewController::kIdentifier,
                                           [](auto& page, const hv::Json& v) { page.setBonusGoodsInfo(drawIn(v)); },
                                           {"Groupon", "Business"});
    registerPage<AnnouncedDrawViewController>(AnnouncedDrawViewController::kIdentifier,
                                              [](auto& page, const hv::Json& v) { page.setBonusGoodsInfo(drawIn(v)); },
                                              {"Groupon", "Business"});
    registerPage<DrawParticipantsViewController>(
        DrawParticipantsViewController::kIdentifier,
        [](auto& page, const hv::Json& v) { page.setBonusId(numberIn(v, "bonusId")); }, {"Groupon", "Business"});
    registerPage<WinningNumberViewController>(WinningNumberViewController::kIdentifier,
                                              [](auto& page, const hv::Json& v) {
                                                  page.setBonusGoodsInfo(drawIn(v));
                                                  page.setWinNo(hv::jsonText(v, "winNo"));
                                              },
                                              {"Groupon", "Business"});
    registerPage<DrawPaymentViewController>(DrawPaymentViewController::kIdentifier,
                                            [](auto& page, const hv::Json& v) {
                                                // The same keys as in
                                                // MyDrawsViewController::addMore. The three share
                                                // counts arrive separately and the payment page
                                                // works out what is left.
                                                page.setTotal(hv::jsonDouble(v, "Total"));
                                                page.setLast(hv::jsonDouble(v, "Last"));
                                                page.setHeld(hv::jsonDouble(v, "Held"));
                                                page.setTreasureNo(hv::jsonText(v, "TreasureNo"));
                                                page.setName(hv::jsonText(v, "Name"));
                                                // Goes through numberIn, so an opener that sends
                                                // null for a draw without an id leaves the id unset
                                                // instead of 0.
                                                page.setBonusGoodsId(numberIn(v, "BonusGoodsIDInt"));
                                                page.setImgPath(hv::jsonText(v, "imgPath"));
                                            },
                                            {"Business"});
    registerPage<MyDrawsViewController>(MyDrawsViewController::kIdentifier,
                                        [](auto& page, const hv::Json& v) {
                                            const std::string state = hv::jsonText(v, "stateTag");
                                            // Set only when a state was given; otherwise the page
                                            // keeps the tag it starts with.
                                            if (!state.empty()) page.setStateTag(state);
                                        },
                                        {MyDrawsViewController::kStoryboard});
}
