#pragma once
#include <optional>
#include <string>

#include "platform/foundation/Json.h"

namespace hv {
class ViewController;
}

// The mobile-number change application as the phone files it: one change entry of
// "MOBILE_PHONE", and the logged-in road of save, then submit with "1".
class MobileApplication {
public:
    static constexpr const char* kSavePath = "hr/personalApply_savePersonalApplys.action";
    static constexpr const char* kStatePath = "hr/personalApply_updateInfoEditApplyState.action";
    static constexpr const char* kSaving = "保存中，請稍候。。。";

    // Whether a typed number may be a mobile number (trimmed first).
    static bool isMobileNumber(const std::string& text);
    // Whether a number's code comes from the SMS-verification service rather than the
    // campus server.
    static bool isServiceNumber(const std::string& number);

    // The change entry; without `previous` it has no "previousValue" key (the
    // new-number route's entry).
    static hv::Json changeEntry(const std::string& newNumber, const std::optional<std::string>& previous);
    // The application of kind "E" with `entry`, filed by `empNo`/`empName` in `status`.
    static hv::Json application(const std::string& empNo, const std::string& empName, const std::string& status,
                                hv::Json entry);

    // Logged in: saves `apply` with the code the person typed (the server checks it)
    // and, once saved, submits it with "1" and goes back to the change-application list.
    // `failed` runs when the save is refused (the screen stays and may try again).
    static void saveAndSubmit(hv::ViewController& screen, hv::Json apply, const std::string& smsCode,
                              std::function<void()> failed);
};
