/*
 * Turns orders of shares into numbered purchases and works out each draw's winner from the times
 * of payment. The constructor loads the draws and names, builds past purchases to match the shares
 * sold, then announces what is announced or sold out. After that, buy puts an unpaid order on the
 * shelf unpaid_, and ring turns a paid one into a Purchase through record and calls announce once
 * the last share is sold. The queries build their JSON afresh from draws_, purchases_ and the
 * shelf. Queries, buy and ring lock mutex_ once at the start; the private helpers take no lock and
 * count on the caller's, as a std::mutex cannot be locked twice by one thread.
 */
#include "sandbox/mall/DrawBook.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <limits>
#include <optional>

#include "sandbox/Request.h"
#include "sandbox/mall/MallPage.h"
#include "platform/foundation/Date.h"
#include "sandbox/CampusClock.h"
#include "sandbox/StoredRecordBuilder.h"
#include "sandbox/mall/OrderCodes.h"

namespace hv::sandbox {

namespace {

std::string drawClock(std::time_t t) { return CampusClock::text(Date::fromTimeIntervalSince1970(double(t))); }

// "yyyy-MM-dd HH:mm:ss" or with a "T" between day and time, at the campus.
std::optional<std::time_t> readDrawClock(std::string text) {
    // Only the eleventh character is touched, so a bare day of ten characters goes to the clock
    // unchanged.
    if (text.size() > 10 && text[10] == ' ') text[10] = 'T';
    auto read = CampusClock::read(text);
    if (!read) return std::nullopt;
    return std::time_t(read->timeIntervalSince1970());
}

// The whole text must be a number: "12" gives 12, while "12a", " 12", "+12", an empty text or one
// past the range of long long gives nothing. A minus sign is accepted, so the caller has to bound
// the result.
std::optional<long long> wholeCount(const Json& value) {
    if (!value.is_string() && !value.is_number_integer()) return std::nullopt;  // `true` is no count
    const std::string text = jsonAsText(value);
    long long n = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), n);
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return n;
}

}  // namespace

long long DrawBook::Purchase::payNo() const {
    const DateComponents at = CampusClock::componentsOf(Date::fromTimeIntervalSince1970(double(paid)));
    // Each factor makes room for the next part: 09:05:07 and 42 ms give 905, then 90507, then
    // 90507042. The leading zero of an early hour is lost, as this is a number to be summed.
    // millis must stay below 1000 or it would run into the seconds.
    return ((at.hour * 100LL + at.minute) * 100 + at.second) * 1000 + millis;
}

Json DrawBook::Purchase::json() const {
    char number[24];
    // Padded to eight digits, so purchase 42 reads "B00000042"; a longer id is written in full,
    // and 24 characters hold the longest one.
    std::snprintf(number, sizeof number, "B%08lld", id);
    Json made{{"bonusOrderId", id},   {"bonusOrderNo", number}, {"bonusGoodsId", drawId},
              {"userNo", userNo},     {"empName", empName},     {"payDate", drawClock(paid)},
              {"quantity", quantity}, {"payNo", payNo()}};
    if (!portrait.empty()) made["portraitPath"] = Json{{"imgInfoId", 7000 + id}, {"imgUrl", portrait}};
    return made;
}

// The order of the steps matters: record looks up names_, so the names come before the purchases,
// and announce sums and searches purchases_, so every draw's purchases must be there before the
// first announcement. clock is copied rather than moved into clock_ because unpaid_ takes it as
// well.
DrawBook::DrawBook(const Json& onSale, const Json& announced, const Json& seed, std::shared_ptr<const CampusClock> clock,
                   std::shared_ptr<OrderCodes> codes)
    : clock_(clock), codes_(std::move(codes)), unpaid_(clock, {}, kKeptLapsed) {
    for (const Json* list : {&onSale, &announced}) {
        if (!list->is_array()) continue;
        for (const Json& row : *list) {
            Draw draw;
            draw.record = row;
            draw.announced = list == &announced;
            draw.total = std::max(0LL, static_cast<long long>(jsonDouble(row, "totalNeedSell")));
            // Keeps sold within 0 and total, so the seeded purchases never hand out a number past
            // the draw's last one.
            draw.sold = std::clamp(static_cast<long long>(jsonDouble(row, "haveSell")), 0LL, draw.total);
            // An announced draw counts as sold out whatever its "haveSell" says, so that each
            // number which can win has a buyer.
            if (draw.announced) draw.sold = draw.total;
            draws_.push_back(std::move(draw));
        }
    }
    if (const Json* names = jsonFind(seed, "names"); names && names->is_object())
        for (const auto& [number, name] : names->items()) names_[number] = jsonAsText(name);
    const std::time_t now = clock_->seconds();
    seedPurchases(seed, now);
    // The seeded announcements follow the book's own rule, so the page works them out alike.
    for (Draw& draw : draws_)
        if (draw.announced) announce(draw, readDrawClock(jsonText(draw.record, "runTime")).value_or(now - 86400));
    // A draw the seed shows sold out was drawn when its last share sold.
    for (Draw& draw : draws_) {
        // A draw without shares is left on sale: its sold and total are both 0, which would
        // otherwise pass for sold out.
        if (draw.announced || draw.total < 1 || draw.sold < draw.total) continue;
        const long long drawId = jsonInt(draw.record, "bonusGoodsId");
        std::time_t last = 0;
        for (const Purchase& p : purchases_)
            if (p.drawId == drawId) last = std::max(last, p.paid);
        announce(draw, last ? last : now);
    }
}

// Sums over the unpaid orders of all employees, the asking one's included.
long long DrawBook::heldShares(long long drawId) const {
    long long held = 0;
    for (const Json& order : unpaid_.unpaid())
        if (jsonInt(order, "bonusGoodsId") == drawId) held += jsonInt(order, "quantity");
    return held;
}

// State "8" marks an order that lapsed unpaid. The hold is counted from the lapse, not from the
// order: one placed at 10:00 lapses kPayMinutes later and weighs on the employee for
// kLapsedHoldHours from then. An order whose date cannot be read is passed over.
long long DrawBook::lapsedShares(const std::string& userNo, long long drawId) const {
    const std::time_t now = clock_->seconds();
    long long shares = 0;
    for (const Json& order : unpaid_.ofEmployee(userNo)) {
        if (jsonText(order, "state") != "8" || jsonInt(order, "bonusGoodsId") != drawId) continue;
        const auto placed = readDrawClock(jsonText(order, "orderDate"));
        if (!placed) continue;
        const std::time_t lapsedAt = *placed + OrderShelf::kPayMinutes * 60;
        if (now - lapsedAt < kLapsedHoldHours * 3600) shares += jsonInt(order, "quantity");
    }
    return shares;
}

// Makes up the purchases behind each draw's sold shares: first the named employees' own, then the
// crowd's for the rest. Their quantities add up to exactly draw.sold, so the numbers given out run
// without a gap from kFirstNumber. draw.sold itself is only read here, since it already includes
// these shares.
void DrawBook::seedPurchases(const Json& seed, std::time_t now) {
    std::vector<Json> crowd;
    if (const Json* c = jsonFind(seed, "crowd"); c && c->is_array()) crowd.assign(c->begin(), c->end());
    // The buyers are picked by a remainder of crowd.size(), so the list must not be empty.
    if (crowd.empty()) crowd.push_back(Json{{"userNo", "A1101"}});
    std::size_t nextBuyer = 0;
    std::time_t stagger = 0;  // draws on sale sold their last shares at different moments
    for (Draw& draw : draws_) {
        const long long drawId = jsonInt(draw.record, "bonusGoodsId");
        std::vector<Purchase> own;
        long long ownShares = 0;
        if (const Json* list = jsonFind(seed, "own"); list && list->is_array())
            for (const Json& entry : *list) {
                if (jsonInt(entry, "bonusGoodsId") != drawId) continue;
                if (const Json* q = jsonFind(entry, "quantities"); q && q->is_array())
                    for (const Json& quantity : *q) {
                        // Cut to the sold shares not yet given to a named employee: with 10 sold
                        // and 8 given, a quantity of 5 becomes 2. Unreadable counts become 0 and
                        // are skipped below.
                        const long long n = std::min(wholeCount(quantity).value_or(0), draw.sold - ownShares);
                        if (n < 1) continue;
                        Purchase p;
                        p.userNo = jsonText(entry, "userNo");
                        p.quantity = n;
                        ownShares += n;
                        own.push_back(std::move(p));
                    }
            }
        long long rest = draw.sold - ownShares;
        std::vector<Purchase> bought;
        const Json* counts = jsonFind(seed, "participants");
        // "participants" counts the named employees' purchases too, so those are taken off before
        // the crowd's share is worked out.
        const long long wanted =
            (counts ? jsonInt(*counts, std::to_string(drawId), 0) : 0) - static_cast<long long>(own.size());
        // No more purchases than shares, so that each gets at least one. 0 means that no number of
        // purchases is asked for, and the loop falls back on its own pattern.
        const long long parts = wanted > 0 ? std::min(wanted, rest) : 0;
        for (long long i = 0; rest > 0; ++i) {
            // With parts set, the shares are split evenly and the first purchases take the
            // remainder: 10 shares in 4 parts give 3, 3, 2, 2. The split uses draw.sold -
            // ownShares because rest shrinks with each round. Without parts the quantities go 1,
            // 2, 3, 4 and around again, the last cut to what is left: 8 shares give 1, 2, 3, 2.
            long long n = parts > 0 ? (draw.sold - ownShares) / parts + (i < (draw.sold - ownShares) % parts ? 1 : 0)
                                    : std::min(i % 4 + 1, rest);
            n = std::min(n, rest);
            // nextBuyer runs on from draw to draw, so the next draw begins with the buyer after
            // the last one used.
            const Json& buyer = crowd[nextBuyer++ % crowd.size()];
            Purchase p;
            p.userNo = jsonText(buyer, "userNo");
            p.portrait = jsonText(buyer, "portrait");
            p.quantity = n;
            rest -= n;
            bought.push_back(std::move(p));
        }
        // The named employees' purchases sit among the others.
        for (std::size_t k = 0; k < own.size(); ++k)
            bought.insert(bought.begin() + std::ptrdiff_t(std::min(bought.size(), 2 * k + 1)), std::move(own[k]));
        // The moment of the draw's last purchase. For an announced draw it is a minute before
        // "runTime", with the same one-day fallback as the constructor, so the draw's own
        // purchases fall within the time announce counts up to. The draws on sale end at now -
        // 641, now - 682 and so on.
        const std::time_t end = draw.announced
                                    ? readDrawClock(jsonText(draw.record, "runTime")).value_or(now - 86400) - 60
                                    : now - 600 - (stagger += 41);
        for (std::size_t k = 0; k < bought.size(); ++k) {
            Purchase& p = bought[k];
            // Purchases lie 97 seconds apart and the last falls on end: of five, the first was
            // paid 388 seconds earlier. Ids and numbers thus rise with time within a draw.
            p.paid = end - std::time_t(bought.size() - 1 - k) * 97;
            // Worked out from the draw and the position instead of at random, so the same seed
            // gives the same milliseconds: draw 3, position 2 gives 393 + 74 = 467.
            p.millis = static_cast<int>((drawId * 131 + long(k) * 37) % 1000);
            record(draw, std::move(p));
        }
    }
}

// Gives the purchase its id, its name if it has none, and the draw's next numbers. It leaves
// draw.sold alone: the seed has counted its shares already, and ring adds its own afterwards. The
// reference returned holds only until the next purchase is added, which may move the vector's
// elements.
DrawBook::Purchase& DrawBook::record(Draw& draw, Purchase purchase) {
    purchase.id = ++lastId_;
    purchase.drawId = jsonInt(draw.record, "bonusGoodsId");
    if (purchase.empName.empty()) purchase.empName = nameOf(purchase.userNo);
    for (long long i = 0; i < purchase.quantity; ++i) purchase.numbers.push_back(draw.nextNumber++);
    purchases_.push_back(std::move(purchase));
    return purchases_.back();
}

std::string DrawBook::nameOf(const std::string& userNo) const {
    auto it = names_.find(userNo);
    return it == names_.end() ? std::string() : it->second;
}

// Takes the purchases of all draws paid at or before `at`, newest first, and keeps the first
// kCounted. The sort is needed because the seed fills purchases_ draw by draw, so times do not
// rise across it; millis and then id settle equal seconds, which makes the cut at kCounted the
// same each time. The pointers hold only until purchases_ changes.
std::vector<const DrawBook::Purchase*> DrawBook::countedUpTo(std::time_t at) const {
    std::vector<const Purchase*> counted;
    for (const Purchase& p : purchases_)
        if (p.paid <= at) counted.push_back(&p);
    std::sort(counted.begin(), counted.end(), [](const Purchase* a, const Purchase* b) {
        if (a->paid != b->paid) return a->paid > b->paid;
        if (a->millis != b->millis) return a->millis > b->millis;
        return a->id > b->id;
    });
    if (counted.size() > kCounted) counted.resize(kCounted);
    return counted;
}

// Closes the draw and writes the result into its record, over whatever the seed had there. The
// purchases must already be recorded, the one that sold the last share included, or its pay number
// would be missing from the sum and its numbers could find no winner.
void DrawBook::announce(Draw& draw, std::time_t at) {
    long long sum = 0;
    for (const Purchase* p : countedUpTo(at)) sum += p->payNo();
    // With 100 shares and a sum of 4525352142 the remainder is 42, so 10000043 wins. The remainder
    // is always below total, so the result is one of the numbers the draw gives out. A draw
    // without shares skips the division by zero.
    const long long winning = (draw.total > 0 ? sum % draw.total : sum) + kFirstNumber;
    const long long drawId = jsonInt(draw.record, "bonusGoodsId");
    std::string winner;
    for (const Purchase& p : purchases_)
        if (p.drawId == drawId && std::find(p.numbers.begin(), p.numbers.end(), winning) != p.numbers.end()) winner = p.userNo;
    long long winnerShares = 0;
    for (const Purchase& p : purchases_)
        if (p.drawId == drawId && p.userNo == winner) winnerShares += p.quantity;
    draw.announced = true;
    draw.announcedAt = at;
    draw.sold = draw.total;
    draw.record["haveSell"] = draw.total;
    // The same second that countedUpTo was given, so asking counted with this "runTime" as
    // "exceptDate" picks purchases by the same limit.
    draw.record["runTime"] = drawClock(at);
    draw.record["winNo"] = std::to_string(winning);
    draw.record["winUserNo"] = winner;
    draw.record["winnerQuantity"] = std::to_string(winnerShares);
    draw.record["isRunALottery"] = "Y";
}

// Null when no draw has the id. The pointer stays good after construction, as draws_ no longer
// grows then.
DrawBook::Draw* DrawBook::drawById(long long id) {
    for (Draw& d : draws_)
        if (jsonInt(d.record, "bonusGoodsId") == id) return &d;
    return nullptr;
}

// Casting const away is harmless here, because the other overload changes nothing and the result
// is const again.
const DrawBook::Draw* DrawBook::drawById(long long id) const { return const_cast<DrawBook*>(this)->drawById(id); }

Json DrawBook::draws(bool announced, const Request& request) const {
    std::lock_guard lock(mutex_);
    std::vector<const Draw*> chosen;
    for (const Draw& d : draws_)
        if (d.announced == announced) chosen.push_back(&d);
    // The latest announced first; those on sale in the catalogue's order.
    if (announced)
        std::stable_sort(chosen.begin(), chosen.end(), [](const Draw* a, const Draw* b) { return a->announcedAt > b->announcedAt; });
    Json rows = Json::array();
    for (const Draw* d : chosen) rows.push_back(withHeld(*d));
    return mallPage(rows, "bonusGoodsInfo", request, true);
}

// The entry count runs on across the employee's purchases of the draw, so ids keep rising and
// never repeat: purchase 12 with two numbers gives 12001 and 12002, and a later purchase 15 goes
// on with 15003.
Json DrawBook::numbersOf(const Request& request) const {
    std::lock_guard lock(mutex_);
    const long long drawId = request.intParam("bonusGoodsId", -1);
    Json list = Json::array();
    long long entry = 0;
    for (const Purchase& p : purchases_)
        if (p.drawId == drawId && p.userNo == request.userNo)
            for (long long number : p.numbers)
                list.push_back(Json{{"bonusNoInfoId", p.id * 1000 + ++entry}, {"bonusOrderId", p.id}, {"bonusNo", number}});
    return Json{{"bonusNoInfo", std::move(list)}};
}

Json DrawBook::purchasesOf(const Request& request) const {
    std::lock_guard lock(mutex_);
    const long long drawId = request.intParam("bonusGoodsId", -1);
    Json rows = Json::array();
    // Purchases are appended with rising ids, so walking backwards gives the newest first without
    // a sort.
    for (auto it = purchases_.rbegin(); it != purchases_.rend(); ++it)
        if (it->drawId == drawId) rows.push_back(it->json());
    return mallPage(rows, "bonusOrderInfo", request, false);
}

// Uses the same selection as announce, so a page adding up the listed pay numbers reaches the
// announced sum. A missing or unreadable date gives a sum of 0 and an empty list.
Json DrawBook::counted(const Request& request) const {
    std::lock_guard lock(mutex_);
    Json list = Json::array();
    long long sum = 0;
    if (auto at = readDrawClock(request.param("exceptDate")))
        for (const Purchase* p : countedUpTo(*at)) {
            sum += p->payNo();
            list.push_back(p->json());
        }
    return Json{{"payNoSum", sum}, {"bonusOrderInfo", std::move(list)}};
}

// What an order reads of its body: the draw and a count of shares from one; the rest
// of the order is the server's.
const RecordColumns& DrawBook::orderColumns() {
    static const RecordColumns columns = [] {
        RecordColumns order("訂單信息有誤！");
        order.wholeNumber("bonusGoodsId").needed().refusedWith("該期奪寶不存在！");
        // Only the lower bound matters here; the real upper limit is the shares left, which buy
        // checks once it holds the lock.
        order.wholeNumber("quantity").needed().between(1, std::numeric_limits<long long>::max()).refusedWith(
            "購買數量有誤！");
        return order;
    }();
    return columns;
}

// The refusal text spells out the limit as 3, so it has to change together with kUnpaidOrders.
void DrawBook::declareUnpaid(EmployeeLedger& ledger) {
    unpaid_.declareUnpaid(ledger, kUnpaidKind, kUnpaidOrders, "待付款的奪寶訂單已達3筆，請先付款或待其失效後再下單！",
                          {"vlhb/grouponAu/BonusGoods_insertOrder.action"});
}

// The body is read and checked before the lock. From finding the draw to adding the order the lock
// is held throughout, so two employees cannot both be given the last free shares.
Answer DrawBook::buy(const Request& request) {
    if (request.userNo.empty()) return Answer::error(550, "請先登錄");
    const Json body = request.json();
    const Json* order = jsonFind(body, "bonusOrder");
    if (!order || !order->is_object()) return Answer::refusal("訂單信息有誤！");
    const auto built = StoredRecordBuilder::build(*order, orderColumns());
    if (!built) return Answer::refusal(*built.refused);
    const long long drawId = jsonInt(built.record, "bonusGoodsId");
    const long long shares = jsonInt(built.record, "quantity");
    std::lock_guard lock(mutex_);
    Draw* draw = drawById(drawId);
    if (!draw) return Answer::refusal("該期奪寶不存在！");
    if (draw->announced) return Answer::refusal("該期奪寶已揭曉！");
    // Shares in unpaid orders are as good as gone: 100 in all, 60 sold and 15 held leave 25.
    const long long left = draw->total - draw->sold - heldShares(drawId);
    for (const Json& order : unpaid_.ofEmployee(request.userNo))
        if (jsonText(order, "state") == "1" && jsonInt(order, "bonusGoodsId") == drawId)
            return Answer::refusal("該期已有未付款的訂單，請先付款！");
    if (auto full = unpaid_.unpaidRefusal(request.userNo)) return Answer::refusal(*full);
    if (shares > left) return Answer::refusal("剩餘人次不足！");
    const long long lapsed = lapsedShares(request.userNo, drawId);
    // With 25 left and 10 lapsed, the employee may order up to 15, and 16 is refused with that
    // figure. With 30 lapsed the difference is negative, so most becomes 0 and the other text is
    // used.
    if (lapsed > 0 && shares > left - lapsed) {
        const long long most = std::max(0LL, left - lapsed);
        return Answer::refusal(most == 0 ? "您有未付款而失效的本期訂單，24小時內暫不能再購買！"
                                                 : "您有未付款而失效的本期訂單，24小時內最多可購買" +
                                                       std::to_string(most) + "人次！");
    }
    char number[24];
    // Counted apart from the purchases' ids, and only once every check has passed, so a refused
    // order uses up no number.
    std::snprintf(number, sizeof number, "D%08lld", ++lastOrder_);
    Json made{{"orderNo", number},          {"paymentNo", codes_->issue()}, {"bonusGoodsId", drawId},
              {"quantity", shares},        {"userNo", request.userNo},     {"state", "1"},
              {"orderDate", clock_->text()}};
    // Must come before the answer is built, which moves made away.
    unpaid_.add(request.userNo, made);
    return Answer::json(Json{{"bonusOrder", std::move(made)}});
}

// For "pay", the shelf settles the order and hands it to the callback, which copies it; the
// purchase is then made from the copy. Any other act only gets a message naming the order, and
// nothing changes.
std::optional<std::string> DrawBook::ring(const std::string& act, const std::string& paymentNo) {
    std::lock_guard lock(mutex_);
    if (act != "pay")
        return unpaid_.withPaymentNo(paymentNo, [&act](Json& order) {
            return "till: draw order " + jsonText(order, "orderNo") + " cannot " + act;
        });
    std::optional<Json> paid;
    auto said = unpaid_.ring(act, paymentNo, [&paid](const Json& order, const std::string&, const std::string&) {
        paid = order;
    });
    // The callback did not run, so no order was paid and the shelf's own reply is passed on.
    if (!paid) return said;
    Draw* draw = drawById(jsonInt(*paid, "bonusGoodsId"));
    if (!draw) return said;
    Purchase p;
    p.userNo = jsonText(*paid, "userNo");
    p.quantity = jsonInt(*paid, "quantity");
    const double now = clock_->now().timeIntervalSince1970();
    p.paid = std::time_t(now);
    // The part of a second is rounded to milliseconds, and the remainder turns a rounded-up 1000
    // into 0, which keeps payNo's last three digits from spilling into the seconds.
    p.millis = static_cast<int>(std::llround((now - double(p.paid)) * 1000)) % 1000;
    record(*draw, std::move(p));
    // The shares pass from held to sold. buy had already set them aside, so the sale does not take
    // shares promised to another order.
    draw->sold += jsonInt(*paid, "quantity");
    // The pages read "haveSell" from the record, so it must follow sold.
    draw->record["haveSell"] = draw->sold;
    // The purchase just recorded is the last element, and its time of payment becomes the time of
    // the draw, so it is itself among those counted.
    if (draw->sold >= draw->total) announce(*draw, purchases_.back().paid);
    return said;
}

// Works on a copy, as the held shares change with each order, payment and lapse and are never
// stored in the draw. An announced draw shows 0.
Json DrawBook::withHeld(const Draw& draw) const {
    Json row = draw.record;
    row["heldSell"] = draw.announced ? 0 : heldShares(jsonInt(draw.record, "bonusGoodsId"));
    return row;
}

Json DrawBook::unpaidOrdersOf(const std::string& userNo) const {
    std::lock_guard lock(mutex_);
    Json list = Json::array();
    for (const Json& order : unpaid_.ofEmployee(userNo)) {
        const std::string state = jsonText(order, "state");
        // "1" is an unpaid order and "8" one that lapsed unpaid; a paid one appears among the
        // purchases instead.
        if (state != "1" && state != "8") continue;
        const Draw* draw = drawById(jsonInt(order, "bonusGoodsId"));
        if (!draw) continue;
        // A share costs 1, so the number of shares is also the total price: 5 shares make a
        // "totalPrice" of 5.
        const long long shares = jsonInt(order, "quantity");
        Json row{{"orderNo", jsonText(order, "orderNo")},
                 {"paymentNo", jsonText(order, "paymentNo")},
                 {"sourceType", "C"},
                 {"sourceId", std::to_string(jsonInt(order, "bonusGoodsId"))},
                 {"waresName", jsonText(draw->record, "bonusGoodsName")},
                 {"quantity", std::to_string(shares)},
                 {"singlePrice", 1},
                 {"totalPrice", shares},
                 {"orderDate", jsonText(order, "orderDate")},
                 {"state", state},
                 {"userNo", userNo},
                 {"bonusGoodsInfo", withHeld(*draw)}};
        list.push_back(std::move(row));
    }
    return list;
}

Json DrawBook::mine(const Request& request) const {
    std::lock_guard lock(mutex_);
    // Any state other than "3", a missing one included, lists the draws on sale.
    const bool announced = request.param("state") == "3";
    std::vector<std::pair<long long, Json>> found;  // by the employee's last purchase
    for (const Draw& d : draws_) {
        if (d.announced != announced) continue;
        const long long drawId = jsonInt(d.record, "bonusGoodsId");
        // Ids rise with each purchase recorded, so the greatest id marks the employee's latest
        // purchase in the draw and serves as the sort key below.
        long long shares = 0, last = 0;
        for (const Purchase& p : purchases_)
            if (p.drawId == drawId && p.userNo == request.userNo) {
                shares += p.quantity;
                last = std::max(last, p.id);
            }
        if (shares == 0) continue;
        Json row = withHeld(d);
        row["bonusOrderInfo"] = Json{{"bonusGoodsId", drawId}, {"userNo", request.userNo},
                                     {"empName", nameOf(request.userNo)}, {"quantity", shares}};
        found.emplace_back(last, std::move(row));
    }
    std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    Json rows = Json::array();
    for (auto& [last, row] : found) rows.push_back(std::move(row));
    return mallPage(rows, "bonusGoodsInfoList", request, true);
}

}  // namespace hv::sandbox
