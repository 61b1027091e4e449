#pragma once

// The screens of announcements, contributions and messages.
void registerNews();
