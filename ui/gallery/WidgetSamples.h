#pragma once

// Adds the period bar, grid, condition menus, chart, filter panel and placeholders
// to the widget gallery, each with sample data.
void registerWidgetSamples();
