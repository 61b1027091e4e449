/*
 * Shows the service agreement and carries out the answer given by its two buttons. submitRegister
 * branches on isJoinOnly: a logged-in employee's acceptance is one request and a call to the
 * delegate, while a registration's acceptance starts a chain in which a failed step stops the
 * rest: create the account, log in with the same credentials, adopt the answer, return to a tab
 * page. The opener has to fill the public fields before a button is tapped, since they are read
 * then.
 */
#include "account/AgreementViewController.h"

#include "account/LoginAnswer.h"
#include "core/AppDelegate.h"
#include "account/LoginClientParams.h"
#include "core/MixUtil.h"
#include "core/NetworkCheck.h"
#include "account/AgreementViewControllerDelegate.h"
#include "core/ServerRequest.h"
#include "platform/core/Guarded.h"
#include "platform/core/RunLoop.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/net/HttpError.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/WebView.h"

namespace {

// The tab pages a registration started from; the automatic login returns to them.
constexpr const char* kTabPages[] = {"ServiceWelcomeViewController", "WelcomeTableViewController",
                                     "MineWelcomeTableViewController"};
constexpr double kReturnDelay = 2.0;
constexpr const char* kJoinBusy = "提交中，請稍候。。。";

}  // namespace

AgreementViewController::AgreementViewController() {
    setTitle("服務協議");
    setHidesBottomBarWhenPushed(true);
}

void AgreementViewController::viewDidLoad() {
    auto size = hv::Screen::mainSize();
    protocalWebView = std::make_shared<hv::WebView>(hv::Rect(0, 0, size.width, size.height - 100));
    view()->addSubview(protocalWebView);

    auto makeButton = [&](const char* title, int tag, double x) {
        auto button = hv::Button::buttonWithType(hv::Button::Type::System);
        button->setTitle(std::string(title));
        button->setTag(tag);
        button->setFrame(hv::Rect(x, size.height - 100 - 64 + 20, size.width / 2 - 30, 40));
        button->setCornerRadius(10);
        button->addTarget(hv::ControlEvent::TouchUpInside, hv::guarded(this, [this](hv::Control& sender) {
            submitRegister(sender.tag());
        }));
        view()->addSubview(button);
        return button;
    };
    // At a width of 320 the buttons are 130 wide: refusing takes 20 to 150 and accepting 170 to
    // 300.
    refuseBtn_ = makeButton("不同意", 0, 20);
    acceptBtn_ = makeButton("同意", 1, size.width / 2 + 10);
}

void AgreementViewController::viewWillAppear(bool) {
    // The web view exists only after viewDidLoad. The page is built in, so loading it again at
    // each appearance needs no request.
    if (protocalWebView) protocalWebView->loadHTMLString(agreementHtml());
}

std::string AgreementViewController::agreementHtml() {
    // The raw string ends at the first closing parenthesis followed by a double quote, so the page
    // text must not contain that pair.
    return R"(<html><head><meta charset="utf-8"><title>是否加入工會</title>
<style>p { margin: 0; padding: 0; text-indent: 2em; line-height: 25px; }</style></head>
<body><div style="padding-top: 20px; padding-bottom: 10px;">
<h3 style="text-align: center;">園區通服務協議</h3>
<p><b>一、定義</b></p>
<p>園區通是一款免費軟件，可以自由傳播。園區通的用戶為園區全體員工。園區通由園區工會主導，會同園區資訊部門共同開發。</p>
<p><b>二、服務</b></p>
<p>用戶可通過園區公告欄、下載頁面或掃描二維碼免費獲得園區通。用戶須註冊成為園區通用戶，未註冊用戶的使用將受到限制。園區通的技術支持與升級由開發人員負責。</p>
<p><b>三、適用法律</b></p>
<p>本協議適用中華人民共和國法律。</p>
<p><b>四、特別說明</b></p>
<p>園區通的權利歸園區工會所有，知識產權歸園區資訊部門所有。園區通是工會為會員提供的福利，只有工會會員才有權使用。</p>
<p>本協議最後修訂日期：2015-05-29。</p>
</div></body></html>)";
}

// ---- accepting or refusing ----------------------------------------------------------------

void AgreementViewController::submitRegister(int senderTag) {
    if (!NetworkCheck::isReachable()) return;
    bool accept = senderTag != 0;

    if (isJoinOnly && !accept) {
        if (auto* nav = navigationController()) nav->popViewControllerAnimated(true);
        return;
    }
    if (isJoinOnly) {
        // The request names no employee and relies on the session, hence loginOnExpiry, which the
        // registration below does without.
        ServerRequest::post("au/joinUnion.action")
            .busy(kJoinBusy)
            .loginOnExpiry()
            .send(this, [this](const hv::Json&) {
                MixUtil::showSuccess("恭喜，您已成為工會會員！");
                // The screen does not close itself here; that is left to the delegate, and nothing
                // more happens when the delegate is gone.
                if (auto d = delegate.lock()) d->dismissAgreementViewController();
            });
        return;
    }
    if (!accept) {
        // The alert can still be answered after this screen has gone, so the step back is guarded;
        // the message shows either way.
        auto alert = std::make_shared<hv::AlertView>(
            "拒絕加入工會", "如果不加入工會則無法繼續註冊,確定嗎", "不確定", std::vector<std::string>{"確定"},
            [leave = hv::guarded(this, [this] {
                 if (auto* nav = navigationController()) nav->popViewControllerAnimated(true);
             })](hv::AlertView& a, int index) {
                if (index == a.cancelButtonIndex()) return;
                MixUtil::showError("註冊失敗");
                leave();
            });
        alert->show();
        return;
    }
    // The parameters carry the encrypted password and the code: they are never written
    // to the log.
    ServerRequest::post("nau/insertUserInfo.action")
        .params(hv::Json{{"userNo", userNo},
                         {"userName", userName},
                         {"telphoneNo", telphoneNo},
                         {"password", password},
                         {"union", true},
                         {"smsCode", smsCode}})
        .busy(kJoinBusy)
        .send(this, [this](const hv::Json&) { loginSubmit(); });
}

// ---- automatic login ------------------------------------------------------------------------

hv::Json AgreementViewController::loginParams() const { return LoginClientParams::make(userNo, password); }

void AgreementViewController::loginSubmit() {
    ServerRequest::post("login/doLogin.action")
        .params(loginParams())
        .busy("自動登陸中。。。")
        .send(this, &AgreementViewController::loginAnswered);
}

void AgreementViewController::loginAnswered(const hv::Json& answer) {
    // A rejected answer ends the chain: no return is scheduled and the phone is not reported,
    // though the account exists by now.
    if (!LoginAnswer::adopt(answer)) return;
    auto& app = AppDelegate::shared();

    // The return waits two seconds, so the device report below is started first. The guard covers
    // a user who leaves the screen within that time.
    hv::RunLoop::main().schedule(hv::Seconds(kReturnDelay), hv::guarded(this, [this] {
        popBackToTabPage();
    }));
    // The phone is tied to the new account as at every start: with the session just
    // begun, since the server ties a device only to the session's own employee.
    if (app.deviceToken && !app.deviceToken->empty() && app.userNo)
        app.reportDeviceToken(*app.userNo, *app.deviceToken);
}

void AgreementViewController::popBackToTabPage() {
    auto* nav = navigationController();
    if (!nav) return;
    auto stack = nav->viewControllers();
    // The search runs from the start of the list and stops at the first match: with
    // MineWelcomeTableViewController, login, registration and this screen on the stack, it returns
    // to the first. Names are compared exactly, so a page not listed in kTabPages is passed over,
    // and without a match this screen stays.
    for (auto& vc : stack) {
        std::string name = vc->debugName();
        for (const char* page : kTabPages)
            if (name == page) {
                nav->popToViewController(vc.get(), true);
                return;
            }
    }
}
