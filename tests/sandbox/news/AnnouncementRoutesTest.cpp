#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sandbox/Sandbox.h"
#include "tests/support/TwoEmployeesSandboxTest.h"

using namespace hv;
using namespace hv::sandbox;

namespace {

// The shipped columns: vlhb_gg, vlhbgonghui_gg, vlhb_aq, vlhb_hd, vlhb_fl and vlhb_px.
class AnnouncementRoutesTest : public test::TwoEmployeesSandboxTest {
protected:
    // The codes of `who`'s own columns, in order.
    std::vector<std::string> chosen(const std::string& who) {
        std::vector<std::string> codes;
        const Json arranged = json(call("au/queryUserAnnounceColumn.action", who, Json::object()));
        for (const Json& column : arranged.value("userColumn", Json::array()))
            codes.push_back(jsonText(column, "menuNo"));
        return codes;
    }
    // The arrangement the app sends: the column records of the codes, in order.
    static Json arrangement(const std::vector<std::string>& codes) {
        Json menus = Json::array();
        for (const std::string& code : codes) menus.push_back({{"menuNo", code}, {"menuName", "欄目"}, {"menuId", 1}});
        return Json{{"webMenus", menus}};
    }
};

// An arrangement keeps the named columns that exist, each once, in the order named, and
// names at most 50 records; another employee's arrangement stays as it was.
TEST_F(AnnouncementRoutesTest, AnArrangementKeepsEachExistingColumnOnceAndNamesAtMostFifty) {
    auto repeated = [](std::size_t n) {
        std::vector<std::string> codes;
        for (std::size_t i = 0; i < n; ++i) codes.push_back(i % 2 ? "vlhb_px" : "vlhb_aq");
        return codes;
    };
    struct Case {
        const char* what;
        Json body;
        const char* refusal;
        std::vector<std::string> kept;
    };
    const Case cases[] = {
        {"the app's arrangement", arrangement({"vlhb_aq", "vlhb_gg", "vlhb_hd"}), "", {"vlhb_aq", "vlhb_gg", "vlhb_hd"}},
        {"a column that does not exist", arrangement({"vlhb_fl", "vlhb_xx"}), "", {"vlhb_fl"}},
        {"50 records", arrangement(repeated(50)), "", {"vlhb_aq", "vlhb_px"}},
        {"51 records", arrangement(repeated(51)), "欄目不能超過50個！", {"vlhb_aq", "vlhb_px"}},
        {"a record without its code", Json{{"webMenus", Json::array({{{"menuName", "安全生產"}}})}}, "欄目信息有誤！",
         {"vlhb_aq", "vlhb_px"}},
        {"no list", Json{{"webMenus", "vlhb_gg"}}, "欄目不能超過50個！", {"vlhb_aq", "vlhb_px"}},
    };
    const std::vector<std::string> others = chosen("A0002");
    for (const Case& c : cases) {
        EXPECT_EQ(refusal(call("au/updateUserMenus.action", "A0001", c.body)), c.refusal) << c.what;
        EXPECT_EQ(chosen("A0001"), c.kept) << c.what;
    }
    EXPECT_EQ(chosen("A0002"), others);
}

}  // namespace
