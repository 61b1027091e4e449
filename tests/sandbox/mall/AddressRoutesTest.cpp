/*
 * Checks how delivery addresses are listed, saved, deleted and made the default, and that a saved
 * one can be used in an order. Requests to the address service go through post(), and the token
 * alone tells it who is asking. After a change the tests mostly read the list again with own() or
 * defaults(), so a refused request is also shown to have left nothing behind. Saves start from the
 * valid address that address() builds, with the fields under test replaced.
 */
#include <gtest/gtest.h>
#include <httplib.h>

#include "platform/foundation/Text.h"
#include "sandbox/Sandbox.h"
#include "tests/support/LoopbackSandboxTest.h"

using namespace hv;
using namespace hv::sandbox;

namespace {

// The address service against the addresses as shipped: A0001 with a default and two
// others, A0002 with none.
struct AddressRoutesTest : test::LoopbackSandboxTest {
    // Takes only the operation's name after the common prefix and returns the HTTP status with the
    // parsed body. Calls outside the address service, such as placing an order, use postJson
    // directly.
    std::pair<int, Json> post(const std::string& path, const Json& body, const std::string& token) {
        return postJson("grouponAu/userAddress_" + path, body, token);
    }
    Json own(const std::string& token) { return post("queryByUserNo.action", nullptr, token).second["datas"]; }
    // Returns the ids and not just a count, so a test can check both that there is a single
    // default and which address it is.
    std::vector<long long> defaults(const std::string& token) {
        std::vector<long long> ids;
        for (const Json& a : own(token))
            if (jsonText(a, "isDefault") == "Y") ids.push_back(jsonInt(a, "userAddressId"));
        return ids;
    }
    // The region codes nest: 44, 4403, 440306, 440306002. Fields in extra replace those of the
    // same name and new ones are added, so address({{"addressCity", "4101"}}) keeps province 44
    // and county 440306 and no longer nests.
    static Json address(const Json& extra = Json::object()) {
        Json a{{"consignee", "張三"},          {"phone", "13800000000"}, {"addressProvince", "44"},
               {"addressCity", "4403"},        {"addressCountry", "440306"}, {"addressStreet", "440306002"},
               {"addressDetail", "福永大道 8 號"}, {"isDefault", "N"},       {"addressType", "B"}};
        a.update(extra);
        return a;
    }
};

TEST_F(AddressRoutesTest, EachEmployeeSeesOwnAddressesWithNamesAndTheSitesAddresses) {
    Json answer = post("queryByUserNo.action", nullptr, a0001).second;
    ASSERT_EQ(answer["datas"].size(), 3u);
    EXPECT_EQ(answer["adatas"].size(), 2u);
    const Json& first = answer["datas"][0];
    // Regions are saved as codes but listed as names; the county's code comes back in a field of
    // its own.
    EXPECT_EQ(jsonText(first, "addressProvince"), "廣東省");
    EXPECT_EQ(jsonText(first, "addressCountryCode"), "440306");
    EXPECT_EQ(jsonText(first, "addressStreet"), "西鄉街道");
    EXPECT_TRUE(own(a0002).empty());
    // Having no default is an ordinary answer with null data, not an error.
    EXPECT_TRUE(post("queryDefaultAddress.action", nullptr, a0002).second["data"].is_null());
    EXPECT_EQ(jsonText(post("queryDefaultAddress.action", nullptr, a0001).second["data"], "consignee"), "陳小明");
    EXPECT_EQ(post("queryByUserNo.action", nullptr, "").first, 550);
}

TEST_F(AddressRoutesTest, DeleteAndDefaultActOnOwnAddressesOnlyAndLeaveOneDefault) {
    // Another employee's address and a site's are out of reach.
    EXPECT_EQ(post("delAddress.action", {{"keyword", "12"}}, a0002).second["total"], 0);
    // The keyword is the address's id as text and total is the number of addresses acted on, so an
    // id out of reach shows as 0.
    EXPECT_EQ(post("modifyToDefault.action", {{"keyword", "12"}}, a0002).second["total"], 0);
    EXPECT_EQ(post("delAddress.action", {{"keyword", "1"}}, a0001).second["total"], 0);
    EXPECT_EQ(own(a0001).size(), 3u);

    EXPECT_EQ(post("modifyToDefault.action", {{"keyword", "13"}}, a0001).second["total"], 1);
    // Comparing the whole list shows that 13 took the mark and that the earlier default lost it.
    EXPECT_EQ(defaults(a0001), std::vector<long long>{13});
    // Deleting the default makes another one the default.
    EXPECT_EQ(post("delAddress.action", {{"keyword", "13"}}, a0001).second["total"], 1);
    EXPECT_EQ(defaults(a0001).size(), 1u);
    EXPECT_EQ(own(a0001).size(), 2u);
}

TEST_F(AddressRoutesTest, ASavedAddressIsTheTokensEmployeesAndItsRegionsMustNest) {
    // The body names A0001 as owner while the token is A0002's; the counts below show that the
    // token decides.
    auto [status, saved] = post("saveAddress.action", {{"data", address({{"userNo", "A0001"}, {"creater", "A0001"}})}}, a0002);
    EXPECT_EQ(status, 200);
    ASSERT_EQ(own(a0002).size(), 1u);
    EXPECT_TRUE(own(a0001).size() == 3u);
    // The first address of an employee is the default.
    EXPECT_EQ(defaults(a0002).size(), 1u);

    struct Case {
        const char* what;
        Json data;
    };
    // Each case changes the valid address just enough to break one rule, so the refusal can be put
    // down to that rule.
    for (const Case& c : {Case{"a street of another county", address({{"addressStreet", "440309001"}})},
                          Case{"a county of another city", address({{"addressCity", "4101"}})},
                          Case{"a city without counties", address({{"addressCity", "4419"}, {"addressCountry", ""}})},
                          Case{"no receiver", address({{"consignee", "  "}})},
                          Case{"no detail", address({{"addressDetail", ""}})},
                          Case{"another employee's address", address({{"userAddressId", 11}})}}) {
        EXPECT_EQ(post("saveAddress.action", {{"data", c.data}}, a0002).first, 551) << c.what;
    }
    EXPECT_EQ(own(a0002).size(), 1u);
    // The refused save under id 11 carried the consignee 張三, so the shipped name shows that this
    // address was not overwritten.
    EXPECT_EQ(jsonText(own(a0001)[0], "consignee"), "陳小明");

    // A street may be left out; a new default takes the mark from the old one.
    EXPECT_EQ(post("saveAddress.action", {{"data", address({{"addressStreet", ""}, {"isDefault", "Y"}})}}, a0002).first,
              200);
    EXPECT_EQ(own(a0002).size(), 2u);
    EXPECT_EQ(defaults(a0002).size(), 1u);
}

// A consignee of at most 20 characters, a detail of at most 100 and a telephone of
// digits (with "+", "-" or blanks), counted in characters, Chinese ones too.
TEST_F(AddressRoutesTest, NamesDetailsAndTelephonesAreKeptWithinTheirBounds) {
    // The character takes three bytes in UTF-8, so 20 of them are 60 bytes: a limit counted in
    // bytes would refuse what the cases below expect to be taken.
    auto chinese = [](std::size_t n) {
        std::string text;
        for (std::size_t i = 0; i < n; ++i) text += "張";
        return text;
    };
    struct Case {
        const char* what;
        Json extra;
        int status;
    };
    // The cases stand on both sides of each limit: 20 and 21 characters, 100 and 101, 20 and 21
    // digits. All are sent by the same employee, so the accepted addresses pile up in one list.
    const Case cases[] = {
        {"a consignee of 20 characters", {{"consignee", chinese(20)}}, 200},
        {"a consignee of 21 characters", {{"consignee", chinese(21)}}, 551},
        {"a consignee of 20,000 characters", {{"consignee", chinese(20000)}}, 551},
        {"a detail of 100 characters", {{"addressDetail", chinese(100)}}, 200},
        {"a detail of 101 characters", {{"addressDetail", chinese(101)}}, 551},
        {"a telephone with a script", {{"phone", "abc<script>"}}, 551},
        {"a telephone of four digits", {{"phone", "1234"}}, 551},
        {"a telephone with its area code", {{"phone", "+86 755-2800 0001"}}, 200},
        {"a telephone of 20 digits", {{"phone", "12345678901234567890"}}, 200},
        {"a telephone of 21 digits", {{"phone", "123456789012345678901"}}, 551},
    };
    for (const Case& c : cases) {
        auto [status, answer] = post("saveAddress.action", {{"data", address(c.extra)}}, a0002);
        EXPECT_EQ(status, c.status) << c.what << " " << answer.dump().substr(0, 200);
    }
    // size() counts bytes, hence three for each of the 20 characters.
    for (const Json& a : own(a0002)) EXPECT_LE(jsonText(a, "consignee").size(), 20u * 3) << a.dump().substr(0, 200);
}

}  // namespace

namespace {

// An address's telephone is kept within an order's bound for its phone, dashes and blanks
// counted: an order built from the fullest address the form takes (its consignee, its
// telephone, its region and detail, as the order screen joins them) is taken, and a
// telephone no order could carry is not kept.
TEST_F(AddressRoutesTest, AnAddressesTelephoneFitsTheOrdersMadeFromIt) {
    auto chinese = [](std::size_t n) {
        std::string text;
        for (std::size_t i = 0; i < n; ++i) text += "張";
        return text;
    };
    struct Case {
        const char* what;
        std::string phone;
        // The last case has only five digits in 80 characters, so a bound on digits alone would
        // let it through. The second is longer than 20 as sent and passes only if its blanks are
        // trimmed before counting.
        int status;
    } cases[] = {
        {"20 characters, dashes among them", "1-2-3-4-5-6-7-8-9-00", 200},
        {"20 characters within blanks that are trimmed", "   0755-2800-0001-22   ", 200},
        {"21 characters", "1-2-3-4-5-6-7-8-9-000", 551},
        {"five digits and 75 dashes", "12345" + std::string(75, '-'), 551},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Consignee and detail are at their longest, so the order's joined text is tested near its
        // greatest length.
        const Json sent = address({{"consignee", chinese(20)}, {"phone", c.phone}, {"addressDetail", chinese(100)}});
        auto [status, answer] = post("saveAddress.action", {{"data", sent}}, a0002);
        EXPECT_EQ(status, c.status) << answer.dump().substr(0, 200);
        if (status != 200) {
            EXPECT_EQ(jsonText(answer, "errormessage"), "聯繫電話有誤！");
            continue;
        }
        // Stays null unless an address with the trimmed telephone is listed. The accepted cases
        // have different telephones, so each finds its own address among those saved earlier in
        // the loop.
        Json kept;
        for (const Json& a : own(a0002))
            if (jsonText(a, "phone") == Text::trim(c.phone)) kept = a;
        ASSERT_TRUE(kept.is_object()) << c.phone;
        // Built from the address as listed, so the region's names and not its codes go into the
        // order. In the first case the consignee, telephone, detail and two slashes alone make 20
        // + 20 + 100 + 2 = 142 characters.
        const std::string consigneeAddress = jsonText(kept, "consignee") + "/" + jsonText(kept, "phone") + "/" +
                                             jsonText(kept, "addressProvince") + jsonText(kept, "addressCity") +
                                             jsonText(kept, "addressCountry") + jsonText(kept, "addressStreet") +
                                             jsonText(kept, "addressDetail");
        const Json order{{"orderInfo",
                          {{"sourceId", "3001"}, {"quantity", "1"}, {"consigneeAddress", consigneeAddress}}}};
        auto [ordered, made] = postJson("grouponAu/Shop_insertNewOrder.action", order, a0002);
        EXPECT_EQ(ordered, 200) << made.dump().substr(0, 200);
    }
}

}  // namespace
