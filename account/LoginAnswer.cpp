/*
 * Turns the server's reply to a login into stored session state, or into an error message when the
 * reply refuses.
 */
#include "account/LoginAnswer.h"

#include "core/AppDelegate.h"
#include "core/MixUtil.h"
#include "platform/foundation/UserDefaults.h"

bool LoginAnswer::adopt(const hv::Json& answer) {
    if (!hv::jsonBool(answer, "loginSuccess")) {
        MixUtil::showError(hv::jsonText(answer, "loginMessage"));
        return false;
    }
    auto& app = AppDelegate::shared();
    const hv::Json* info = hv::jsonFind(answer, "loginUserInfo");
    auto& defaults = hv::UserDefaults::standard();
    defaults.setString(app.currentTokenKey, hv::jsonText(answer, "token"));
    // A missing or non-object record is replaced by an empty object, so the call gets an object
    // either way.
    app.storeLoggedInUser(info && info->is_object() ? *info : hv::Json::object(), hv::jsonText(answer, "ownToTestDept"));
    defaults.setString("lastUserNo", app.userNo.value_or(""));
    defaults.synchronize();
    app.needReLoadAnnounceMenu = true;
    MixUtil::showSuccess("登陸成功！");
    return true;
}
