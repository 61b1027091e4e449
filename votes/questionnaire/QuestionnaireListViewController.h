#pragma once
#include "account/LoginGate.h"
#include "account/LoginViewController.h"
#include "votes/lists/VotesListViewController.h"

// The questionnaire entry: 未答問卷 and 已答問卷 side by side, as the votes entry
// shows its papers, but open to anyone: without a login the lists go by the device's
// terminal number. A real-name paper not answered yet sends a logged-out person
// through the login first; back from it, the lists load again under the login.
class QuestionnaireListViewController : public VotesListViewController, public LoginViewControllerDelegate {
public:
    static constexpr const char* kIdentifier = "questionnaireLVC";
    static constexpr const char* kLoginEntry = "QL";

    QuestionnaireListViewController();
    void votePaperChosen(VotePaperListView& list, const PaperHeader& paper, hv::ImagePtr image) override;
    void backAndSkip(LoginViewController& login) override;
    const LoginGate& loginGate() const { return loginGate_; }

protected:
    Pages pages() const override {
        return {"未答問卷", "已答問卷", VotePaperListView::Kind::Unanswered, VotePaperListView::Kind::Answered};
    }

private:
    LoginGate loginGate_;
};
