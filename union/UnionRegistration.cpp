#include "union/UnionRegistration.h"

#include "platform/ui/Storyboard.h"
#include "union/clubs/UnionMembersTableViewController.h"

void registerUnion() {
    // The user information page opens the member list by this name, with the group.
    hv::Storyboard::registerController(
        UnionMembersTableViewController::kStoryboard, UnionMembersTableViewController::kIdentifier,
        hv::Storyboard::ValuesFactory([](const hv::Json& values) -> std::shared_ptr<hv::ViewController> {
            auto list = std::make_shared<UnionMembersTableViewController>();
            if (values.is_object()) {
                list->setGroupNo(hv::jsonText(values, "groupNo"));
                list->setGroupNam(hv::jsonText(values, "groupNam"));
            }
            return list;
        }));
}
