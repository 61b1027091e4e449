#pragma once

// The complaint screens: the member's records and the complaint form.
void registerComplaints();
