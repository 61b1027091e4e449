#pragma once

// Registers the payslip screens with the storyboard registry.
void registerSalary();
