/*
 * Decides what happens when a questionnaire is chosen from either list. A paper that may be opened
 * goes to its description page with its image and answered flag; an unanswered one that needs a
 * login opens the login gate instead.
 */
#include "votes/questionnaire/QuestionnaireListViewController.h"

#include "core/AppDelegate.h"
#include "core/Navigator.h"
#include "votes/questionnaire/QuestionnaireDescriptionViewController.h"

QuestionnaireListViewController::QuestionnaireListViewController() { setTitle("問卷調查"); }

void QuestionnaireListViewController::votePaperChosen(VotePaperListView& list, const PaperHeader& paper,
                                                      hv::ImagePtr image) {
    // The answered flag comes from the list that was tapped, not from the paper itself.
    const bool answered = list.done();
    // An anonymous paper needs no login; a real-name one (or any other mark) does
    // before it can be answered.
    if (!answered && paper.isRealName != "N" && !AppDelegate::shared().isLogined()) {
        // The method ends here without keeping the paper, so it has to be chosen again after the
        // login.
        loginGate_.renew();
        loginGate_.open(*this, kLoginEntry);
        return;
    }
    Navigator::push<QuestionnaireDescriptionViewController>(*this, kStoryboard,
                                                            QuestionnaireDescriptionViewController::kIdentifier,
                                                            [&](QuestionnaireDescriptionViewController& page) {
                                                                page.setOnePaperHeader(paper);
                                                                page.setImage(image);
                                                                page.setHasAnswer(answered);
                                                            });
}

// Acts only when the gate was opened under this page's own entry mark.
void QuestionnaireListViewController::backAndSkip(LoginViewController& login) {
    if (loginGate_.entry() == kLoginEntry) LoginGate::leave(login);
}
