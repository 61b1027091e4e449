/*
 * Gives message tests a logged-in app whose list requests are answered with messages built here,
 * and ways to read what the screen holds and what it sent. A test makes rows with message and
 * passes them to openList, which sets the server's answer, creates the screen and shows it. It
 * then compares ids with the rows on the screen, or sentIds with a recorded request. The window is
 * kept in the fixture, so the screen stays up between the steps of a test.
 */
#pragma once
#include <memory>
#include <string>

#include "news/messages/MessageTableViewController.h"
#include "platform/foundation/Json.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/TableView.h"
#include "tests/fixtures/AppFixture.h"

namespace hv::test {

// A logged-in employee and the message centre's server paths.
class MessageScreenTest : public AppFixture {
protected:
    static constexpr const char* kList = "au/personalsetupservice_queryUserMessageByType.action";
    static constexpr const char* kRead = "au/personalsetupservice_updateUserMessage.action";
    static constexpr const char* kPubRead = "au/personalsetupservice_updatePubUserMessageReaded.action";
    static constexpr const char* kDelete = "au/personalsetupservice_deleteUserMessage.action";
    static constexpr const char* kReadAll = "au/personalsetupservice_updateUserMessages.action";
    static constexpr const char* kUnread = "au/personalsetupservice_queryUnreadedTypeMessageCount.action";

    MessageScreenTest() { loginAs("A0001"); }

    // An empty subject is replaced by 消息 and the id, so message(7, true) is titled 消息7 and carries
    // isReaded "N".
    static Json message(long long id, bool unread, const std::string& link = "", const std::string& subject = "") {
        return Json{{"userMessageId", id},
                    {"messageSubject", subject.empty() ? "消息" + std::to_string(id) : subject},
                    {"messageNoticeStartDate", "2016-06-02T18:05:00"},
                    {"messageLink", link},
                    {"isReaded", unread ? "N" : "Y"}};
    }
    // Opens the list of a category with these messages on the server.
    std::shared_ptr<MessageTableViewController> openList(const std::string& type, const std::string& pub, Json messages) {
        // The answer is set before the screen is shown, so the list's first request already finds
        // it.
        answer(kList, Json{{"message", std::move(messages)}});
        auto vc = std::dynamic_pointer_cast<MessageTableViewController>(
            Storyboard::storyboardWithName("Mine")->instantiateViewControllerWithIdentifier("msgTableViewController"));
        EXPECT_TRUE(vc);
        // The category has to be known before show, since the list asks for its messages by it.
        vc->msgType = type;
        vc->isPubMsg = pub;
        window_ = show(vc);
        settle();
        return vc;
    }
    static std::vector<long long> ids(const MessageTableViewController& list) {
        std::vector<long long> out;
        // A message without an id is listed as -1, so the result still has one entry per message,
        // in the list's order.
        for (const auto& m : list.messages()) out.push_back(m->userMessageId.value_or(-1));
        return out;
    }
    // The ids a request sent under "userMessageIds".
    static std::vector<long long> sentIds(const RecordedRequest& r) {
        std::vector<long long> out;
        const Json body = r.json().value_or(Json::object());
        for (const auto& id : body.at("userMessageIds")) out.push_back(id.get<long long>());
        return out;
    }
    ViewControllerPtr top(MessageTableViewController& list) {
        return list.navigationController() ? list.navigationController()->topViewController() : nullptr;
    }

    std::shared_ptr<Window> window_;
};

}  // namespace hv::test
