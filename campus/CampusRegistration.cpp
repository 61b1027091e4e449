#include "campus/CampusRegistration.h"

#include "campus/parcels/ParcelsRegistration.h"

void registerCampus() {
    registerParcels();
}
