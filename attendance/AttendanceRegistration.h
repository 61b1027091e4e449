#pragma once

// The attendance and time-record screens, under the storyboard names the home and
// service pages open them by.
void registerAttendance();
