/*
 * Asks the server for the type attributes of the class set, shows them as rows and passes a tapped
 * one to the block of the surrounding container. Setting the class only stores it; a query has to
 * follow.
 */
#include "learning/catalogue/AttributeItemsViewController.h"

#include "core/NetworkCheck.h"
#include "core/ServerRequest.h"

void AttributeItemsViewController::viewDidLoad() {
    list_ = RecordList<CourseTypeAttrItemModel>::handed(*this, {});
    list_->text = [](const CourseTypeAttrItemModel& item) { return item.attrItemName; };
    list_->onSelect(this, &AttributeItemsViewController::itemTapped);
    queryCourseAttrItem();
}

void AttributeItemsViewController::queryCourseAttrItem() {
    // Before a class is chosen there is nothing to ask.
    if (classNo_.empty() || !isViewLoaded()) return;
    // The answer goes straight into list_, which exists only after viewDidLoad.
    ServerRequest::get(kOperation)
        .learning()
        .query("classNo", classNo_)
        .needsNetwork()
        .loginOnExpiry()
        .send(this, &AttributeItemsViewController::itemsArrived);
}

void AttributeItemsViewController::itemsArrived(const hv::Json& answer) { list_->show(answer); }

void AttributeItemsViewController::itemTapped(const CourseTypeAttrItemModel& item) {
    if (!classifySelectedBlock) return;
    // Stored before the block runs, so the block can already read chosenName().
    chosenName_ = item.attrItemName;
    // An item without a number passes an empty text; number 12 passes "12".
    classifySelectedBlock(item.typeAttrValList, item.itemNo ? std::to_string(*item.itemNo) : std::string(),
                          item.classNo);
}
