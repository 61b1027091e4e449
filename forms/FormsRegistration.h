#pragma once

// The applications' screens in the storyboard registry.
void registerForms();
