/*
 * Makes the vote and questionnaire screens available by name, all under one storyboard. Most
 * factories build a bare screen, and whoever opens it fills in its fields, as the vote description
 * does for the results and voting screens. The scroll questionnaire differs: its factory reads its
 * opening values from JSON, so it can be opened by name with no further set-up. Call this before
 * any of these names is looked up.
 */
#include "votes/VotesRegistration.h"

#include "platform/ui/Storyboard.h"
#include "votes/article/VoteArticleViewController.h"
#include "votes/description/VoteDescriptionViewController.h"
#include "votes/lists/VotesListViewController.h"
#include "votes/questionnaire/QuestionListTableViewController.h"
#include "votes/questionnaire/QuestionnaireDescriptionViewController.h"
#include "votes/questionnaire/QuestionnaireListViewController.h"
#include "votes/questionnaire/QuestionnaireScrollViewController.h"
#include "votes/results/QuestionResultsViewController.h"
#include "votes/results/VoteResultsViewController.h"
#include "votes/voting/VoteItemsViewController.h"

void registerVotes() {
    using hv::Storyboard;
    // The list screen's storyboard name serves all the entries below; a screen that is pushed with
    // its own kStoryboard must hold the same text there, or it will not be found.
    const char* service = VotesListViewController::kStoryboard;
    // The factory makes a new object for each call, so no state carries over from an earlier
    // visit.
    Storyboard::registerController(service, VotesListViewController::kIdentifier,
                                   [] { return std::make_shared<VotesListViewController>(); });
    Storyboard::registerController(service, VoteDescriptionViewController::kIdentifier,
                                   [] { return std::make_shared<VoteDescriptionViewController>(); });
    Storyboard::registerController(service, VoteItemsViewController::kIdentifier,
                                   [] { return std::make_shared<VoteItemsViewController>(); });
    Storyboard::registerController(service, VoteResultsViewController::kIdentifier,
                                   [] { return std::make_shared<VoteResultsViewController>(); });
    // The article starts with an empty link, which it refuses to fetch; setAnsLink must be called
    // before the page appears.
    Storyboard::registerController(service, VoteArticleViewController::kIdentifier,
                                   [] { return std::make_shared<VoteArticleViewController>(); });
    Storyboard::registerController(service, QuestionnaireListViewController::kIdentifier,
                                   [] { return std::make_shared<QuestionnaireListViewController>(); });
    Storyboard::registerController(service, QuestionnaireDescriptionViewController::kIdentifier,
                                   [] { return std::make_shared<QuestionnaireDescriptionViewController>(); });
    Storyboard::registerController(service, QuestionListTableViewController::kIdentifier,
                                   [] { return std::make_shared<QuestionListTableViewController>(); });
    // Opened by name with the description page's values (paperNo, paperIsRealName, hasAnswer, ...).
    Storyboard::registerController(
        service, QuestionnaireScrollViewController::kIdentifier,
        Storyboard::ValuesFactory([](const hv::Json& values) -> std::shared_ptr<hv::ViewController> {
            auto screen = std::make_shared<QuestionnaireScrollViewController>();
            // The cast to the base makes this assign just the opening's part of the screen and
            // leaves the rest as constructed.
            static_cast<QuestionnaireOpening&>(*screen) = hv::recordFromJson<QuestionnaireOpening>(values);
            return screen;
        }));
    Storyboard::registerController(service, QuestionResultsViewController::kIdentifier,
                                   [] { return std::make_shared<QuestionResultsViewController>(); });
}
