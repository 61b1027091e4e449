#pragma once

// Adds the fields, segments, calendars, year bar, pickers, linked text, step bar and
// small controls to the widget gallery, each on a page of its own with sample data.
void registerWidgetSamplePages();
