#include "sandbox/account/AccountRoutes.h"

#include "platform/core/Log.h"
#include "platform/foundation/Regex.h"
#include "sandbox/KeptFile.h"
#include "sandbox/Sandbox.h"
#include "sandbox/StoredRecordBuilder.h"

namespace hv::sandbox {

namespace {

// The campus server's refusals come as 552 with a message the app shows.
constexpr int kRefused = 552;
constexpr const char* kTooManyPasswordTriesText = "原密碼錯誤次數過多，請稍後再試！";

// An encrypted password is the base64 of one RSA block: a 4096-bit key's is 684 characters.
constexpr std::size_t kLongestPasswordCipher = 700;

// The new password of a request as the account book takes it (and keeps only hashed):
// sent encrypted under `key`, read only when it decrypts to what the forms allow. The
// built record holds it in the clear for that hand-over only; nothing logs or answers it.
RecordColumns newPasswordColumns(Sandbox& sandbox, const char* key) {
    RecordColumns password("密碼無效");
    password.text(key)
        .needed()
        .upTo(kLongestPasswordCipher)
        .onlyOf("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/=")
        .checkedBy([&sandbox](const Json& cipher) -> std::optional<Json> {
            static const Regex rule("^.{6,16}$");
            auto plain = sandbox.decryptBase64(cipher.get<std::string>());
            if (!plain || !rule.matches(*plain)) return std::nullopt;
            return Json(std::move(*plain));
        });
    return password;
}

// The password a request sets, or the refusal.
StoredRecordBuilder::Built newPassword(Sandbox& sandbox, const Request& request, const char* key) {
    return StoredRecordBuilder::build(request.json(), newPasswordColumns(sandbox, key));
}

// A number as the account keeps it: a mainland mobile, a leading 0 allowed.
const RecordColumns& mobileColumns() {
    static const RecordColumns columns = [] {
        RecordColumns number("請輸入正確的手機號");
        number.text("telphoneNo").needed().upTo(12).orNumber().onlyOf("0123456789").checkedBy([](const Json& text) {
            static const Regex mobile("^0?1[3584]\\d{9}$");
            return mobile.matches(text.get<std::string>()) ? std::optional<Json>(text) : std::nullopt;
        });
        return number;
    }();
    return columns;
}

// A vCard 3.0 of a stored user: name, mobile, mail and department; missing fields
// are left out.
std::string contactCard(const Json& user) {
    std::string card = "BEGIN:VCARD\r\nVERSION:3.0\r\n";
    auto line = [&card, &user](const char* label, const char* key) {
        const std::string value = jsonText(user, key);
        if (!value.empty()) card += std::string(label) + ":" + value + "\r\n";
    };
    line("N", "userName");
    line("FN", "userName");
    line("TEL;TYPE=CELL", "mobilePhone");
    line("EMAIL", "mailAddress");
    line("ORG", "deptNo");
    line("NOTE", "userNo");
    return card + "END:VCARD\r\n";
}

// The refusal of an act that could not be kept: the code that proved it is given back,
// since only an act that is made spends its code.
Answer notKept(Sandbox& sandbox, std::optional<Sandbox::TakenCode> taken) {
    if (taken) sandbox.giveBackCode(std::move(*taken));
    return Answer::refusal(kNotKeptText);
}

}  // namespace

void addAccountRoutes(Sandbox& sandbox) {
    Sandbox* s = &sandbox;

    // The look-ups of the forms used without a login answer anyone who types a number:
    // they show the number on file masked (the code goes by this server, to the number
    // on file), and an employee already registered has none to show.
    s->handleRead("vlhb/nau/queryEmpNameByEmpNo.action", std::nullopt, [](const Sandbox& server, const Request& request) {
        const Account* account = server.accounts().find(request.param("userNo"));
        if (!account) return Answer::json(Json::object());
        if (server.accounts().isRegistered(account->userNo))
            return Answer::json(Json{{"empName", account->empName}, {"existUser", 1}});
        return Answer::json(
            Json{{"empName", account->empName}, {"existUser", 0}, {"telphoneNo", maskedMobile(account->mobile)}});
    });

    s->handleRead("vlhb/nau/queryTelByUserNo.action", std::nullopt, [](const Sandbox& server, const Request& request) {
        std::string userNo = request.param("userNo");
        const Account* account = server.accounts().find(userNo);
        if (!account || !server.accounts().isRegistered(userNo)) return Answer::json(Json::object());
        return Answer::json(Json{{"telphoneNo", maskedMobile(account->mobile)}});
    });

    // An account is made only with the code this server (or the SMS-verification
    // service) sent to the employee's phone on file.
    s->handle("vlhb/nau/insertUserInfo.action", Sandbox::Writes, [s](const Request& request) {
        Json body = request.json();
        std::string userNo = request.param("userNo");
        if (!body.is_object() || body.value("union", Json()) != Json(true))
            return Answer::error(kRefused, "必須加入工會才能註冊");
        // A locked code road is refused before any costly work.
        if (s->smsCodes().isLocked(userNo, request.peer)) return Answer::error(kRefused, kLockedText);
        const auto password = newPassword(*s, request, "password");
        if (!password) return Answer::error(kRefused, *password.refused);
        const Account* account = s->accounts().find(userNo);
        if (!account) return Answer::error(kRefused, "無此工號");
        if (s->accounts().isRegistered(userNo)) return Answer::error(kRefused, "該用戶已註冊！");
        auto taken = s->takeCode(userNo, request.peer, {account->mobile}, request.param("smsCode"));
        if (!taken)
            return Answer::error(kRefused, s->smsCodes().isLocked(userNo, request.peer) ? kLockedText : "驗證碼輸入有誤！");
        switch (s->accounts().enrol(userNo, jsonText(password.record, "password"))) {
        case AccountBook::Change::Made: break;
        case AccountBook::Change::NotAllowed: return Answer::error(kRefused, "該用戶已註冊！");
        case AccountBook::Change::NotKept: return notKept(*s, std::move(taken));
        }
        // The code proved the phone: the automatic login that follows needs no second one.
        s->smsCodes().grantLogin(userNo, request.peer);
        HV_LOG("sandbox: account created for " + userNo);
        return Answer::json(Json{{"success", true}});
    });

    s->handle("vlhb/nau/updateUserPasswor.action", Sandbox::Writes, [s](const Request& request) {
        static const Regex code("^\\d{4}$");
        std::string userNo = request.param("userNo");
        if (!code.matches(request.param("smsCode"))) return Answer::error(kRefused, "驗證碼填寫有誤！");
        if (s->smsCodes().isLocked(userNo, request.peer)) return Answer::error(kRefused, kLockedText);
        const auto password = newPassword(*s, request, "passwd");
        if (!password) return Answer::error(kRefused, *password.refused);
        const Account* account = s->accounts().find(userNo);
        if (!account || !s->accounts().isRegistered(userNo)) return Answer::error(kRefused, "無此用戶");
        // Only the code sent to the account's phone resets its password.
        auto taken = s->takeCode(userNo, request.peer, {account->mobile}, request.param("smsCode"));
        if (!taken)
            return Answer::error(kRefused, s->smsCodes().isLocked(userNo, request.peer) ? kLockedText : "驗證碼填寫有誤！");
        // Whoever held a session of the account (a lost phone, an intruder) logs in anew.
        switch (s->setPassword(userNo, jsonText(password.record, "passwd"))) {
        case AccountBook::Change::Made: break;
        case AccountBook::Change::NotAllowed: return Answer::error(kRefused, "無此用戶");
        case AccountBook::Change::NotKept: return notKept(*s, std::move(taken));
        }
        // The owner's code lifts what wrong passwords held against the account.
        s->loginFailures().clearAccount(userNo);
        // As after a registration, the code proved the phone: the login that follows
        // from here needs no second one (nor waits a minute to be sent it).
        s->smsCodes().grantLogin(userNo, request.peer);
        HV_LOG("sandbox: password changed for " + userNo);
        return Answer::json(Json{{"success", true}});
    });

    // The asker's contact card, composed from the account's own record only.
    s->handleRead("vlhb/au/queryUserVcardInfo.action", std::nullopt, [](const Sandbox& server, const Request& request) {
        if (!server.accounts().find(request.userNo)) return Answer::error(550, "登錄已過期，請重新登錄！");
        return Answer::json(Json{{"message", contactCard(server.accounts().userOf(request.userNo))}});
    });

    // A logged-in change: the token's own account, and only with its current password.
    s->handle("vlhb/au/changeUserPass.action", Sandbox::Writes, [s](const Request& request) {
        if (!s->accounts().find(request.userNo)) return Answer::error(550, "登錄已過期，請重新登錄！");
        const auto token = request.headers.find("token");
        const std::string session = token == request.headers.end() ? std::string() : token->second;
        // The old password is guessed no faster here than at the login: a session that
        // keeps failing waits before its next try is even checked. Each session answers
        // for its own failures only (a session is had only with the password), so that a
        // stolen one cannot keep the owner's from changing the password and ending it.
        LoginFailures& failures = s->passwordChangeFailures();
        const auto now = hv::Clock::current()->now();
        if (failures.wait({}, session, now) > LoginFailures::Clock::duration::zero())
            return Answer::error(kRefused, kTooManyPasswordTriesText);
        auto old = s->decryptBase64(request.param("oldPassword"));
        if (!old || !s->accounts().checkPassword(request.userNo, *old)) {
            failures.fail({}, session, now);
            return Answer::error(kRefused, "原密碼錯誤！");
        }
        failures.succeed({}, session);
        const auto password = newPassword(*s, request, "passwd");
        if (!password) return Answer::error(kRefused, *password.refused);
        // Each change goes to the disk: her account's changes are paced.
        if (!s->sessionActs().take(request.userNo)) return Answer::refusal(kActsTooOftenText);
        // As after a reset, every other session of the account logs in anew; the phone
        // that changed it stays logged in.
        if (s->setPassword(request.userNo, jsonText(password.record, "passwd"), session) != AccountBook::Change::Made)
            return Answer::refusal(kNotKeptText);
        HV_LOG("sandbox: password changed for " + request.userNo);
        return Answer::json(Json{{"success", true}});
    });

    // A logged-in number change, proved by the code the SMS-verification service sent to
    // the number on file; a malformed number or another account's is refused.
    s->handle("vlhb/au/changeTelphone.action", Sandbox::Writes, [s](const Request& request) {
        const Account* account = s->accounts().find(request.userNo);
        if (!account) return Answer::error(550, "登錄已過期，請重新登錄！");
        const auto built = StoredRecordBuilder::build(request.json(), mobileColumns());
        if (!built) return Answer::error(kRefused, *built.refused);
        const std::string number = jsonText(built.record, "telphoneNo");
        // The code is taken only once the number is free, in the same step as the change:
        // a change refused for the number leaves it for the next try.
        const std::string mobile = account->mobile, code = request.param("smsCode");
        std::optional<Sandbox::TakenCode> taken;
        switch (s->accounts().setMobile(request.userNo, number, [&] {
            taken = s->takeCode(request.userNo, request.peer, {mobile}, code, Sandbox::ServiceRoute::AnyNumber);
            return taken.has_value();
        })) {
        case AccountBook::MobileChange::Changed: break;
        case AccountBook::MobileChange::UnknownAccount: return Answer::error(550, "登錄已過期，請重新登錄！");
        case AccountBook::MobileChange::HeldByAnother: return Answer::error(kRefused, "該手機號已被使用！");
        case AccountBook::MobileChange::NotProven: return Answer::error(kRefused, "驗證碼填寫有誤！");
        case AccountBook::MobileChange::NotKept: return notKept(*s, std::move(taken));
        }
        return Answer::json(Json{{"loginUserInfo", s->accounts().userOf(request.userNo)},
                                 {"ownToTestDept", s->accounts().find(request.userNo)->ownToTestDept}});
    });
}

}  // namespace hv::sandbox
