#pragma once

// Registers the personal-data screens: the change-application list, the type menu and
// the change forms (also as the message centre opens them, with a stored application).
void registerProfile();
