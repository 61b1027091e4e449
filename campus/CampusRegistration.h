#pragma once

// Campus life: one registration per feature folder.
void registerCampus();
