#include <gtest/gtest.h>

#include <functional>

#include "account/LoginViewController.h"
#include "account/lock/GestureLockPassword.h"
#include "account/lock/GestureLockViewController.h"
#include "core/AppDelegate.h"
#include "forms/cardexcept/CardExceptApplyTableViewController.h"
#include "forms/certificate/CertificateApplyDetailTableViewController.h"
#include "forms/leave/LeaveApplyDetailTableViewController.h"
#include "profile/forms/PersonalChangeFormFrame.h"
#include "profile/mobile/PersonalMobileViewController.h"
#include "salary/bankcard/BankCardDetailTableViewController.h"
#include "news/detail/AnnounceDetailViewController.h"
#include "news/messages/MessageLink.h"
#include "platform/ui/Storyboard.h"
#include "tests/news/messages/MessageTestSupport.h"
#include "union/cashgift/CashGiftFormViewController.h"
#include "union/womencare/WomenCareFormViewController.h"

namespace {

using hv::Json;

// Stands in for the screens other parts register, recording what each was given.
class RoutedScreen : public hv::ViewController {
public:
    RoutedScreen(std::string id, Json values) : id(std::move(id)), values(std::move(values)) {}
    std::string id;
    Json values;
};

class MessageRoutingTest : public hv::test::MessageScreenTest {
protected:
    MessageRoutingTest() {
        GestureLockPassword::setIterations(1000);
        // The category decides which of the two requests marks a message read, so both are
        // answered before a test taps anything.
        answer(kRead, Json{{"success", true}});
        answer(kPubRead, Json{{"success", true}});
    }
    // Registers a factory that wraps the values it is handed in a RoutedScreen, so a test can
    // compare them afterwards. It has to run before the tap that opens the screen. The id is
    // captured by value because the factory is called after this method has returned.
    void stand(const std::string& storyboard, const std::string& id) {
        hv::Storyboard::registerController(storyboard, id, hv::Storyboard::ValuesFactory([id](const Json& values) {
            return std::make_shared<RoutedScreen>(id, values);
        }));
    }
    // Opens a list with one message carrying `link` and taps it.
    std::shared_ptr<MessageTableViewController> follow(const std::string& type, const std::string& pub,
                                                       const std::string& link) {
        // The message is unread, so the tap sends a read request besides following the link.
        auto list = openList(type, pub, Json::array({message(1, true, link)}));
        EXPECT_TRUE(driver().tapRow(list->tableView(), 0, 0).ok);
        settle();
        return list;
    }
    std::shared_ptr<RoutedScreen> routed(MessageTableViewController& list) {
        return std::dynamic_pointer_cast<RoutedScreen>(top(list));
    }
    // Reads the shared lockVc, which keeps an earlier lock until it is reset. A test that wants to
    // see a new lock, or none, resets it first.
    std::shared_ptr<GestureLockViewController> lock() {
        return std::dynamic_pointer_cast<GestureLockViewController>(AppDelegate::shared().lockVc);
    }
    // Takes the opened form off the stack without animation and runs the work this queues, so it
    // is done before the next case starts.
    void back(MessageTableViewController& list) {
        list.navigationController()->popToRootViewControllerAnimated(false);
        hv::RunLoop::main().runUntilIdle();
    }
};

// The text after the first bar must reach the screen whole: "A|2016/06/02-1" opens its screen with
// msgId "2016/06/02-1", slashes and dash included.
TEST_F(MessageRoutingTest, PersonalLinksOpenTheirScreensWithTheId) {
    struct Case {
        const char *type, *link, *storyboard, *id;
        // False where msgId has to read as empty text, as for "M|1".
        bool msgId;
    };
    const Case cases[] = {
        {"A", "A|2016/06/02-1", "Direct", "AttendenceNewViewController", true},
        {"B", "B|SF1", "Service", "express", true},
        {"D", "D|x-2016-05-20", "Service", "workerHealthTVC", true},
        {"G", "G|88", "Service", "songVC", true},
        {"M", "M|1", "Meeting", "meetingMsgClassTVC", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.link);
        stand(c.storyboard, c.id);
        auto list = follow(c.type, "N", c.link);
        auto screen = routed(*list);
        ASSERT_TRUE(screen);
        EXPECT_EQ(screen->id, c.id);
        // Drops the one-letter type and the bar, so "B|SF1" leaves "SF1".
        std::string part1 = std::string(c.link).substr(2);
        EXPECT_EQ(hv::jsonText(screen->values, "msgId"), c.msgId ? part1 : "");
    }
}

// The category matters as well as the link: "C|1" opens nothing in a public category, while a "C"
// link in a personal one leads to the payslip. "Q|1" opens nothing although its category is "B",
// so the category's letter does not stand in for the link's.
TEST_F(MessageRoutingTest, LinksThatLeadNowhereOpenNothingButStillMarkRead) {
    for (const auto& [type, pub, link] : std::vector<std::tuple<const char*, const char*, const char*>>{
             {"Y", "N", "Y|3"}, {"Y", "N", ""}, {"C", "Y", "C|1"}, {"E", "N", "E|5001"}, {"E", "N", "E|5001|x"},
             {"A", "N", "A"}, {"B", "Y", "Q|1"}}) {
        SCOPED_TRACE(link);
        auto list = follow(type, pub, link);
        EXPECT_EQ(top(*list), list);
        // Marking read does not depend on the link, so even an empty or unparsable one leaves the
        // message read.
        EXPECT_EQ(list->messages()[0]->isReaded, "Y");
    }
    // Covers all the cases above at once: "E|5001" has no notice type and "E|5001|x" has one that
    // is no number, and neither may reach the server.
    EXPECT_TRUE(sent("hr/Notice_queryNoticeByBId.action").empty());
}

// A notice is looked up before anything opens. For "E|5001|2" the request carries bid "5001" and
// noticeType 2, and the notice in the answer is passed on unchanged under the property name the
// screen expects.
TEST_F(MessageRoutingTest, NoticesOpenTheFormOfTheirType) {
    struct Case {
        int noticeType;
        // A null id means that no screen may open. Notice type 5 is divided further by applyType:
        // "E" and "A" lead to different screens, and "Z" to none.
        const char *applyType, *id, *property;
    };
    const Case cases[] = {{2, "", "leaveApplyDetail", "oneLeave"},
                          {5, "E", "personalMobileVC", "onePersonalInfo"},
                          {5, "A", "personalEditVC", "onePersonalInfoA"},
                          {7, "", "giftsApplyDetail", "oneCashgiftApply"},
                          {5, "Z", nullptr, nullptr},
                          {9, "", nullptr, nullptr}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.noticeType);
        if (c.id) stand("Service", c.id);
        Json notice = {{"formNo", "N1"}, {"applyType", c.applyType}};
        answer("hr/Notice_queryNoticeByBId.action", Json{{"noticeType", c.noticeType}, {"notice", notice}});
        auto list = follow("E", "N", "E|5001|" + std::to_string(c.noticeType));
        // Requests of earlier cases stay on record, so the last one is the one this case sent.
        auto request = sent("hr/Notice_queryNoticeByBId.action").back();
        // The bid goes out as text and the notice type as a number; the JSON comparison tells the
        // two apart.
        EXPECT_EQ(*request.json(), (Json{{"bid", "5001"}, {"noticeType", c.noticeType}}));
        EXPECT_EQ(request.header("token"), "test-token");
        auto screen = routed(*list);
        if (!c.id) {
            // The lookup was still sent, as checked above; it is the answer that leads to no
            // screen.
            EXPECT_FALSE(screen);
            continue;
        }
        ASSERT_TRUE(screen);
        EXPECT_EQ(screen->id, c.id);
        EXPECT_EQ(screen->values, (Json{{c.property, notice}}));
    }
}

// Every notice row against the screens the app registers: a form that is built opens
// on the notice's own application, never as a blank new one; one that is not built
// yet opens nothing.
TEST_F(MessageRoutingTest, NoticesOpenTheRegisteredFormsOnTheirApplication) {
    using Opened = std::function<std::string(hv::ViewController&)>;
    // Each lambda has a type of its own; the declared return type turns them all into Opened, the
    // type of the table's field.
    auto formOf = [](auto pick) -> Opened { return pick; };
    // Serves apply types A to D of notice type 5, which share one form. It gives empty text when
    // the screen is of another class or holds no application, so a blank new form fails the
    // comparison instead of crashing the test.
    const Opened personalForm = [](hv::ViewController& vc) -> std::string {
        auto* form = dynamic_cast<PersonalChangeFormFrame*>(&vc);
        return form && form->onePersonalInfoA() ? form->onePersonalInfoA()->personalInfoFormNo : "";
    };
    // Apply type E opens the mobile number screen instead of the shared form, so its application
    // is read from there.
    const Opened mobileEntry = [](hv::ViewController& vc) -> std::string {
        auto* entry = dynamic_cast<PersonalMobileViewController*>(&vc);
        return entry && entry->onePersonalInfo ? entry->onePersonalInfo->personalInfoFormNo : "";
    };
    struct Case {
        int noticeType;
        const char* applyType;
        Json notice;
        Opened formNo;  // null: nothing opens
    };
    // Each notice that opens a form holds one entry, the form number under the key that form
    // reads. The loop relies on this when it takes the first entry as the expected number.
    const Case cases[] = {
        {1, "", Json{{"cardExceptApplyNo", "E20160601002"}}, formOf([](hv::ViewController& vc) {
             auto* form = dynamic_cast<CardExceptApplyTableViewController*>(&vc);
             return form ? form->excptInfo().cardExceptApplyNo.value_or("") : "";
         })},
        {2, "", Json{{"leaveFormNo", "L20160601001"}}, formOf([](hv::ViewController& vc) {
             auto* form = dynamic_cast<LeaveApplyDetailTableViewController*>(&vc);
             return form && form->oneLeave() ? form->oneLeave()->leaveFormNo : "";
         })},
        {3, "", Json{{"certificateFormNo", "C20160601003"}}, formOf([](hv::ViewController& vc) {
             auto* form = dynamic_cast<CertificateApplyDetailTableViewController*>(&vc);
             return form && form->oneCerApplyB() ? form->oneCerApplyB()->certificateFormNo : "";
         })},
        {6, "", Json{{"debitCardFormNo", "D20160601006"}}, formOf([](hv::ViewController& vc) {
             auto* form = dynamic_cast<BankCardDetailTableViewController*>(&vc);
             return form && form->oneBankCardApply() ? form->oneBankCardApply()->debitCardFormNo : "";
         })},
        {4, "", Json{{"specialWomanFormNo", "SA20160601004"}}, formOf([](hv::ViewController& vc) {
             auto* form = dynamic_cast<WomenCareFormViewController*>(&vc);
             return form && form->oneSpeWomenApply() ? form->oneSpeWomenApply()->formNo : "";
         })},
        {5, "A", Json{{"personalInfoFormNo", "PA20160601005"}}, personalForm},
        {5, "B", Json{{"personalInfoFormNo", "PB20160601005"}}, personalForm},
        {5, "C", Json{{"personalInfoFormNo", "PC20160601005"}}, personalForm},
        {5, "D", Json{{"personalInfoFormNo", "PD20160601005"}}, personalForm},
        {5, "E", Json{{"personalInfoFormNo", "PE20160601005"}}, mobileEntry},
        {7, "", Json{{"formNo", "GA20160601007"}}, formOf([](hv::ViewController& vc) {
             auto* form = dynamic_cast<CashGiftFormViewController*>(&vc);
             return form && form->oneCashgiftApply() ? form->oneCashgiftApply()->formNo : "";
         })},
        {8, "", Json::object(), nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.noticeType) + c.applyType);
        Json notice = c.notice;
        // Added to the copy only, so that c.notice keeps the form number as its single entry.
        notice["applyType"] = c.applyType;
        answer("hr/Notice_queryNoticeByBId.action", Json{{"noticeType", c.noticeType}, {"notice", notice}});
        auto list = follow("E", "N", "E|5001|" + std::to_string(c.noticeType));
        auto opened = top(*list);
        if (!c.formNo) {
            // Nothing was pushed, so there is no screen for back to remove.
            EXPECT_EQ(opened, list);
            continue;
        }
        ASSERT_NE(opened, list);
        // Taken from c.notice, because the copy also holds applyType and its first entry need not
        // be the number.
        std::string number = c.notice.begin().value().get<std::string>();
        EXPECT_EQ(c.formNo(*opened), number);
        back(*list);
    }
}

// Public links carry only an id, and the screen needs the whole record, so the lookup's answer is
// what gets passed on. The announcement's id travels in the query and the shop's in a JSON body.
TEST_F(MessageRoutingTest, PublicLinksLookUpTheAnnouncementOrShopFirst) {
    answer("nau/announcement_queryAnnounceById.action",
           Json{{"announcement", {{"htmlDocId", 301}, {"htmlTitle", "端午節"}, {"htmlContentUrl", "x.html"}}}}, 200, "GET");
    auto list = follow("A", "Y", "A|301");
    auto lookUp = sent("nau/announcement_queryAnnounceById.action").back();
    EXPECT_EQ(lookUp.query.at("id"), "301");
    // Unlike the notice lookup, this one goes out without the login token.
    EXPECT_FALSE(lookUp.header("token"));
    auto detail = std::dynamic_pointer_cast<AnnounceDetailViewController>(top(*list));
    ASSERT_TRUE(detail);
    ASSERT_TRUE(detail->htmDoc());
    EXPECT_EQ(detail->htmDoc()->htmlTitle, "端午節");

    stand("Groupon", "grouponShopDetail");
    answer("nau/groupon_queryShopById.action", Json{{"shop", {{"shopInfoId", 7}}}});
    list = follow("B", "Y", "B|7");
    // The id stays text, as it was cut from the link, although the answer gives it as a number.
    EXPECT_EQ(*sent("nau/groupon_queryShopById.action").back().json(), (Json{{"id", "7"}}));
    ASSERT_TRUE(routed(*list));
    EXPECT_EQ(routed(*list)->values, (Json{{"shop", {{"shopInfoId", 7}}}}));
}

// With gesturePwdOpen false the payslip opens at once. With it true a lock comes first, and its
// kind depends on the saved pattern: Create while there is none, Check after saveLockPassword. The
// matching callback on the list, createSuccess or lockSuccess, then opens the payslip.
TEST_F(MessageRoutingTest, PayslipWithoutTheLockOpensDirectlyElseThroughIt) {
    stand("Service", "SalaryDetails");
    AppDelegate::shared().gesturePwdOpen = false;
    auto list = follow("C", "N", "C|201605");
    ASSERT_TRUE(routed(*list));
    EXPECT_EQ(routed(*list)->id, "SalaryDetails");

    AppDelegate::shared().gesturePwdOpen = true;
    list = follow("C", "N", "C|201605");
    ASSERT_TRUE(lock());
    EXPECT_EQ(lock()->nLockViewType, GestureLockViewController::Create);  // no pattern yet
    list->createSuccess();  // the new pattern lets the person on
    hv::RunLoop::main().runUntilIdle();
    ASSERT_TRUE(routed(*list));
    EXPECT_EQ(routed(*list)->id, "SalaryDetails");

    // Uncovers the list again. Otherwise the payslip opened before could be mistaken for the one
    // that the check is to open.
    list->navigationController()->popToViewController(list.get(), false);

    GestureLockPassword::saveLockPassword("0124");
    // Drops the lock left from the Create step, so that lock() below can only find a new one.
    AppDelegate::shared().lockVc.reset();
    list->followLink(*list->messages()[0]);  // the message tapped again
    ASSERT_TRUE(lock());
    EXPECT_EQ(lock()->nLockViewType, GestureLockViewController::Check);
    list->lockSuccess();
    hv::RunLoop::main().runUntilIdle();
    ASSERT_TRUE(routed(*list));
    EXPECT_EQ(routed(*list)->id, "SalaryDetails");
}

// A failed lock puts a login on top, and a list opened afterwards still asks for that login. The
// login leads to a Create lock even though "0124" is saved, so the old pattern does not let the
// person on. The new pattern ends the invalid state.
TEST_F(MessageRoutingTest, FailedLockHoldsAcrossVisitsUntilALoginAndItsNewPattern) {
    stand("Service", "SalaryDetails");
    GestureLockPassword::saveLockPassword("0124");
    auto list = follow("C", "N", "C|201605");
    list->lockFailure();
    hv::RunLoop::main().runUntilIdle();
    EXPECT_TRUE(std::dynamic_pointer_cast<LoginViewController>(top(*list)));

    // Leaving and entering the category again: still a login first, no lock.
    AppDelegate::shared().lockVc.reset();
    list = follow("C", "N", "C|201605");
    EXPECT_TRUE(list->isLockInvalid());
    EXPECT_FALSE(lock());
    auto login = std::dynamic_pointer_cast<LoginViewController>(top(*list));
    ASSERT_TRUE(login);
    // Marks that a login is under way for the lock. The first backAndSkip uses it to go on to the
    // lock and empties it, which is why the second call below leads nowhere.
    EXPECT_EQ(list->entryPoint(), "F");
    list->backAndSkip(*login);
    hv::RunLoop::main().runUntilIdle();
    ASSERT_TRUE(lock());
    EXPECT_EQ(lock()->nLockViewType, GestureLockViewController::Create);
    EXPECT_EQ(list->entryPoint(), "");  // used once

    // A later login on this list goes nowhere by itself.
    AppDelegate::shared().lockVc.reset();
    list->backAndSkip(*login);
    hv::RunLoop::main().runUntilIdle();
    EXPECT_FALSE(lock());
    EXPECT_EQ(top(*list), list);

    list->createSuccess();
    // The state is shared between lists: it is gone here and also on the list opened next.
    EXPECT_FALSE(list->isLockInvalid());
    list = follow("C", "N", "C|201605");
    EXPECT_FALSE(list->isLockInvalid());
}

// "E|5001|2" gives type "E", id "5001" and notice type 2. With two parts the notice type stays
// unset, and text without a bar gives no link at all.
TEST(MessageLink, PartsAndNoticeType) {
    auto link = MessageLink::parse("E|5001|2");
    ASSERT_TRUE(link);
    EXPECT_EQ(link->type, "E");
    EXPECT_EQ(link->id, "5001");
    EXPECT_EQ(link->noticeType, 2);
    link = MessageLink::parse("B|SF1");
    ASSERT_TRUE(link);
    EXPECT_EQ(link->id, "SF1");
    EXPECT_FALSE(link->noticeType);
    EXPECT_FALSE(MessageLink::parse(""));
    EXPECT_FALSE(MessageLink::parse("A"));
}

}  // namespace
