#include "sandbox/mall/AddressBook.h"

#include "sandbox/Sandbox.h"
#include "sandbox/SeedFiles.h"
#include "sandbox/mall/RegionBook.h"

namespace hv::sandbox {

namespace {

Json addressSeedList(const Json& seed, const char* key) {
    const Json* found = jsonFind(seed, key);
    return found && found->is_array() ? *found : Json::array();
}

// Trimmed text of a body field, whatever JSON type it came as.
std::string addressField(const Json& data, const char* key) {
    const Json* value = jsonFind(data, key);
    if (!value || value->is_null()) return {};
    std::string text = jsonAsText(*value);
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

}  // namespace

AddressBook::AddressBook(const Json& seed, std::shared_ptr<const RegionBook> regions) : regions_(std::move(regions)) {
    sites_ = addressSeedList(seed, "sites");
    addresses_ = addressSeedList(seed, "addresses");
    for (const Json& a : addresses_) nextId_ = std::max(nextId_, jsonInt(a, "userAddressId") + 1);
    for (const Json& s : sites_) nextId_ = std::max(nextId_, jsonInt(s, "userAddressId") + 1);
}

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
    for (const Json& s : sites_) sites.push_back(shown(s));
    return Json{{"datas", std::move(own)}, {"adatas", std::move(sites)}};
}

Json AddressBook::defaultOf(const std::string& userNo) const {
    std::lock_guard lock(mutex_);
    for (const Json& a : addresses_)
        if (jsonText(a, "userNo") == userNo && jsonText(a, "isDefault") == "Y") return Json{{"data", shown(a)}};
    return Json{{"data", nullptr}};
}

Json* AddressBook::ownAddress(const std::string& userNo, long long id) {
    for (Json& a : addresses_)
        if (jsonInt(a, "userAddressId", -1) == id && jsonText(a, "userNo") == userNo) return &a;
    return nullptr;
}

// An employee with addresses keeps exactly one default: the first when none is left.
void AddressBook::keepOneDefault(const std::string& userNo) {
    Json* first = nullptr;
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
        keepOneDefault(userNo);
        return Json{{"total", 1}};
    }
    return Json{{"total", 0}};
}

Json AddressBook::makeDefault(const std::string& userNo, long long id) {
    std::lock_guard lock(mutex_);
    if (!ownAddress(userNo, id)) return Json{{"total", 0}};
    for (Json& a : addresses_)
        if (jsonText(a, "userNo") == userNo) a["isDefault"] = jsonInt(a, "userAddressId", -1) == id ? "Y" : "N";
    return Json{{"total", 1}};
}

namespace {

// Characters, not bytes: a Chinese name counts one a character.
std::size_t characterCount(const std::string& text) {
    std::size_t n = 0;
    for (unsigned char c : text) n += (c & 0xC0) != 0x80;
    return n;
}

// A telephone as people write one: digits, with a leading "+" and "-" or blanks between.
bool telephoneLike(const std::string& phone) {
    std::size_t digits = 0;
    for (std::size_t i = 0; i < phone.size(); ++i) {
        const char c = phone[i];
        if (c >= '0' && c <= '9') ++digits;
        else if (!(c == '-' || c == ' ' || (c == '+' && i == 0))) return false;
    }
    return digits >= 5 && digits <= AddressBook::kPhoneDigits;
}

}  // namespace

Answer AddressBook::save(const std::string& userNo, const Json& data) {
    if (!data.is_object()) return Answer::error(551, "地址信息不完整！");
    const std::string consignee = addressField(data, "consignee"), phone = addressField(data, "phone");
    const std::string province = addressField(data, "addressProvince"), city = addressField(data, "addressCity");
    const std::string county = addressField(data, "addressCountry"), street = addressField(data, "addressStreet");
    const std::string detail = addressField(data, "addressDetail");
    if (consignee.empty() || phone.empty() || detail.empty()) return Answer::error(551, "地址信息不完整！");
    if (characterCount(consignee) > kConsigneeChars) return Answer::error(551, "收貨人姓名過長！");
    if (characterCount(detail) > kDetailChars) return Answer::error(551, "詳細地址過長！");
    if (!telephoneLike(phone)) return Answer::error(551, "聯繫電話有誤！");
    if (!regions_ || !regions_->countyLiesIn(province, city, county)) return Answer::error(551, "所在地區有誤！");
    if (!street.empty() && !regions_->streetLiesIn(street, county)) return Answer::error(551, "街道不在所選地區！");

    std::lock_guard lock(mutex_);
    Json* target = nullptr;
    if (const Json* id = jsonFind(data, "userAddressId"); id && !id->is_null()) {
        target = ownAddress(userNo, jsonInt(data, "userAddressId", -1));
        if (!target) return Answer::error(551, "地址不存在！");
    } else {
        addresses_.push_back(Json{{"userAddressId", nextId_++}, {"userNo", userNo}});
        target = &addresses_.back();
    }
    const bool makeDefault = addressField(data, "isDefault") == "Y";
    const long long id = jsonInt(*target, "userAddressId");
    *target = Json{{"userAddressId", id},     {"userNo", userNo},        {"addressProvince", province},
                   {"addressCity", city},     {"addressCountry", county}, {"addressStreet", street},
                   {"addressDetail", detail}, {"consignee", consignee},  {"phone", phone},
                   {"isDefault", makeDefault ? "Y" : "N"},
                   {"addressType", addressField(data, "addressType") == "A" ? "A" : "B"}};
    if (makeDefault)
        for (Json& a : addresses_)
            if (jsonText(a, "userNo") == userNo && jsonInt(a, "userAddressId") != id) a["isDefault"] = "N";
    keepOneDefault(userNo);
    return Answer::json(Json{{"success", true}});
}

void addAddressRoutes(Sandbox& sandbox, std::shared_ptr<AddressBook> book) {
    const std::string au = "vlhb/grouponAu/";
    sandbox.handle(au + "userAddress_queryByUserNo.action", [book](const Request& r) { return Answer::json(book->listOf(r.userNo)); });
    sandbox.handle(au + "userAddress_queryDefaultAddress.action",
                   [book](const Request& r) { return Answer::json(book->defaultOf(r.userNo)); });
    sandbox.handle(au + "userAddress_delAddress.action",
                   [book](const Request& r) { return Answer::json(book->remove(r.userNo, r.intParam("keyword", -1))); });
    sandbox.handle(au + "userAddress_modifyToDefault.action",
                   [book](const Request& r) { return Answer::json(book->makeDefault(r.userNo, r.intParam("keyword", -1))); });
    sandbox.handle(au + "userAddress_saveAddress.action", [book](const Request& r) {
        const Json body = r.json();
        const Json* data = jsonFind(body, "data");
        return book->save(r.userNo, data ? *data : Json());
    });
}

}  // namespace hv::sandbox
