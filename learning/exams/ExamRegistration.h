#pragma once

// Registers the exam screens of the learning module.
void registerExams();
