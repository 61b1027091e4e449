#pragma once

// The learning module's screens.
void registerLearning();
