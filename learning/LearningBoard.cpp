/*
 * Opens a courseware's detail page by pushing its registered screen with the courseware's number
 * as a value.
 */
#include "learning/LearningBoard.h"

#include "core/Navigator.h"
#include "platform/foundation/Json.h"

void LearningBoard::openCoursewareDetail(hv::ViewController& from, const std::string& coursewareNo) {
    Navigator::push(from, kStoryboard, kDetail, hv::Json{{"coursewareNo", coursewareNo}});
}
