/*
 * Hands out questionnaire rows: a waiting cell of the right type is reused, otherwise a new one is
 * made.
 */
#include "votes/questionnaire/QuestionnaireCell.h"

#include "platform/ui/TableView.h"

std::shared_ptr<QuestionnaireCell> QuestionnaireCell::questionnaireCellWithTableView(hv::TableView& table) {
    auto cell = std::dynamic_pointer_cast<QuestionnaireCell>(table.dequeueReusableCellWithIdentifier(kIdentifier));
    return cell ? cell : std::make_shared<QuestionnaireCell>();
}
