#pragma once

// The pay lists, the salary report and the bank-card applications.
void registerSalaryPayLists();
