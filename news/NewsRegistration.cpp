#include "news/NewsRegistration.h"

#include "core/records/HtmlDoc.h"
#include "news/columns/AnnounceViewController.h"
#include "news/comments/CommentsViewController.h"
#include "news/contributions/ContributionsRegistration.h"
#include "news/detail/AnnounceDetailViewController.h"
#include "news/messages/MessagesRegistration.h"
#include "news/search/AnnounceSearchViewController.h"
#include "platform/ui/Storyboard.h"

void registerNews() {
    using hv::Storyboard;
    // The detail screen takes the document it shows ("htmDoc") and whether the first
    // comments answer enlarges the page ("isFirst") at its creation.
    Storyboard::registerController(
        AnnounceDetailViewController::kStoryboard, AnnounceDetailViewController::kIdentifier,
        Storyboard::ValuesFactory([](const hv::Json& values) -> std::shared_ptr<hv::ViewController> {
            auto vc = std::make_shared<AnnounceDetailViewController>();
            if (const hv::Json* doc = hv::jsonFind(values, "htmDoc"); doc && doc->is_object())
                vc->setHtmDoc(hv::recordFromJson<HtmlDoc>(*doc));
            if (const hv::Json* first = hv::jsonFind(values, "isFirst"); first && first->is_boolean())
                vc->setIsFirst(first->get<bool>());
            return vc;
        }));
    Storyboard::registerController(CommentsViewController::kStoryboard, CommentsViewController::kIdentifier,
                                   [] { return std::make_shared<CommentsViewController>(); });
    // The tab's root (the frame puts it in the tab's navigation stack) and its search.
    Storyboard::registerController(AnnounceViewController::kStoryboard, AnnounceViewController::kIdentifier,
                                   [] { return std::make_shared<AnnounceViewController>(); });
    Storyboard::registerController(AnnounceSearchViewController::kStoryboard, AnnounceSearchViewController::kIdentifier,
                                   [] { return std::make_shared<AnnounceSearchViewController>(); });
    registerContributions();
    registerMessages();
}
