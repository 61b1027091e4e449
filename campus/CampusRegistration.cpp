#include "campus/CampusRegistration.h"

#include "campus/activities/ActivitiesRegistration.h"
#include "campus/canteen/CanteenRegistration.h"
#include "campus/movies/MoviesRegistration.h"
#include "campus/parcels/ParcelsRegistration.h"
#include "campus/songs/SongsRegistration.h"

void registerCampus() {
    // Each feature folder registers its own screens; a new folder adds its line here.
    registerCanteen();
    registerParcels();
    registerActivities();
    registerMovies();
    registerSongs();
}
