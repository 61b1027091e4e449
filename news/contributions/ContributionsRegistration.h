#pragma once

// The contribution screens in the "Service" storyboard.
void registerContributions();
