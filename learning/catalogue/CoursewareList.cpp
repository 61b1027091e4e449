#include "learning/catalogue/CoursewareList.h"

#include "core/ServerRequest.h"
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
    return o;
}

void describeRows(CoursewareList::List& list, std::weak_ptr<hv::ViewController> owner,
                  std::function<CoursewareCell::Line()> line) {
    list.paging().adjustRequest = [](ServerRequest& request) { request.learning(); };
    list.cell = [line](hv::TableView& table, const CoursewareModel& courseware) {
        auto cell = CoursewareCell::coursewareCellWithTableView(table);
        cell->setCourseWareModel(courseware, line ? line() : CoursewareCell::Line::Clicks);
        return cell;
    };
    list.height = [](const CoursewareModel&) { return CoursewareCell::kHeight; };
    list.onSelect([owner, weakList = std::weak_ptr<ListModel>(list.shared_from_this())](const CoursewareModel& courseware) {
        if (auto model = weakList.lock())
            if (auto table = model->table())
                for (const auto& path : table->indexPathsForSelectedRows()) table->deselectRowAtIndexPath(path, true);
        if (auto screen = owner.lock()) LearningBoard::openCoursewareDetail(*screen, courseware.coursewareNo);
    });
}

}  // namespace

std::shared_ptr<CoursewareList::List> CoursewareList::make(hv::TableViewController& screen, Settings settings) {
    auto list = List::paged(screen, listOptions(settings));
    describeRows(*list, screen.weak_from_this(), std::move(settings.line));
    return list;
}

std::shared_ptr<CoursewareList::List> CoursewareList::make(ListModel::Host host, Settings settings) {
    auto owner = host.owner;
    auto list = List::paged(std::move(host), listOptions(settings));
    describeRows(*list, std::move(owner), std::move(settings.line));
    return list;
}
