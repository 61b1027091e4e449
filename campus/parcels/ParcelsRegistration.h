#pragma once

// The parcel screens: the list, the search and the detail.
void registerParcels();
