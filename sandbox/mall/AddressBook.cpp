/*
 * Keeps the employees' delivery addresses and the shared sites, and answers the address routes
 * from them. A save passes through the column rules, then the checks for required fields and
 * regions, and only then takes the lock and changes the list. The public methods that read or
 * change the lists hold `mutex_` while they do so; ownAddress and keepOneDefault take no lock and
 * count on their caller holding it. Records store region codes, and `shown` puts in the names when
 * they are answered.
 */
#include "sandbox/mall/AddressBook.h"

#include <functional>
#include <optional>

#include "platform/foundation/Text.h"
#include "sandbox/Sandbox.h"
#include "sandbox/SeedFiles.h"
#include "sandbox/StoredRecordBuilder.h"
#include "sandbox/mall/RegionBook.h"

namespace hv::sandbox {

namespace {

// A missing or mistyped list becomes an empty array, so the loops over it need no check.
Json addressSeedList(const Json& seed, const char* key) {
    const Json* found = jsonFind(seed, key);
    return found && found->is_array() ? *found : Json::array();
}

}  // namespace

AddressBook::AddressBook(const Json& seed, std::shared_ptr<const RegionBook> regions) : regions_(std::move(regions)) {
    sites_ = addressSeedList(seed, "sites");
    addresses_ = addressSeedList(seed, "addresses");
    // New ids start above the highest one in either list, because addresses and sites share one
    // numbering: with 7 among the addresses and 12 among the sites, the next is 13.
    for (const Json& a : addresses_) nextId_ = std::max(nextId_, jsonInt(a, "userAddressId") + 1);
    for (const Json& s : sites_) nextId_ = std::max(nextId_, jsonInt(s, "userAddressId") + 1);
}

// An empty path, or a file that gives no JSON, makes a book without addresses or sites.
std::shared_ptr<AddressBook> AddressBook::load(const std::filesystem::path& seedFile,
                                               std::shared_ptr<const RegionBook> regions) {
    return std::make_shared<AddressBook>(
        seedFile.empty() ? Json::object() : readJsonFile(seedFile).value_or(Json::object()),
        std::move(regions));
}

// Stored with codes; answered with names in the region fields and codes beside them.
Json AddressBook::shown(const Json& stored) const {
    Json out = stored;
    const std::pair<const char*, const char*> fields[] = {{"addressProvince", "addressProvinceCode"},
                                                          {"addressCity", "addressCityCode"},
                                                          {"addressCountry", "addressCountryCode"},
                                                          {"addressStreet", "addressStreetCode"}};
    for (const auto& [name, code] : fields) {
        // Read from `stored`, not from `out`, whose field is overwritten with the name. A code
        // that the region book does not know, or any code when there is no book, is shown as it
        // is.
        const std::string value = jsonText(stored, name);
        out[code] = value;
        out[name] = regions_ ? regions_->nameOf(value).value_or(value) : value;
    }
    return out;
}

Json AddressBook::listOf(const std::string& userNo) const {
    std::lock_guard lock(mutex_);
    Json own = Json::array(), sites = Json::array();
    for (const Json& a : addresses_)
        if (jsonText(a, "userNo") == userNo) own.push_back(shown(a));
    // The sites are the same for every employee, so they are not filtered by `userNo`.
    for (const Json& s : sites_) sites.push_back(shown(s));
    return Json{{"datas", std::move(own)}, {"adatas", std::move(sites)}};
}

Json AddressBook::defaultOf(const std::string& userNo) const {
    std::lock_guard lock(mutex_);
    for (const Json& a : addresses_)
        if (jsonText(a, "userNo") == userNo && jsonText(a, "isDefault") == "Y") return Json{{"data", shown(a)}};
    // Without a default the answer still has its "data" member, as null.
    return Json{{"data", nullptr}};
}

// Both the id and the owner must match, so another employee's address looks the same as one that
// does not exist. The pointer leads into `addresses_` and must not be used after the list grows or
// shrinks.
Json* AddressBook::ownAddress(const std::string& userNo, long long id) {
    for (Json& a : addresses_)
        if (jsonInt(a, "userAddressId", -1) == id && jsonText(a, "userNo") == userNo) return &a;
    return nullptr;
}

// An employee with addresses keeps exactly one default: the first when none is left.
void AddressBook::keepOneDefault(const std::string& userNo) {
    Json* first = nullptr;
    // Only fills in a missing default; it does not clear a second one. Code that sets a new
    // default has to take the mark from the others itself, as makeDefault and save do.
    for (Json& a : addresses_) {
        if (jsonText(a, "userNo") != userNo) continue;
        if (jsonText(a, "isDefault") == "Y") return;
        if (!first) first = &a;
    }
    if (first) (*first)["isDefault"] = "Y";
}

Json AddressBook::remove(const std::string& userNo, long long id) {
    std::lock_guard lock(mutex_);
    for (auto it = addresses_.begin(); it != addresses_.end(); ++it) {
        if (jsonInt(*it, "userAddressId", -1) != id || jsonText(*it, "userNo") != userNo) continue;
        addresses_.erase(it);
        // Runs after the erase, so the address just deleted cannot be chosen as the new default.
        keepOneDefault(userNo);
        return Json{{"total", 1}};
    }
    return Json{{"total", 0}};
}

Json AddressBook::makeDefault(const std::string& userNo, long long id) {
    std::lock_guard lock(mutex_);
    // Checked before any mark changes: an unknown id would otherwise set every address to "N" and
    // leave the employee without a default.
    if (!ownAddress(userNo, id)) return Json{{"total", 0}};
    for (Json& a : addresses_)
        if (jsonText(a, "userNo") == userNo) a["isDefault"] = jsonInt(a, "userAddressId", -1) == id ? "Y" : "N";
    return Json{{"total", 1}};
}

namespace {

// A telephone as people write one: digits, with a leading "+" and "-" or blanks between,
// of the address's length at most.
bool telephoneLike(const std::string& phone) {
    if (phone.size() > AddressBook::kLongestPhone) return false;
    std::size_t digits = 0;
    for (std::size_t i = 0; i < phone.size(); ++i) {
        const char c = phone[i];
        // A "+" counts only as the first character, and brackets or letters refuse the whole text.
        if (c >= '0' && c <= '9') ++digits;
        else if (!(c == '-' || c == ' ' || (c == '+' && i == 0))) return false;
    }
    // "+852-1234" has 7 digits and passes; "12-34" has 4 and does not.
    return digits >= 5;
}

}  // namespace

// What an address keeps of its form, trimmed, each column refused with the form's
// message: a consignee of at most 20 characters, a detail of at most 100 (Chinese ones
// too), a telephone of digits, and region codes that the region book then places.
const RecordColumns& AddressBook::columns() {
    // Built on the first call and shared from then on; the language makes this initialisation
    // happen once even when threads call together.
    static const RecordColumns columns = [] {
        // Turns a test on the trimmed text into a column check. The check hands back the trimmed
        // text, which replaces what was sent, or nothing to refuse it.
        auto trimmedIf = [](std::function<bool(const std::string&)> fits) {
            return [fits](const Json& text) -> std::optional<Json> {
                const std::string trimmed = Text::trim(text.get_ref<const std::string&>());
                return fits(trimmed) ? std::optional<Json>(trimmed) : std::nullopt;
            };
        };
        auto atMost = [](std::size_t most) {
            // Counts UTF-16 units and not bytes: a common Chinese character counts as 1, though it
            // takes 3 bytes in UTF-8.
            return [most](const std::string& text) { return Text::utf16Length(text) <= most; };
        };
        RecordColumns address("地址信息不完整！");
        // A text as sent may run past its bound with blanks that are trimmed off.
        address.text("consignee").upTo(4 * kConsigneeChars).orNumber().checkedBy(trimmedIf(atMost(kConsigneeChars)))
            .refusedWith("收貨人姓名過長！");
        address.text("addressDetail").upTo(4 * kDetailChars).orNumber().checkedBy(trimmedIf(atMost(kDetailChars)))
            .refusedWith("詳細地址過長！");
        // An empty telephone passes here so that `save` can refuse it as an incomplete address and
        // not as a wrong number.
        address.text("phone")
            .upTo(4 * kLongestPhone)
            .orNumber()
            .checkedBy(trimmedIf([](const std::string& phone) { return phone.empty() || telephoneLike(phone); }))
            .refusedWith("聯繫電話有誤！");
        for (const char* region : {"addressProvince", "addressCity", "addressCountry"})
            address.text(region).upTo(kLongestRegionCode).orNumber().checkedBy(trimmedIf(atMost(kLongestRegionCode)))
                .refusedWith("所在地區有誤！");
        // Apart from the other regions for its message, the same one `save` gives for a street
        // outside the county.
        address.text("addressStreet").upTo(kLongestRegionCode).orNumber().checkedBy(trimmedIf(atMost(kLongestRegionCode)))
            .refusedWith("街道不在所選地區！");
        address.text("isDefault").upTo(8).orNumber().checkedBy(trimmedIf(atMost(8)));
        address.text("addressType").upTo(8).orNumber().checkedBy(trimmedIf(atMost(8)));
        address.wholeNumber("userAddressId").refusedWith("地址不存在！");
        return address;
    }();
    return columns;
}

namespace {

// Addresses are kept until their owner deletes them: past this many she deletes one first.
constexpr const char* kAddressesKind = "addresses";
constexpr std::size_t kMostAddresses = 20;
// The limit is written out in this text, so it has to change together with kMostAddresses.
constexpr const char* kTooManyAddresses = "收貨地址最多20個，請先刪除不用的地址！";

}  // namespace

// Takes the lock itself, so `save`, which already holds it at that point, counts on its own.
std::size_t AddressBook::countOf(const std::string& userNo) const {
    std::lock_guard lock(mutex_);
    return std::count_if(addresses_.begin(), addresses_.end(),
                         [&](const Json& a) { return jsonText(a, "userNo") == userNo; });
}

Answer AddressBook::save(const EmployeeLedger& ledger, const std::string& userNo, const Json& data) {
    if (!data.is_object()) return Answer::refusal("地址信息不完整！");
    const auto built = StoredRecordBuilder::build(data, columns());
    if (!built) return Answer::refusal(*built.refused);
    const Json& sent = built.record;
    const std::string consignee = jsonText(sent, "consignee"), phone = jsonText(sent, "phone");
    const std::string province = jsonText(sent, "addressProvince"), city = jsonText(sent, "addressCity");
    const std::string county = jsonText(sent, "addressCountry"), street = jsonText(sent, "addressStreet");
    const std::string detail = jsonText(sent, "addressDetail");
    // The texts are trimmed by now, so a field of blanks alone counts as empty.
    if (consignee.empty() || phone.empty() || detail.empty()) return Answer::refusal("地址信息不完整！");
    // Without a region book no address can be saved, while reading still works with the bare
    // codes.
    if (!regions_ || !regions_->countyLiesIn(province, city, county)) return Answer::refusal("所在地區有誤！");
    // The street is optional; when given, it must belong to the county just checked.
    if (!street.empty() && !regions_->streetLiesIn(street, county)) return Answer::refusal("街道不在所選地區！");

    // Held until the end, so that the count, the new entry and the default marks change as one
    // step. Two saves at once cannot both count the same number of addresses and pass the limit
    // together.
    std::lock_guard lock(mutex_);
    Json* target = nullptr;
    // An id means a change to an existing address, which is not held to the limit; no id means a
    // new one.
    if (sent.contains("userAddressId")) {
        target = ownAddress(userNo, jsonInt(sent, "userAddressId", -1));
        if (!target) return Answer::refusal("地址不存在！");
    } else {
        const auto kept = std::count_if(addresses_.begin(), addresses_.end(),
                                        [&](const Json& a) { return jsonText(a, "userNo") == userNo; });
        if (auto full = ledger.refusalPast(kAddressesKind, kept)) return Answer::refusal(*full);
        // Only the id and the owner go in here, as the full record is written below. The pointer
        // is taken after the insertion, which may move the elements.
        addresses_.push_back(Json{{"userAddressId", nextId_++}, {"userNo", userNo}});
        target = &addresses_.back();
    }
    const bool makeDefault = jsonText(sent, "isDefault") == "Y";
    // Read before the assignment, which replaces the whole record: a field not listed there is
    // lost, even on a change. A type other than "A" is stored as "B".
    const long long id = jsonInt(*target, "userAddressId");
    *target = Json{{"userAddressId", id},     {"userNo", userNo},        {"addressProvince", province},
                   {"addressCity", city},     {"addressCountry", county}, {"addressStreet", street},
                   {"addressDetail", detail}, {"consignee", consignee},  {"phone", phone},
                   {"isDefault", makeDefault ? "Y" : "N"},
                   {"addressType", jsonText(sent, "addressType") == "A" ? "A" : "B"}};
    if (makeDefault)
        for (Json& a : addresses_)
            if (jsonText(a, "userNo") == userNo && jsonInt(a, "userAddressId") != id) a["isDefault"] = "N";
    // A save can take the mark from the only default. If address 5 is the default and first in the
    // list and is saved without "Y", neither it nor address 6 is marked, and 5 gets the mark back.
    keepOneDefault(userNo);
    return Answer::json(Json{{"success", true}});
}

void addAddressRoutes(Sandbox& sandbox, std::shared_ptr<AddressBook> book) {
    const std::string au = "vlhb/grouponAu/";
    sandbox.handleRead(au + "userAddress_queryByUserNo.action", std::nullopt,
        [](const Sandbox&, const Request& r, const AddressBook& book) { return Answer::json(book.listOf(r.userNo)); }, book);
    sandbox.handleRead(au + "userAddress_queryDefaultAddress.action", std::nullopt,
        [](const Sandbox&, const Request& r, const AddressBook& book) { return Answer::json(book.defaultOf(r.userNo)); }, book);
    // "keyword" carries the address id. The employee comes from the request's `userNo`, so an id
    // alone does not reach someone else's address.
    sandbox.handle(au + "userAddress_delAddress.action", Sandbox::Writes,
                   [book](const Request& r) { return Answer::json(book->remove(r.userNo, r.intParam("keyword", -1))); });
    sandbox.handle(au + "userAddress_modifyToDefault.action", Sandbox::Writes,
                   [book](const Request& r) { return Answer::json(book->makeDefault(r.userNo, r.intParam("keyword", -1))); });
    // The counter holds the book weakly, so the ledger does not keep it alive; once the book is
    // gone the count is 0. The kind must be the one `save` asks the ledger about.
    sandbox.ledger().declare(kAddressesKind, kMostAddresses, kTooManyAddresses,
                             [weak = std::weak_ptr<AddressBook>(book)](const std::string& userNo) {
                                 auto addresses = weak.lock();
                                 return addresses ? addresses->countOf(userNo) : 0;
                             },
                             {"vlhb/grouponAu/userAddress_saveAddress.action"});
    sandbox.handle(au + "userAddress_saveAddress.action", Sandbox::Writes, [book, &sandbox](const Request& r) {
        const Json body = r.json();
        const Json* data = jsonFind(body, "data");
        // A body without "data" passes a null on, which `save` refuses as incomplete.
        return book->save(sandbox.ledger(), r.userNo, data ? *data : Json());
    });
}

}  // namespace hv::sandbox
