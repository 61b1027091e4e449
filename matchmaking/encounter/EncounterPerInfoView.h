#pragma once
#include <memory>
#include <string>

#include "platform/foundation/Json.h"
#include "platform/ui/View.h"

struct DatingMember;
struct User;
class EncounterPerInfoView;
namespace hv {
class Button;
struct HttpError;
class Image;
class ImageView;
class Label;
class ViewController;
}  // namespace hv

class EncounterPerInfoViewDelegate {
public:
    virtual ~EncounterPerInfoViewDelegate() = default;
    // The card was tapped: open the member's page.
    virtual void pushToDetail(const std::string& empNo, const std::shared_ptr<DatingMember>& member) = 0;
    // The screen the card's failures are reported on.
    virtual hv::ViewController* cardHost() = 0;
};

// A member's card: the photo, number and name, the chips (sex, age, height, star
// sign) and the like count. In like mode a heart on the photo likes the member; in
// hand-holding mode a row of buttons shows the relation (states 1 to 8) and asks,
// answers or ends a hand-holding request. A tap on the card opens the member's page.
class EncounterPerInfoView : public hv::View {
public:
    static constexpr const char* kProfileMessage = "請先到緣來GO我的頁面維護個人信息。";

    explicit EncounterPerInfoView(hv::Rect frame);
    const char* kind() const override { return "EncounterPerInfoView"; }
    // A tap on the card: the host opens the member's page.
    void pushToDetailController();

    // The relation state a looked-up member gives, from its requests; `current` stays
    // where the requests say nothing.
    static int derivedState(const DatingMember& member, const User& viewer, int current);

    void setDatingMember(std::shared_ptr<DatingMember> member);
    const std::shared_ptr<DatingMember>& datingMember() const { return datingMember_; }
    void setTogether(bool together);
    bool together() const { return together_; }
    void setBtnStateType(int state);
    int btnStateType() const { return btnStateType_; }
    void setDelegate(std::weak_ptr<EncounterPerInfoViewDelegate> d) { delegate_ = std::move(d); }

    void likeBtnClick();
    void togetherBtnClick();
    void refuseBtnClick();

    // Layouts: without the control row (compact) and with it.
    void changeFrame();
    void becomePreFrame();

    std::shared_ptr<hv::ImageView> imgView, zanImageView;
    std::shared_ptr<hv::Button> likeBtn, togetherBtn, refuseBtn;
    std::shared_ptr<hv::Label> nameLabel, zanNumlabel, sexLabel, ageLabel, heightLabel, coLabel;
    std::shared_ptr<hv::View> baseInfoView, view1, view2;
    // The photo as loaded, drawn again after a layout change.
    std::shared_ptr<const hv::Image> keptPhoto;

private:
    void layoutBelowPhoto(double photoHeight);
    void showPhoto(std::shared_ptr<const hv::Image> image, bool fill);
    void insertMatchRec();
    void updateMatchApplyState(const std::string& state);
    void partCompany();
    void liked(const hv::Json& answer);
    void asked(const hv::Json& answer);
    void askFailed(const hv::HttpError& error);
    void answerFailed(const hv::HttpError& error);
    void partFailed(const hv::HttpError& error);

    std::shared_ptr<DatingMember> datingMember_;
    std::weak_ptr<EncounterPerInfoViewDelegate> delegate_;
    bool together_ = false;
    int btnStateType_ = 0;
    std::string answeredState_;
};
