/*
 * Drives the address editor through a simulated learner's taps and typing, with a fake server
 * answering the region, street and save requests. Each test pushes the editor over a plain page,
 * fills it through the shared helpers, then judges it by the messages on screen, the field texts
 * and the JSON the server received. Streets are asked for by county code, so a region has to be
 * picked and settled before a street can be. Requests get their answers when the test settles,
 * which lets one test look at the page before the streets have come.
 */
#include <gtest/gtest.h>

#include "core/Navigator.h"
#include "core/RegionTree.h"
#include "mall/order/AddressEditorViewController.h"
#include "mall/order/AddressService.h"
#include "mall/order/MailCentreList.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/PickerView.h"
#include "platform/ui/TextView.h"
#include "tests/fixtures/AppFixture.h"
#include "ui/pickers/PickerSheet.h"
#include "ui/fields/FormTextField.h"

namespace {

using hv::Json;

// Picker rows are indexes into this tree: {0, 0, 0} is 廣東省-深圳市-寶安區, {0, 0, 1} ends at 龍華區, and {0,
// 1} stops at 東莞市, whose empty children make it the case of a city with no county to choose.
const Json kTree = Json::parse(R"({"regionList": [
    {"areaNo": "44", "areaName": "廣東省", "children": [
        {"areaNo": "4403", "areaName": "深圳市", "children": [
            {"areaNo": "440306", "areaName": "寶安區"}, {"areaNo": "440309", "areaName": "龍華區"}]},
        {"areaNo": "4419", "areaName": "東莞市", "children": []}]}]})");

std::string repeated(const std::string& piece, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += piece;
    return out;
}

// Holds the page beneath, the editor and the window for the length of a test. The constructor logs
// in and sets the answers before any screen exists, so the editor's first requests already find
// them.
class AddressEditorTest : public hv::test::AppFixture {
protected:
    AddressEditorTest() {
        loginAs("A0001");
        answer(RegionTree::kRegionPath, kTree);
        // Each county its own streets.
        server().answer("POST", std::string("/vlhb/") + RegionTree::kStreetPath, [](const hv::test::RecordedRequest& r) {
            // The county code arrives as `keyword`. A county other than the two below gets an
            // empty list, and the two lists differ in length (one street and two), so a row count
            // tells which county's streets a picker holds.
            const std::string county = hv::jsonText(r.json().value_or(Json::object()), "keyword");
            Json streets = Json::array();
            if (county == "440306") streets = {{{"areaNo", "440306001"}, {"areaName", "西鄉街道"}}};
            if (county == "440309") streets = {{{"areaNo", "440309001"}, {"areaName", "觀瀾街道"}},
                                               {{"areaNo", "440309002"}, {"areaName", "龍華街道"}}};
            return hv::test::FakeResponse{200, Json{{"regionList", streets}}.dump()};
        });
        answer(AddressService::kSavePath, Json{{"success", true}});
    }
    // Each call replaces the page, window and editor, so a test can open several in turn. Without
    // `address` the editor starts on a new one; with `answered` false it returns before settling,
    // leaving the opening requests unanswered.
    void open(const std::optional<Json>& address = std::nullopt, bool answered = true) {
        base_ = std::make_shared<hv::ViewController>();
        window_ = show(base_);
        editor_ = Navigator::push<AddressEditorViewController>(
            *base_, "Business", "EditAddressTabVC", address ? Json{{"userAddress", *address}} : Json::object());
        if (answered) settle();
    }
    // Turns one wheel column per entry of `rows`, from the left, because the tree makes a column's
    // rows depend on the choice before it. A step that fails ends the pick and is returned;
    // otherwise the result is that of the tap on 確定, which doesn't say the region was accepted.
    // Settling afterwards lets the county's streets arrive.
    hv::ActionResult pickRegion(std::vector<int> rows) {
        if (auto r = driver().tap(editor_->areaTxt()); !r.ok) return r;
        for (std::size_t c = 0; c < rows.size(); ++c)
            if (auto r = driver().pickRow("regionPicker", rows[c], int(c)); !r.ok) return r;
        auto r = driver().tap("確定");
        settle();
        return r;
    }
    // The ASSERTs only return from this helper, so callers wrap it in ASSERT_NO_FATAL_FAILURE to
    // stop the test as well. The region is always 龍華區 (440309). An empty `detail` still enters the
    // field but types nothing.
    void fill(const std::string& name, const std::string& phone, const std::string& detail) {
        ASSERT_TRUE(driver().type(editor_->empNameTxt(), name).ok);
        ASSERT_TRUE(driver().type(editor_->telTxt(), phone).ok);
        ASSERT_TRUE(pickRegion({0, 0, 1}).ok) << driver().screen();
        ASSERT_TRUE(driver().tap(editor_->descAddr()).ok);
        if (!detail.empty()) ASSERT_TRUE(driver().type(editor_->descAddr(), detail).ok);
    }
    bool told(const std::string& text) {
        auto texts = overlayTexts();
        return std::find(texts.begin(), texts.end(), text) != texts.end();
    }
    // A label counts only while it is attached to a view; one that is missing or taken off reads
    // as no alert.
    std::string alertOf(const std::shared_ptr<FormTextField>& field) {
        auto label = field->alertTextLabel();
        return label && label->superview() ? label->text() : std::string();
    }
    std::shared_ptr<hv::ViewController> base_;
    std::shared_ptr<AddressEditorViewController> editor_;
    std::shared_ptr<hv::Window> window_;
};

TEST_F(AddressEditorTest, LengthsAreCountedInUtf8Bytes) {
    struct Case {
        const char* what;
        std::string name, phone, detail;
        const char* refusal;  // empty: the check passes
    };
    // 陳 and 路 take three bytes each in UTF-8. One 陳 is 3 bytes and passes where the 1-byte "A" is
    // refused; 20 of them make 60 bytes and pass, 21 make 63 and don't. For the detail, 100 路 are
    // 300 bytes, so one digit more gives 301, the last length accepted, and two give 302.
    const Case cases[] = {
        {"one Latin letter", "A", "138", "某路 1 號", "必須填寫收貨人"},
        {"one Chinese character", "陳", "138", "某路 1 號", ""},
        {"20 Chinese characters", repeated("陳", 20), "138", "某路 1 號", ""},
        {"21 Chinese characters", repeated("陳", 21), "138", "某路 1 號", "收貨人名字過長不超過40個字）"},
        {"20 digits", "陳明", repeated("1", 20), "某路 1 號", ""},
        {"21 digits", "陳明", repeated("1", 21), "某路 1 號", "聯繫電話超長"},
        {"301 bytes of detail", "陳明", "138", repeated("路", 100) + "1", ""},
        {"302 bytes of detail", "陳明", "138", repeated("路", 100) + "12", "詳細地址超長"},
        {"the hint left as it is", "陳明", "138", "", "請填寫詳細地址"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        clock().advance(hv::Seconds(5));  // the messages of the case before have gone
        open();
        ASSERT_NO_FATAL_FAILURE(fill(c.name, c.phone, c.detail));
        // Puts the hint itself in as the field's text, which the check must treat as nothing
        // filled in rather than as an address.
        if (c.detail.empty()) editor_->descAddr()->setText(AddressEditorViewController::kDetailHint);
        const bool ok = editor_->dataOk();
        EXPECT_EQ(ok, std::string(c.refusal).empty());
        if (!ok) {
            // A refusal may come as an overlay message or as the alert of the name or phone field;
            // the test accepts any of these places and fixes only the wording.
            const bool shown = told(c.refusal) || alertOf(editor_->empNameTxt()) == c.refusal ||
                               alertOf(editor_->telTxt()) == c.refusal;
            EXPECT_TRUE(shown) << driver().screen();
        }
    }
}

TEST_F(AddressEditorTest, ASavedAddressSendsRegionCodesAndTheTokensEmployee) {
    open();
    ASSERT_NO_FATAL_FAILURE(fill("陳小明", "13800138000", "西鄉大道 168 號"));
    ASSERT_TRUE(driver().tap(editor_->streetTxt()).ok) << driver().screen();
    // fill() chose 440309, so row 1 is its second street, 440309002, the code expected in the save
    // below.
    ASSERT_TRUE(driver().pickRow("streetPicker", 1).ok) << driver().screen();
    ASSERT_TRUE(driver().tap("確定").ok);
    ASSERT_TRUE(driver().tap("保存").ok);
    settle();
    auto saves = sent(AddressService::kSavePath);
    ASSERT_EQ(saves.size(), 1u);
    Json data = (*saves[0].json())["data"];
    EXPECT_EQ(data["addressProvince"], "44");
    EXPECT_EQ(data["addressCity"], "4403");
    EXPECT_EQ(data["addressCountry"], "440309");
    EXPECT_EQ(data["addressStreet"], "440309002");
    // B is what an editor sends when the address type is left untouched; tapping 收發中心 turns it to
    // A, as a later test shows.
    EXPECT_EQ(data["addressType"], "B");
    EXPECT_EQ(data["userNo"], "A0001");
    // The codes travel under the plain names checked above, so the `...Code` names of a loaded
    // address must not appear, and a new address has no id to send.
    for (const char* key : {"addressProvinceCode", "addressCountryCode", "addressStreetCode", "userAddressId"})
        EXPECT_FALSE(data.contains(key)) << key;
    EXPECT_EQ(base_->navigationController()->topViewController(), base_);
}

TEST_F(AddressEditorTest, RegionsMustReachACountyAndAStreetFollowsItsCounty) {
    open();
    // A street before any county.
    EXPECT_FALSE(driver().tap(editor_->streetTxt()).ok && editor_->streetTxt()->isFirstResponder());
    EXPECT_TRUE(told("請先選擇所在地區"));
    // A city without counties asks for no streets.
    EXPECT_FALSE(pickRegion({0, 1}).ok && sent(RegionTree::kStreetPath).size() > 0);
    EXPECT_TRUE(told("請指定到具體的地區"));
    EXPECT_TRUE(sent(RegionTree::kStreetPath).empty());
    ASSERT_TRUE(driver().tap("取消").ok);

    ASSERT_TRUE(pickRegion({0, 0, 1}).ok);
    ASSERT_TRUE(driver().tap(editor_->streetTxt()).ok);
    ASSERT_TRUE(driver().pickRow("streetPicker", 1).ok);
    ASSERT_TRUE(driver().tap("確定").ok);
    EXPECT_EQ(editor_->streetTxt()->text(), "龍華街道");
    // Spinning and cancelling keeps the county; another county drops the street.
    ASSERT_TRUE(driver().tap(editor_->areaTxt()).ok);
    // Turns the county column to 寶安區 without confirming, so the street chosen under 龍華區 must
    // survive.
    ASSERT_TRUE(driver().pickRow("regionPicker", 0, 2).ok);
    ASSERT_TRUE(driver().tap("取消").ok);
    EXPECT_EQ(editor_->streetTxt()->text(), "龍華街道");
    ASSERT_TRUE(pickRegion({0, 0, 0}).ok);
    EXPECT_EQ(editor_->areaTxt()->text(), "廣東省-深圳市-寶安區");
    EXPECT_EQ(editor_->streetTxt()->text(), "");
    ASSERT_TRUE(driver().tap(editor_->streetTxt()).ok);
    auto wheel = editor_->streetPicker()->wheel();
    ASSERT_TRUE(wheel);
    // One row is 寶安區's list; two would mean the streets of 龍華區 were still in the wheel.
    EXPECT_EQ(wheel->numberOfRowsInComponent(0), 1u);
}

TEST_F(AddressEditorTest, AStreetPickerOpenWhenTheStreetsArriveShowsThem) {
    // The saved names fill the area text at once, before any answer, while the county code 440309
    // is what the streets are asked by.
    open(Json{{"userAddressId", 12},        {"consignee", "陳大明"},           {"phone", "139"},
              {"addressProvince", "廣東省"}, {"addressCity", "深圳市"},          {"addressCountry", "龍華區"},
              {"addressCountryCode", "440309"}, {"addressProvinceCode", "44"}, {"addressCityCode", "4403"},
              {"addressDetail", "經三路 28 號"}, {"addressType", "A"},         {"isDefault", "N"}},
         false);
    EXPECT_EQ(editor_->areaTxt()->text(), "廣東省-深圳市-龍華區");
    EXPECT_EQ(editor_->addressType(), "A");
    // The street picker opened before the county's streets came: they fill it when they do.
    editor_->streetTxt()->becomeFirstResponder();
    settle();
    // Exactly one request: opening the picker while the first is still under way must not ask
    // again.
    ASSERT_EQ(sent(RegionTree::kStreetPath).size(), 1u);
    auto wheel = editor_->streetPicker()->wheel();
    ASSERT_TRUE(wheel);
    EXPECT_EQ(wheel->numberOfRowsInComponent(0), 2u);
}

TEST_F(AddressEditorTest, AMailCentreAddressTakesItsDetailFromTheList) {
    open();
    ASSERT_TRUE(driver().tap("收發中心").ok);
    EXPECT_EQ(editor_->addressType(), "A");
    // After the switch to 收發中心 the detail field takes its input from this list instead of typing,
    // so tapping an entry's title writes that entry's `desc` into the field.
    auto list = std::dynamic_pointer_cast<MailCentreList>(editor_->descAddr()->inputView());
    ASSERT_TRUE(list);
    ASSERT_FALSE(list->entries().empty());
    ASSERT_TRUE(driver().tap(editor_->descAddr()).ok);
    auto picked = driver().tap(list->entries()[0].title);
    ASSERT_TRUE(picked.ok) << picked.message << driver().screen();
    EXPECT_EQ(editor_->descAddr()->text(), list->entries()[0].desc);
    ASSERT_TRUE(driver().type(editor_->empNameTxt(), "陳明").ok);
    ASSERT_TRUE(driver().type(editor_->telTxt(), "138").ok);
    ASSERT_TRUE(pickRegion({0, 0, 0}).ok);
    ASSERT_TRUE(driver().tap("保存").ok);
    settle();
    Json data = (*sent(AddressService::kSavePath).at(0).json())["data"];
    EXPECT_EQ(data["addressType"], "A");
    EXPECT_EQ(data["addressDetail"], list->entries()[0].desc);
}

}  // namespace
