#pragma once

// The ware page, its comments, its description and the quantity panel's host.
void registerMallWare();
