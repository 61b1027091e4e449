/*
 * Configures the generic paged record list for courseware, so that screens supply little more than
 * an action name. Both make overloads turn the settings into paging options, build the list, then
 * attach the row drawing, row height and tap handling in describeRows; they differ in whether the
 * table is the screen's own or handed in.
 */
#include "learning/catalogue/CoursewareList.h"

#include "core/ServerRequest.h"
#include "platform/core/Guarded.h"
#include "learning/LearningBoard.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewController.h"

namespace {

ListModel::Options listOptions(const CoursewareList::Settings& settings) {
    ListModel::Options o{.path = settings.operation, .rowsKey = "coursewareList"};
    o.paging.get = settings.get;
    o.paging.sizeKey = "limit";
    o.paging.total = PagedList::Total::AnswerTotal;
    o.paging.titlePage = PagedList::TitlePage::NextToLoad;
    o.paging.endAfterAnswer = true;
    o.paging.noNetworkMessage = settings.noNetworkMessage;
    o.paging.trailingParams = settings.trailingParams;
    return o;
}

void describeRows(CoursewareList::List& list, hv::ViewController& screen, std::function<CoursewareCell::Line()> line) {
    // Sends the pages on the learning road. A screen that assigns its own adjustRequest replaces
    // this one and has to call learning() itself.
    list.paging().adjustRequest = [](ServerRequest& request) { request.learning(); };
    list.cell = [line](hv::TableView& table, const CoursewareModel& courseware) {
        auto cell = CoursewareCell::coursewareCellWithTableView(table);
        // The function is called at each draw, so rows follow a change of order without a new
        // list; an empty one means the view count.
        cell->setCourseWareModel(courseware, line ? line() : CoursewareCell::Line::Clicks);
        return cell;
    };
    list.height = [](const CoursewareModel&) { return CoursewareCell::kHeight; };
    // A tap comes from the list itself, which lives as long as its screen.
    list.onSelect(hv::guarded(&screen, [&screen, &list](const CoursewareModel& courseware) {
        if (auto table = list.table())
            for (const auto& path : table->indexPathsForSelectedRows()) table->deselectRowAtIndexPath(path, true);
        LearningBoard::openCoursewareDetail(screen, courseware.coursewareNo);
    }));
}

}  // namespace

std::shared_ptr<CoursewareList::List> CoursewareList::make(hv::TableViewController& screen, Settings settings) {
    auto list = List::paged(screen, listOptions(settings));
    // line is moved out only after listOptions has read the settings by const reference.
    describeRows(*list, screen, std::move(settings.line));
    return list;
}

std::shared_ptr<CoursewareList::List> CoursewareList::make(hv::ViewController& screen,
                                                           std::shared_ptr<hv::TableView> table, Settings settings) {
    // The host gets a weak reference to the screen, so the screen must already be owned by a
    // shared_ptr when this is called.
    auto list = List::paged(ListModel::Host{std::move(table), screen.weak_from_this(), {}, {}}, listOptions(settings));
    describeRows(*list, screen, std::move(settings.line));
    return list;
}
