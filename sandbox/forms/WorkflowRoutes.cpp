#include "sandbox/forms/WorkflowRoutes.h"

#include <algorithm>
#include <map>
#include <mutex>

#include "sandbox/BookMutex.h"
#include "sandbox/CampusClock.h"
#include "sandbox/Sandbox.h"
#include "sandbox/SeedFiles.h"
#include "sandbox/forms/ApplicationBook.h"
#include "sandbox/forms/SignOffHistory.h"
#include "sandbox/profile/EmployeeBook.h"

namespace hv::sandbox {

namespace {

// The sign-off orders started in this run, by the application's head id (no two kinds
// share one), with the applicant who started it.
struct Order {
    std::string owner;
    Json tasks;
};

class SignOffService {
public:
    SignOffService(Json data, std::shared_ptr<ApplicationBook> book, std::shared_ptr<const EmployeeBook> employees,
                   std::shared_ptr<const CampusClock> clock)
        : data_(std::move(data)), book_(std::move(book)), employees_(std::move(employees)), clock_(std::move(clock)) {}

    // The process model of a code as `userNo` sees it: {"formName", "modeles"}, the
    // signers of a department's step ("signersOf": its role) those of his department.
    Json modelOf(const std::string& formNo, const std::string& userNo) const {
        const Json* models = jsonFind(data_, "models");
        const Json* own = models ? jsonFind(*models, formNo) : nullptr;
        if (!own && models) own = jsonFind(*models, "default");
        Json model = own && own->is_object() ? *own : Json{{"modeles", Json::array()}};
        const Json* departments = jsonFind(data_, "departments");
        const Json* department = departments ? jsonFind(*departments, employees_->text(userNo, "deptNo")) : nullptr;
        if (model.contains("modeles") && model["modeles"].is_array())
            for (auto& step : model["modeles"]) {
                const std::string role = jsonText(step, "signersOf");
                if (role.empty()) continue;
                const Json* signers = department ? jsonFind(*department, role) : nullptr;
                step["signActores"] = signers && signers->is_array() ? *signers : Json::array();
                step.erase("signersOf");
            }
        return model;
    }

    Answer model(const Request& r) const {
        const std::string formNo = r.param("formNo");
        if (formNo.empty()) return Answer::refusal("缺少流程代碼！");
        Json answer = modelOf(formNo, r.userNo);
        answer["formNo"] = formNo;
        return Answer::json(answer);
    }

    Answer start(const Request& request) {
        if (request.userNo.empty()) return Answer::error(550, "登錄已過期，請重新登錄！");
        Json body = request.json();
        if (!body.is_object() || jsonText(body, "formNo").empty()) return Answer::refusal("缺少流程代碼！");
        if (!body.contains("vars") || !body["vars"].is_object()) return Answer::refusal("缺少流程變量！");
        if (!body.contains("userOrderId") || !body["userOrderId"].is_number_integer())
            return Answer::refusal("缺少申請單號！");
        const std::string formNo = jsonText(body, "formNo");
        const long long headId = body["userOrderId"].get<long long>();
        // The book that keeps the process's applications says whether this one may go.
        auto kind = book_->signOffStart(formNo);
        if (!kind) return Answer::refusal("流程代碼有誤！");
        const Json& posted = body.contains("modeles") ? body["modeles"] : Json();
        if (!posted.is_array()) return Answer::refusal("缺少簽核流程！");
        // One start at a time: two starts of one application never both pass its check.
        std::lock_guard lock(mutex_);
        if (std::string refusal = kind->refusal(request.userNo, headId, posted); !refusal.empty())
            return Answer::refusal(refusal);
        Json chain = Json::array();
        if (std::string refusal = checkChain(modelOf(formNo, request.userNo)["modeles"], posted, request.userNo, chain);
            !refusal.empty())
            return Answer::refusal(refusal);
        // The book moves the application only from a state that starts, checked again as it
        // writes: a save or delete since the check above wins, and no order is kept for it.
        if (std::string refusal = kind->start(request.userNo, headId); !refusal.empty()) return Answer::refusal(refusal);
        orders_[headId] = {request.userNo, signOffTasks(chain, "S", "", "", *clock_)};
        return Answer::json(Json{{"success", true}});
    }

    Answer history(const Request& r) const {
        auto id = r.intParamIn("userOrderId", 0, 1LL << 50);
        if (!id) return Answer::refusal("缺少申請單號！");
        {
            std::lock_guard lock(mutex_);
            if (auto it = orders_.find(*id); it != orders_.end()) {
                if (it->second.owner != r.userNo) return Answer::refusal("不能查看他人的申請！");
                return Answer::json(Json{{"userOrderId", *id}, {"taskes", it->second.tasks}});
            }
        }
        auto found = book_->headRecord(*id);
        if (!found) return Answer::refusal("簽核單不存在！");
        if (found->owner != r.userNo) return Answer::refusal("不能查看他人的申請！");
        if (const Json* histories = jsonFind(data_, "histories"))
            if (const Json* seeded = jsonFind(*histories, std::to_string(*id)); seeded && seeded->is_object())
                return Answer::json(*seeded);
        // A card exception has no day of application: it is applied for once its day is over.
        const Json& record = found->record;
        std::string appliedAt = jsonText(record, "applyDate");
        if (appliedAt.empty()) appliedAt = jsonText(record, "exceptionDate");
        Json tasks = signOffTasks(modelOf(found->kind->processCode, found->owner)["modeles"], found->state(),
                                  jsonText(record, "rejectReason"), appliedAt, *clock_);
        return Answer::json(Json{{"userOrderId", *id}, {"taskes", tasks}});
    }

private:
    // The chain to start, built from the model's own steps: the posted steps must be the
    // model's in its order, leaving out only optional signing steps, and name one signer
    // of each signing step's scope. The refusal's text, or empty.
    std::string checkChain(const Json& model, const Json& posted, const std::string& applicant, Json& chain) const {
        std::size_t at = 0;
        for (const auto& step : posted) {
            const std::string no = step.is_object() ? jsonText(step, "modelNo") : std::string();
            if (std::none_of(model.begin(), model.end(), [&](const Json& m) { return jsonText(m, "modelNo") == no; }))
                return "簽核流程與表單的流程不符！";
            while (at < model.size() && jsonText(model[at], "modelNo") != no) {
                const Json& skipped = model[at];
                if (!isSigningStep(skipped) || jsonText(skipped, "allowEmpty") == "N")
                    return jsonText(skipped, "modelName") + "節點不能刪除！";
                ++at;
            }
            if (at == model.size()) return "簽核流程與表單的流程不符！";
            Json kept = model[at++];
            if (isSigningStep(kept)) {
                if (step.contains("signActores") && step["signActores"].is_array() &&
                    std::any_of(step["signActores"].begin(), step["signActores"].end(),
                                [&](const Json& a) { return jsonText(a, "actorEmpNo") == applicant; }))
                    return "申請人不能簽核自己的申請！";
                Json signer = signerOf(kept, step);
                if (signer.is_null()) return jsonText(kept, "modelName") + "節點的簽核人錯誤！";
                kept["signActores"] = Json::array({signer});
            }
            chain.push_back(std::move(kept));
        }
        for (; at < model.size(); ++at)
            if (!isSigningStep(model[at]) || jsonText(model[at], "allowEmpty") == "N")
                return jsonText(model[at], "modelName") + "節點不能刪除！";
        bool signing = false;
        for (const auto& step : chain) signing = signing || isSigningStep(step);
        return signing ? std::string() : std::string("簽核流程沒有簽核節點！");
    }

    // The one signer the posted step names, as the server knows him: the step's fixed
    // signer or one of its candidates, or any employee for a step entered by number;
    // null otherwise.
    Json signerOf(const Json& modelStep, const Json& postedStep) const {
        const Json& actors = postedStep.contains("signActores") ? postedStep["signActores"] : Json();
        if (!actors.is_array() || actors.size() != 1 || !actors[0].is_object()) return nullptr;
        const std::string empNo = jsonText(actors[0], "actorEmpNo");
        if (empNo.empty()) return nullptr;
        const std::string scope = jsonText(modelStep, "signerScope");
        if (scope == "0" || scope == "3") {
            const Json& candidates = modelStep.contains("signActores") ? modelStep["signActores"] : Json();
            if (candidates.is_array())
                for (const auto& candidate : candidates)
                    if (jsonText(candidate, "actorEmpNo") == empNo) return candidate;
            return nullptr;
        }
        if ((scope == "1" || scope == "2") && employees_->find(empNo))
            return Json{{"actorEmpNo", empNo},
                        {"actorEmpName", employees_->text(empNo, "empName")},
                        {"actorEmpEmail", employees_->text(empNo, "mailAddress")}};
        return nullptr;
    }

    const Json data_;
    std::shared_ptr<ApplicationBook> book_;
    std::shared_ptr<const EmployeeBook> employees_;
    std::shared_ptr<const CampusClock> clock_;
    mutable BookMutex mutex_;
    std::map<long long, Order> orders_;
};

}  // namespace

void addWorkflowRoutes(Sandbox& sandbox, std::shared_ptr<ApplicationBook> book,
                       std::shared_ptr<const EmployeeBook> employees, const std::filesystem::path& dataFile) {
    Json data = dataFile.empty() ? Json::object() : readJsonFile(dataFile).value_or(Json::object());
    auto service = std::make_shared<SignOffService>(std::move(data), std::move(book), std::move(employees),
                                                    sandbox.sharedClock());
    sandbox.handleRead("vlhb/workflow/workFlow_queryFormModel.action", std::nullopt, &SignOffService::model, service);
    sandbox.handleRead("vlhb/workflow/workFlow_queryOrderInfoByUserOrderId.action", std::nullopt, &SignOffService::history,
                       service);
    sandbox.handle("vlhb/workflow/workFlow_startProcessByFormNo.action", Sandbox::Writes,
                   [service](const Request& r) { return service->start(r); });
}

}  // namespace hv::sandbox
