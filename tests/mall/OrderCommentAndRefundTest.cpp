/*
 * Checks what the comment form and the refund pages refuse, send and show for an order. A test
 * sets the server's answers, opens a page through the fixture, taps by visible text, and then
 * reads the overlay, the screen or the request bodies. Photos take the longest path: picked from
 * the album, uploaded as a group, listed by a query, shown as thumbnails, and named in the comment
 * by their group number. Messages last for a while on the test clock, so it has to be moved on
 * before a repeated message can be told from an old one.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "mall/order/CommentFormViewController.h"
#include "mall/order/RefundDetailViewController.h"
#include "mall/order/RefundRequestViewController.h"
#include "platform/draw/ImagePixels.h"
#include "platform/media/ImageEncoding.h"
#include "platform/core/Log.h"
#include "platform/media/PhotoLibrary.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/TextField.h"
#include "tests/mall/OrderFixture.h"
#include "ui/controls/StarRatingView.h"

namespace {

using hv::Json;

class OrderCommentAndRefundTest : public hv::test::OrderFixture {
protected:
    // Two pieces at 12.5 make the total of 25.00 that the form shows, and the 5 comes back as
    // order number NO5 in the posted comment.
    std::shared_ptr<CommentFormViewController> openForm() {
        return open<CommentFormViewController>("Mine", "CommentTVC", Json{{"order", order("5", "3", true, "2026-03-09T08:30:00", 12.5, "2")}});
    }
    // The reasons are answered before the page opens, because it asks for them on opening. The
    // total covers all the codes together, so the page has to work out one code's share: 50 over
    // two codes is 25.00.
    std::shared_ptr<RefundRequestViewController> openRefund(Json codes, double total) {
        answerCodeTable("HR_REFUND_REASON", "REFUND", {{"1", "買多了"}, {"2", "沒時間"}, {"3", "其他原因"}});
        return open<RefundRequestViewController>("Mine", "refundTVC", Json{{"passwdArray", codes}, {"totalPrice", total}});
    }
    // Settles after the tap, so a request it starts has run its course on return. A test that
    // wants to look while the request is pending has to tap through the driver directly.
    bool tapText(const std::string& text) {
        bool ok = driver().tap(hv::Driver::Target::parse(text)).ok;
        settle();
        return ok;
    }
    bool saw(const std::string& message) {
        for (const auto& t : overlayTexts())
            if (t == message) return true;
        return false;
    }
};

TEST_F(OrderCommentAndRefundTest, ACommentNeedsATextThatIsNotBlankAndAGrade) {
    auto form = openForm();
    ASSERT_TRUE(form);
    EXPECT_NE(driver().screen().find("總價:25.00"), std::string::npos) << driver().screen();
    EXPECT_NE(driver().screen().find("訂購時間:2026-03-09"), std::string::npos);
    struct Case {
        const char* text;
        bool graded;
        const char* refusal;
    };
    // The first row lacks both text and grade and fixes the order: the text is complained about
    // first. The second has a grade and nothing but wide and plain spaces, so only the blank text
    // can be at fault.
    const Case cases[] = {{"", false, "評論不能為空"},
                          {"\u3000\u3000 ", true, "評論不能為空"},
                          {"很好吃", false, "星評不能為零"}};
    for (const Case& c : cases) {
        ASSERT_TRUE(c.text[0] == 0 ? driver().clear(form->commentTextField()).ok : driver().type(form->commentTextField(), c.text).ok);
        if (c.graded) form->starView()->activatePart(3);
        ASSERT_TRUE(tapText("發布"));
        EXPECT_TRUE(saw(c.refusal)) << c.text;
        // The form is reused for the next case. The grade left by the second case would otherwise
        // carry the third past the star check and post the comment.
        form->starView()->setScore(0);
    }
    EXPECT_TRUE(sent(kComment).empty());
}

TEST_F(OrderCommentAndRefundTest, PublishIsOffWhileThePostRunsAndAGradedCommentWithoutPhotosSendsNoGroup) {
    auto form = openForm();
    // Fails once, after a second's delay, which leaves time to look at the button while the post
    // is running. The successful answer set further down then serves the retry.
    server().answerOnce("POST", "/vlhb/" + std::string(kComment), 500, Json{{"errormessage", "系統繁忙"}},
                        hv::Seconds(1));
    ASSERT_TRUE(driver().type(form->commentTextField(), "魚很新鮮").ok);
    form->starView()->activatePart(3);
    form->starView()->activatePart(3);  // a second tap on a whole star halves it: 3.5
    EXPECT_NE(driver().screen().find("3.5/5.0"), std::string::npos) << driver().screen();
    // Not tapText, which would settle before the button could be seen switched off.
    ASSERT_TRUE(driver().tap(hv::Driver::Target::parse("發布")).ok);
    EXPECT_FALSE(form->publishButton()->isEnabled());
    EXPECT_FALSE(driver().tap(hv::Driver::Target::parse("發布")).ok);
    // The post has to reach the server before the clock is moved past the one-second delay.
    server().waitForRequests(1);
    clock().advance(hv::Seconds(2));
    settle();
    ASSERT_EQ(sent(kComment).size(), 1u);
    EXPECT_TRUE(form->publishButton()->isEnabled());
    EXPECT_EQ(top(), form.get());
    const Json body = sent(kComment)[0].json().value_or(Json());
    // The whole body is compared, so an imgGroupNo sent for a comment without photos, even an
    // empty one, would fail the test.
    EXPECT_EQ(body, (Json{{"waresCommets",
                           {{"fiveStarGrade", 3.5}, {"orderNo", "NO5"}, {"shopWaresId", 3001}, {"commentContent", "魚很新鮮"}}}}))
        << body.dump();

    answer(kComment, Json{{"success", true}});
    // Nothing is typed or graded again: after the failure the form still holds both, and the same
    // comment goes out.
    ASSERT_TRUE(tapText("發布"));
    EXPECT_NE(top(), form.get());
    EXPECT_TRUE(saw("評論成功！"));
}

TEST_F(OrderCommentAndRefundTest, ACommentWithPhotosSendsTheGroupTheUploadGave) {
    auto form = openForm();
    std::filesystem::create_directories(hv::PhotoLibrary::albumDirectory());
    hv::RgbPixels pixels;
    pixels.width = pixels.height = 12;
    // Three bytes a pixel, 12 x 12 x 3 = 432, all alike, which makes one even grey.
    pixels.rgb.assign(12 * 12 * 3, '\x50');
    for (const char* name : {"/IMG_0001.jpg", "/IMG_0002.jpg"})
        std::ofstream(hv::PhotoLibrary::albumDirectory() + name, std::ios::binary) << *hv::encodeJpeg(pixels, 90);
    // The upload gives back the group number, and the query then lists the files of that group.
    answer("hvAffix/uploadImgs.action", Json{{"affixGroupNo", "C9"}});
    answer("hvAffix/queryAffix.action",
           Json{{"fileInfoList", {{{"affixId", 91}, {"fileName", "91.jpg"}, {"fileOldName", "IMG_0001.jpg"}},
                                  {{"affixId", 92}, {"fileName", "92.jpg"}, {"fileOldName", "IMG_0002.jpg"}}}}});
    ASSERT_TRUE(tapText("添加附件"));
    ASSERT_TRUE(tapText("從手機相冊種獲取"));
    ASSERT_TRUE(tapText("IMG_0001.jpg")) << driver().screen();
    ASSERT_TRUE(tapText("IMG_0002.jpg"));
    ASSERT_TRUE(tapText("完成"));
    settle();
    // Picking the photos has already uploaded them, before the comment is written or published;
    // the comment refers to them by group number alone.
    ASSERT_FALSE(sent("hvAffix/uploadImgs.action").empty());
    ASSERT_TRUE(driver().type(form->commentTextField(), "好").ok);
    form->starView()->activatePart(4);
    answer(kComment, Json{{"success", true}});
    ASSERT_TRUE(tapText("發布"));
    ASSERT_EQ(sent(kComment).size(), 1u);
    EXPECT_EQ(sent(kComment)[0].json().value_or(Json())["waresCommets"]["imgGroupNo"], "C9");
}

// The comment list gives each photo's full address, as the server lists them: the
// form's thumbnails show the photos she has just uploaded, each fetched once from that
// address, and a tap on one opens it there too; no download fails on the way.
TEST_F(OrderCommentAndRefundTest, TheFormsThumbnailsShowThePhotosJustUploaded) {
    auto form = openForm();
    std::filesystem::create_directories(hv::PhotoLibrary::albumDirectory());
    // The side length tells the photos apart later, since the picture's colour is the same for
    // both.
    const auto jpeg = [](int side) {
        hv::RgbPixels pixels;
        pixels.width = pixels.height = side;
        pixels.rgb.assign(static_cast<std::size_t>(side * side * 3), '\x50');
        return *hv::encodeJpeg(pixels, 90);
    };
    std::ofstream(hv::PhotoLibrary::albumDirectory() + "/IMG_0001.jpg", std::ios::binary) << jpeg(12);
    std::ofstream(hv::PhotoLibrary::albumDirectory() + "/IMG_0002.jpg", std::ios::binary) << jpeg(16);
    const std::string folder = "/vlhb/resources/download/affix/C9/";
    server().answer("GET", folder + "91.jpg", 200, jpeg(12), "image/jpeg");
    server().answer("GET", folder + "92.jpg", 200, jpeg(16), "image/jpeg");
    answer("hvAffix/uploadImgs.action", Json{{"affixGroupNo", "C9"}});
    // Unlike the listing in the test above, these entries carry an imgUrl, the very addresses
    // answered just before.
    answer("hvAffix/queryAffix.action",
           Json{{"fileInfoList", {{{"affixId", 91}, {"imgInfoId", "91"}, {"imgUrl", server().url(folder + "91.jpg")}},
                                  {{"affixId", 92}, {"imgInfoId", "92"}, {"imgUrl", server().url(folder + "92.jpg")}}}}});
    std::vector<std::string> logged;
    // The sink writes into a local list, so it has to be taken off before that list goes away.
    hv::Log::setSink([&logged](std::string_view line) { logged.emplace_back(line); });
    // The taps are gathered into one result instead of being asserted one by one: an ASSERT here
    // could return with the sink still pointing at the list. The chain stops at the first tap that
    // fails.
    const bool picked = tapText("添加附件") && tapText("從手機相冊種獲取") && tapText("IMG_0001.jpg") &&
                        tapText("IMG_0002.jpg") && tapText("完成");
    settle();
    hv::Log::setSink({});
    ASSERT_TRUE(picked) << driver().screen();
    ASSERT_FALSE(sent("hvAffix/uploadImgs.action").empty());

    const std::string screen = driver().screen();
    EXPECT_EQ(screen.find("placeholder"), std::string::npos) << screen;
    std::vector<int> widths;
    // A thumbnail without a picture counts as width 0, so a missing photo shows up in the
    // comparison instead of crashing the loop.
    for (const auto& item : form->photoView()->photoItem)
        widths.push_back(item.image ? item.image->pixelSize().width : 0);
    EXPECT_EQ(widths, (std::vector<int>{12, 16}));
    EXPECT_EQ(std::ranges::count(logged, std::string("文件下載失敗！")), 0);
    EXPECT_EQ(server().requests(folder + "91.jpg").size(), 1u);
    EXPECT_EQ(server().requests(folder + "92.jpg").size(), 1u);

    // Opened from its thumbnail, the second photo is fetched from the same address.
    form->photoView()->imgViewItemLargeImgAtIndex(*form->photoView()->scrollV->imgViewArray.at(1), 1);
    settle();
    // One fetch for the thumbnail and one for the large view, both from the listed address; the
    // check below rules out a path pieced together from group and file name.
    EXPECT_EQ(server().requests(folder + "92.jpg").size(), 2u);
    EXPECT_TRUE(server().requests("/vlhb/resources/download/comment/C9/92.jpg").empty());
}

TEST_F(OrderCommentAndRefundTest, TheRefundChecksComeInOrderAndNothingIsSentOrOpened) {
    auto page = openRefund(Json::array({"0123456789", "ABCDEFGHIJ"}), 50);
    ASSERT_TRUE(page);
    // Online refund is closed: the page says so as it comes on screen, before anything
    // is filled in.
    clock().advance(hv::Seconds(0.5));
    settle();
    EXPECT_TRUE(saw(RefundRequestViewController::kAskTheShop));
    // Lets the opening notice run out, so that seeing the same text at the end of the test can
    // only come from the last tap on the button.
    clock().advance(hv::Seconds(5));
    settle();
    EXPECT_FALSE(saw(RefundRequestViewController::kAskTheShop));
    const auto reasons = sent("hr/certificateApply_queryColumnDesc.action");
    ASSERT_EQ(reasons.size(), 1u);
    EXPECT_EQ(reasons[0].json().value_or(Json()), (Json{{"tableName", "HR_REFUND_REASON"}, {"columnName", "REFUND"}}));
    std::string shown = driver().screen();
    for (const char* text : {"密碼:01***56789 (checked)", "密碼:AB***FGHIJ (checked)", "現金: 50.00元",
                             "原路退回(3-10個工作日內退款到原支付方) (checked)", "買多了", "沒時間"})
        EXPECT_NE(shown.find(text), std::string::npos) << text << "\n" << shown;

    // The order of the checks shows in what is missing at each tap. No reason is chosen until the
    // end, yet unticked codes are reported before it, and so is an unticked way of refund: codes
    // first, then the way, then the reason.
    ASSERT_TRUE(tapText("申請退款"));
    EXPECT_TRUE(saw("請至少選擇一項退款原因"));
    ASSERT_TRUE(tapText("密碼:01***56789"));
    ASSERT_TRUE(tapText("密碼:AB***FGHIJ"));
    // With no code ticked the amount reads a plain 0, without decimals; one code of two brings it
    // back to 25.00.
    EXPECT_NE(driver().screen().find("現金: 0元"), std::string::npos);
    ASSERT_TRUE(tapText("申請退款"));
    EXPECT_TRUE(saw("退還內容為空,請至少選擇一個訂單密碼"));
    ASSERT_TRUE(tapText("密碼:AB***FGHIJ"));
    EXPECT_NE(driver().screen().find("現金: 25.00元"), std::string::npos);
    ASSERT_TRUE(tapText("原路退回(3-10個工作日內退款到原支付方)"));
    ASSERT_TRUE(tapText("申請退款"));
    EXPECT_TRUE(saw("請選擇現金退還方式"));
    ASSERT_TRUE(tapText("原路退回(3-10個工作日內退款到原支付方)"));
    ASSERT_TRUE(tapText("沒時間"));
    ASSERT_TRUE(tapText("申請退款"));
    // Everything is filled in now, and the page still answers with the notice instead of sending a
    // request.
    EXPECT_TRUE(saw(RefundRequestViewController::kAskTheShop));
    EXPECT_EQ(top(), page.get());
    EXPECT_EQ(server().requests().size(), reasons.size()) << "only the reasons were asked";
}

TEST_F(OrderCommentAndRefundTest, ShortCodesAreMaskedWithoutShowingThemWhole) {
    // Three stars stand for the hidden part whatever its length. Ten characters show the first two
    // and the last five, five or four show the first two, three show one, and a single character
    // shows nothing, so no code can be read whole.
    const std::pair<const char*, const char*> cases[] = {
        {"0123456789", "密碼:01***56789"}, {"01234", "密碼:01***"}, {"0123", "密碼:01***"},
        {"012", "密碼:0***"},              {"0", "密碼:***"},       {"", "密碼:***"}};
    for (const auto& [code, shown] : cases) EXPECT_EQ(RefundRequestViewController::maskedCode(code), shown) << code;
}

TEST_F(OrderCommentAndRefundTest, TheRefundDetailShowsTheAmountAsGivenAndTheRoute) {
    open<RefundDetailViewController>("Mine", "refundDetailTVC", Json{{"refundMoney", " 50.00元"}, {"refundRoute", "1"}});
    const std::string shown = driver().screen();
    // The amount is not trimmed: the separator's space is followed by the one the value itself
    // starts with, which makes two.
    EXPECT_NE(shown.find("退款金額 ·  50.00元"), std::string::npos) << shown;
    EXPECT_NE(shown.find("支付寶支付帳戶"), std::string::npos);
    EXPECT_EQ(shown.find("2000"), std::string::npos);
    // Route 2 must leave out the account line that route 1 brings.
    open<RefundDetailViewController>("Mine", "refundDetailTVC", Json{{"refundMoney", "1.00元"}, {"refundRoute", "2"}});
    EXPECT_EQ(driver().screen().find("支付寶支付帳戶"), std::string::npos);
}

}  // namespace
