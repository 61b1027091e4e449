/*
 * Takes a new mobile number, checks it and files it as a change application on one of two routes.
 * The opener's fields must be set before viewDidLoad, which lays the screen out by isEdit and asks
 * the server for the employee's record. When editing of the number ends, isTelNo leaves its
 * verdict in isTrue_, and nextBtnClick files nothing without it. With isEdit off, the application
 * goes out under the stored user together with smsCode. With isEdit on, it needs photos, carries
 * what the employee query gave, and takes two requests: a save, then a status update.
 */
#include "profile/mobile/ChangeMobileDetailViewController.h"

#include <algorithm>

#include "core/ErrorMessage.h"
#include "core/MixUtil.h"
#include "core/ServerRequest.h"
#include "core/records/User.h"
#include "platform/core/Guarded.h"
#include "platform/foundation/Format.h"
#include "platform/foundation/Text.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "profile/mobile/MobileApplication.h"
#include "profile/mobile/MobileCell.h"
#include "ui/fields/FormTextField.h"

void ChangeMobileDetailViewController::viewDidLoad() {
    hv::ViewController::viewDidLoad();
    setTitle("更換手機號");
    const double width = hv::Screen::mainSize().width;
    auto root = view();
    root->setBackgroundColor(hv::Color::white());

    curTelNoLabel = std::make_shared<hv::Label>();
    curTelNoLabel->setFrame(hv::Rect(15, 10, width - 30, 30));
    curTelNoLabel->setText(hv::format("當前手機號:%@", curTelNo));

    // shared_from_this needs an owner that is already a shared_ptr, so this belongs here and not
    // in a constructor. The cells, the table and the photo panel all call back to this object.
    auto self = std::static_pointer_cast<ChangeMobileDetailViewController>(shared_from_this());
    countryCell = MobileCell::mobileCell(MobileCell::kCountryTag, "國家和地區:", self);
    numberCell = MobileCell::mobileCell(MobileCell::kNumberTag, "新手機號:", self);
    // The height is two rows of 44, so the table ends at 45 + 88 = 133, the figure the button
    // position below starts from.
    tableView = std::make_shared<hv::TableView>(hv::Rect(0, 45, width, 88));
    tableView->setScrollEnabled(false);
    tableView->setScrollsToTop(false);
    tableView->setDataSource(std::static_pointer_cast<hv::TableViewDataSource>(self));
    tableView->setDelegate(std::static_pointer_cast<hv::TableViewDelegate>(self));

    nextBtn = hv::Button::buttonWithType(hv::Button::Type::System);
    nextBtn->setTitle(std::string("下一步"));
    nextBtn->setAccessibilityIdentifier("nextBtn");
    MixUtil::setButtonType(*nextBtn);
    nextBtn->addTarget(hv::ControlEvent::TouchUpInside, hv::guarded(this, [this](hv::Control&) { nextBtnClick(); }));

    root->addSubview(curTelNoLabel);
    root->addSubview(tableView);
    double nextTop = 133 + 40;
    // The photo panel exists only on this route; elsewhere photoBigView stays null and has to be
    // tested. isEdit must not change after this point, because nextBtnClick uses the panel
    // whenever isEdit is set.
    if (isEdit) {
        photoBigView = std::make_shared<AttachmentPanel>(hv::Rect(0, 143, width, 110));
        root->addSubview(photoBigView);
        photoBigView->setMaxPhotoNum(4);
        photoBigView->setMinPhotoNum(2);
        photoBigView->setName("附件上傳");
        photoBigView->setPhotoItem({});
        photoBigView->setNotice("注:請上傳身份證和廠牌照片");
        photoBigView->setPhotoViewType(4);
        // The panel starts closed to editing; isTelNo opens it once a number has passed.
        photoBigView->setIsEdit(false);
        photoBigView->setDelegate(self);
        photoBigView->scrollV->view = root;
        photoBigView->uploadPicRequestRUL = upLoadRequestUrl;
        photoBigView->queryAffixRequestRul = queryAffixRequestUrl;
        photoBigView->delectRequestUrl = delectRequestUrl;
        // The button moves below the panel by the height the panel reports: a height of 110 would
        // give 143 + 110 + 20 = 273, against 173 without a panel.
        nextTop = 143 + photoBigView->photoBigViewHeight() + 20;
    }
    nextBtn->setFrame(hv::Rect(20, nextTop, width - 40, 40));
    root->addSubview(nextBtn);
    tableView->reloadData();
    queryPersonalInfoByEmpNo();
}

void ChangeMobileDetailViewController::viewWillAppear(bool animated) {
    hv::ViewController::viewWillAppear(animated);
    if (photoBigView && photoBigView->scrollV) {
        const hv::Rect strip = photoBigView->scrollV->frame();
        // Each photo place takes 68 points, plus 14 once for the strip: a maximum of 4 gives 4 *
        // 68 + 14 = 286.
        photoBigView->scrollV->setContentSize(hv::Size{photoBigView->maxPhotoNum() * 68.0 + 14, strip.height()});
        photoBigView->scrollV->setShowsHorizontalScrollIndicator(false);
    }
}

hv::TableViewCellPtr ChangeMobileDetailViewController::cellForRowAtIndexPath(hv::TableView&, hv::IndexPath path) {
    return path.row == 0 ? std::static_pointer_cast<hv::TableViewCell>(countryCell)
                         : std::static_pointer_cast<hv::TableViewCell>(numberCell);
}

// ---- the new number -----------------------------------------------------------------------

bool ChangeMobileDetailViewController::textFieldShouldBeginEditing(hv::TextField& field) {
    // The country row uses the same kind of cell but is fixed, so its field refuses to start
    // editing.
    if (field.tag() != MobileCell::kNumberTag) return false;
    field.setTextAlignment(hv::TextAlignment::Left);
    return true;
}

void ChangeMobileDetailViewController::textFieldDidEndEditing(hv::TextField& field) {
    field.setTextAlignment(hv::TextAlignment::Right);
    if (field.tag() == MobileCell::kNumberTag) isTelNo(field);
}

bool ChangeMobileDetailViewController::textFieldShouldReturn(hv::TextField&) {
    // Ending the editing leads to textFieldDidEndEditing, and so to the check of the number.
    view()->endEditing(true);
    return true;
}

// Checks run from the form of the number to its comparison with the current one and then with
// mobileList; the first that fails sets the mark, shows its message and stops. The field passed in
// must be a FormTextField, since the cast is not checked at run time.
void ChangeMobileDetailViewController::isTelNo(hv::TextField& field) {
    auto& entry = static_cast<FormTextField&>(field);
    const std::string number = hv::Text::trim(field.text());
    // Cleared before any check, so each early return below leaves the number refused even if an
    // earlier one had passed.
    isTrue_ = false;
    if (!MobileApplication::isMobileNumber(number)) {
        entry.setRightImgName("wrong16");
        MixUtil::showError("請輸入正確的手機號");
        return;
    }
    if (number == curTelNo) {
        entry.setRightImgName("wrong16");
        MixUtil::showError("新手機號與原手機號相同");
        return;
    }
    if (std::find(mobileList.begin(), mobileList.end(), number) != mobileList.end()) {
        // A refused number never keeps the mark of an earlier accepted one.
        entry.setRightImgName("wrong16");
        MixUtil::showError("已申請過相同內容！");
        return;
    }
    entry.setRightImgName("check16");
    isTrue_ = true;
    if (photoBigView) photoBigView->setIsEdit(true);
}

// ---- filing ---------------------------------------------------------------------------------

void ChangeMobileDetailViewController::nextBtnClick() {
    // This has to come before isTrue_ is read: a number still being typed is checked only when its
    // editing ends.
    view()->endEditing(true);
    if (!isTrue_) {
        MixUtil::showError("請輸入正確的手機號");
        return;
    }
    // The tests run left to right, so the group number is looked into only when it is there. The
    // code below depends on this when it reads affixGroupNo without a further test.
    if (isEdit && (!photoBigView->affixGroupNo || photoBigView->affixGroupNo->empty() || photoBigView->photoItem.empty())) {
        MixUtil::showError("請上傳所需圖片");
        return;
    }
    // Trimmed as in isTelNo, so the number filed is the one that was checked.
    const std::string number = hv::Text::trim(numberCell->desc->text());
    hv::Json entry = MobileApplication::changeEntry(number, curTelNo);
    if (!isEdit) {
        const User user = User::stored().value_or(User{});
        // Next is turned off before the request starts, and the callback handed to saveAndSubmit
        // turns it on again.
        nextBtn->setEnabled(false);
        MobileApplication::saveAndSubmit(*this, MobileApplication::application(user.userNo, user.userName, "1", entry),
                                         smsCode, [this] { nextBtn->setEnabled(true); });
        return;
    }
    hv::Json apply = MobileApplication::application(myEmpNo.value_or(""), myEmpName.value_or(""), "V", entry);
    // Without an employee number these three keys are left out altogether, not sent with empty
    // text.
    if (!myEmpNo) {
        apply.erase("creater");
        apply.erase("createrName");
        apply.erase("empNo");
    }
    apply["affixGroupNo"] = *photoBigView->affixGroupNo;
    savePhoneWhenNoLogin(std::move(apply));
}

void ChangeMobileDetailViewController::queryPersonalInfoByEmpNo() {
    // With no empNo from the opener the body is an empty object, and the token goes along only if
    // one is stored.
    hv::Json body = empNo ? hv::Json{{"empNo", *empNo}} : hv::Json::object();
    ServerRequest::post(kQueryPath)
        .params(std::move(body))
        .withToken(!ServerRequest::storedToken().empty())
        .send(this,
              [this](const hv::Json& answer) {
                  // An answer without an emp object leaves all three optionals unset, and the
                  // filing then goes out without an employee.
                  const hv::Json* emp = hv::jsonFind(answer, "emp");
                  if (!emp || !emp->is_object()) return;
                  // A missing key gives nullopt, not empty text; savePhoneWhenNoLogin and
                  // nextBtnClick tell the two apart.
                  auto text = [emp](const char* key) -> std::optional<std::string> {
                      if (!hv::jsonFind(*emp, key)) return std::nullopt;
                      return hv::jsonText(*emp, key);
                  };
                  myEmpNo = text("empNo");
                  myEmpName = text("empName");
                  myDept = text("deptNo");
              })
        .orElse([this](const hv::HttpError& error) { ErrorMessage::showError(error, true, this); });
}

void ChangeMobileDetailViewController::savePhoneWhenNoLogin(hv::Json apply) {
    // The keys end at the first value the employee query did not give.
    hv::Json body{{"personApplyB", std::move(apply)}};
    if (myEmpNo) {
        body["empNo"] = *myEmpNo;
        if (myDept) body["deptNo"] = *myDept;
    }
    // One filing: next stays off while it is on its way and after it was taken.
    nextBtn->setEnabled(false);
    ServerRequest::post(kNoLoginSavePath)
        .params(std::move(body))
        .withToken(false)
        .busy(MobileApplication::kSaving)
        .send(this, &ChangeMobileDetailViewController::filedWithoutLogin)
        .orElse([this](const hv::HttpError& error) {
            nextBtn->setEnabled(true);
            ErrorMessage::showError(error, true, this);
        });
}

// Second step of the filing without a login: the save's answer gives the id of the application,
// and this request sets its status to V. The success message waits for this second answer.
void ChangeMobileDetailViewController::filedWithoutLogin(const hv::Json& answer) {
    const hv::Json* saved = hv::jsonFind(answer, "personApplyB");
    // saved is tested first because the lookup needs an object to look in; if either is missing,
    // the id is sent as a JSON null.
    const hv::Json hId = saved && hv::jsonFind(*saved, "personalInfoApplyHId") ? (*saved)["personalInfoApplyHId"]
                                                                                : hv::Json(nullptr);
    ServerRequest::post(kNoLoginStatePath)
        .params(hv::Json{{"personalInfoApplyHId", hId}, {"status", "V"}})
        .withToken(false)
        .send(this, [](const hv::Json&) { MixUtil::showSuccess("提交成功!請到一站式服務中心驗證附件的原件"); });
}

void ChangeMobileDetailViewController::pushToBigImgView(std::shared_ptr<PhotoBrowser> browser) {
    if (auto* nav = navigationController()) nav->pushViewController(std::move(browser), true);
}
