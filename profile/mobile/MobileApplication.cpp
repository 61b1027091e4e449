/*
 * Builds the JSON of a mobile-number change and carries it through two chained requests, a save
 * and then a submit. The entry from changeEntry goes into application, and saveAndSubmit posts the
 * finished application. The submit needs the id that comes back in the save's answer, so the two
 * calls cannot be swapped or run side by side.
 */
#include "profile/mobile/MobileApplication.h"

#include <algorithm>

#include "account/LoginViewController.h"
#include "core/ErrorMessage.h"
#include "core/MixUtil.h"
#include "core/ServerRequest.h"
#include "core/records/User.h"
#include "platform/foundation/Regex.h"
#include "platform/foundation/Text.h"
#include "platform/ui/NavigationController.h"
#include "profile/lists/PersonalEditApplyTableViewController.h"

bool MobileApplication::isMobileNumber(const std::string& text) {
    // Accepts an optional 0, then 1, one of 3, 5, 8 or 4, and nine digits: 13912345678 and
    // 013912345678 pass, 17012345678 does not.
    static const hv::Regex pattern("^(0?1[3584]\\d{9})$", hv::Regex::CaseInsensitive);
    // Only a trimmed copy is tested, so a caller that goes on to use the number has to trim it as
    // well.
    return pattern.matches(hv::Text::trim(text));
}

bool MobileApplication::isServiceNumber(const std::string& number) {
    return LoginViewController::isClientRouteNumber(number);
}

hv::Json MobileApplication::changeEntry(const std::string& newNumber, const std::optional<std::string>& previous) {
    hv::Json entry{{"changedFieldNo", "MOBILE_PHONE"}, {"changedFieldName", "手機號"}, {"currentValue", newNumber}};
    // The key is left out rather than sent empty when there is no previous number.
    if (previous) entry["previousValue"] = *previous;
    return entry;
}

hv::Json MobileApplication::application(const std::string& empNo, const std::string& empName,
                                        const std::string& status, hv::Json entry) {
    // The same employee number fills both creater and empNo, so people file only for themselves;
    // the single entry still travels as a list.
    return hv::Json{{"creater", empNo},       {"createrName", empName}, {"personalInfoApplStatus", status},
                    {"applyType", "E"},       {"empNo", empNo},         {"changeFields", hv::Json::array({std::move(entry)})}};
}

void MobileApplication::saveAndSubmit(hv::ViewController& screen, hv::Json apply, const std::string& smsCode,
                                      std::function<void()> failed) {
    // With no stored user a default one is used, and the save goes out with that record's deptNo.
    const User user = User::stored().value_or(User{});
    ServerRequest::post(kSavePath)
        .params(hv::Json{{"personApplyB", std::move(apply)}, {"deptNo", user.deptNo}, {"smsCode", smsCode}})
        .busy(kSaving)
        .loginOnExpiry()
        .send(&screen,
              [&screen](const hv::Json& answer) {
                  const hv::Json* saved = hv::jsonFind(answer, "personApplyB");
                  // The id falls back to 0 when the answer has no personApplyB.
                  const long long hId = saved ? hv::jsonInt(*saved, "personalInfoApplyHId") : 0;
                  auto* nav = screen.navigationController();
                  if (!nav) return;
                  const auto& stack = nav->viewControllers();
                  // Searching from the top of the stack down finds the list nearest to this
                  // screen.
                  auto list = std::find_if(stack.rbegin(), stack.rend(), [](const auto& vc) {
                      return std::dynamic_pointer_cast<PersonalEditApplyTableViewController>(vc) != nullptr;
                  });
                  // The list takes the answer of the submit: this screen is on its way out.
                  hv::ViewController* owner = list != stack.rend() ? list->get() : &screen;
                  ServerRequest::post(kStatePath)
                      .params(hv::Json{{"personalInfoApplyHId", hId}, {"status", "1"}})
                      .loginOnExpiry()
                      .send(owner, [](const hv::Json&) { MixUtil::showSuccess("手機號碼信息變更申請單變更成功"); });
                  // The pop does not wait for the submit's answer, which is why that request was
                  // given to the list above.
                  if (list != stack.rend()) nav->popToViewController(list->get(), true);
              })
        .orElse([&screen, failed = std::move(failed)](const hv::HttpError& error) {
            // The caller's reset runs before the error is shown.
            failed();
            ErrorMessage::showError(error, true, &screen);
        });
}
