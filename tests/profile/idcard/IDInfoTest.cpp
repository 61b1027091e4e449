/*
 * Builds card results as raw bytes and checks how IDInfo reads them, compares records and judges
 * them complete. Decode cases pass through decoded(), with gb() supplying field text in GB18030,
 * since the bytes hold that encoding while expectations are UTF-8. The comparison cases start from
 * front() and back(), complete records from which a test drops or changes one field.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Text.h"
#include "platform/services/StandInIDCardEngine.h"
#include "profile/idcard/IDInfo.h"

namespace {

// The length travels with the bytes, so a result may end anywhere, even straight after the side
// byte. The side is the one asked for, which may differ from the first byte.
std::optional<IDInfo> decoded(const std::string& bytes, int side) {
    return IDInfo::fromResult(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), side);
}

// The conversion result is dereferenced unchecked, so pass text that GB18030 can encode.
std::string gb(const std::string& utf8) { return *hv::Text::toGB18030(utf8); }

struct DecodeCase {
    const char* what;
    std::string bytes;
    int side;
    bool record;
    std::optional<std::string> name, nation, issue;
};

TEST(IDInfoDecodeTest, ResultsReadAsTheEngineWritesThem) {
    const std::string front = hv::StandInIDCardEngine::result(1, {{'"', "林曉嵐"}, {'$', "漢"}});
    // After the side byte, a field is a tag byte followed by its text, and a space ends it. So
    // \x01( 乙, space, " 丙 yields the name 丙 alone. In the undecodable case the space 0x20 leaves a
    // lone lead byte 0x81, which is no character, yet the nation after it must still be read.
    const std::vector<DecodeCase> cases = {
        {"both fields", front, 1, true, "林曉嵐", "漢", {}},
        {"the other side of the card", front, 2, false, {}, {}, {}},
        {"side byte only", std::string(1, '\x01'), 1, true, {}, {}, {}},
        {"side as a signed byte", std::string(1, '\xff') + "\"" + gb("甲"), -1, true, "甲", {}, {}},
        {"tag 0x28 skipped", std::string("\x01(") + gb("乙") + " \"" + gb("丙"), 1, true, "丙", {}, {}},
        {"empty field skipped", std::string("\x01\" $") + gb("漢"), 1, true, {}, "漢", {}},
        {"tag as the last byte ignored", std::string("\x01\"") + gb("丁") + " $", 1, true, "丁", {}, {}},
        {"a later field replaces an earlier", std::string("\x01\"") + gb("戊") + " \"" + gb("己"), 1, true, "己", {}, {}},
        {"text that does not decode is none", std::string("\x01\"\x81\x20$") + gb("漢"), 1, true, {}, "漢", {}},
        {"back fields", hv::StandInIDCardEngine::result(2, {{'&', "東莞市公安局"}}), 2, true, {}, {}, "東莞市公安局"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto info = decoded(c.bytes, c.side);
        ASSERT_EQ(info.has_value(), c.record);
        if (!info) continue;
        // The record carries the side asked for, -1 included.
        EXPECT_EQ(info->type, c.side);
        EXPECT_EQ(info->name, c.name);
        EXPECT_EQ(info->nation, c.nation);
        EXPECT_EQ(info->issue, c.issue);
    }
}

// A field longer than the engine's 256-byte field buffer keeps what fits, whole characters only.
TEST(IDInfoDecodeTest, ALongFieldIsCutToWholeCharactersWithinTheBuffer) {
    std::string address;
    for (int i = 0; i < 130; ++i) address += "嵐";  // 260 bytes in GB18030
    auto info = decoded(hv::StandInIDCardEngine::result(1, {{'%', address}, {'$', "漢"}}), 1);
    ASSERT_TRUE(info && info->address);
    // Each of these characters takes three bytes in UTF-8 but two in GB18030, hence 127 * 3 = 381
    // bytes here.
    EXPECT_EQ(*info->address, address.substr(0, 127 * 3));  // 254 bytes: 127 characters
    EXPECT_EQ(info->nation, "漢");
}

IDInfo front(std::optional<std::string> nation = "漢") {
    IDInfo i;
    i.type = 1;
    i.code = "441900199001010027", i.name = "林曉嵐", i.gender = "女", i.nation = nation, i.address = "東莞";
    return i;
}

IDInfo back(std::optional<std::string> valid = "2015.03.01-2035.03.01") {
    IDInfo i;
    i.type = 2;
    i.issue = "東莞市公安局", i.valid = valid;
    return i;
}

TEST(IDInfoCompareTest, EqualityAndCompleteness) {
    struct Case {
        const char* what;
        IDInfo a, b;
        bool equal;
    };
    // Matches back() in issue and validity, so the side alone has to make them unequal.
    IDInfo frontWithBackFields = front();
    frontWithBackFields.issue = "東莞市公安局", frontWithBackFields.valid = "2015.03.01-2035.03.01";
    const std::vector<Case> cases = {
        {"same front", front(), front(), true},
        {"nation differs", front(), front("滿"), false},
        {"no nation on either side", front(std::nullopt), front(std::nullopt), false},
        {"same back", back(), back(), true},
        {"back without validity", back(std::nullopt), back(std::nullopt), false},
        // The side is compared whichever record asks.
        {"back against a front with the same back fields", back(), frontWithBackFields, false},
        {"unknown side", IDInfo{}, IDInfo{}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.a.isEqual(&c.b), c.equal);
        EXPECT_EQ(c.b.isEqual(&c.a), c.equal);
    }
    EXPECT_FALSE(front().isEqual(nullptr));

    EXPECT_TRUE(front().isOK());
    EXPECT_FALSE(front("").isOK());
    EXPECT_FALSE(front(std::nullopt).isOK());
    EXPECT_TRUE(back().isOK());
    EXPECT_FALSE(back("").isOK());
    // The type stays 1, so completeness goes by the fields present and not by the side.
    IDInfo partial = front(std::nullopt);  // four front fields and both back fields: complete as a back
    partial.issue = "東莞市公安局", partial.valid = "2015";
    EXPECT_TRUE(partial.isOK());
}

}  // namespace
