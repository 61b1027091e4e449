#pragma once

// The announcement screens: the document detail and the comments list.
void registerNews();
