#pragma once

// The message centre's screens and the own-comments list.
void registerMessages();
