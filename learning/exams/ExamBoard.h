#pragma once

// The exam screens of the learning module in the registry (board "CloudStudy").
struct ExamBoard {
    static constexpr const char* kStoryboard = "CloudStudy";
    static constexpr const char* kExamRecord = "examRecord";
    static constexpr const char* kExamStart = "ExamStartController";
    static constexpr const char* kExamQuestions = "ExamQuestionsController";
    static constexpr const char* kExamEmpty = "ExamEmptyViewController";
    static constexpr const char* kExamReport = "ExamAttainmentController";
};
