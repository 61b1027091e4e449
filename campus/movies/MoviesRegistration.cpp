/*
 * Files one factory for the movie list and one for the ticket records under each screen's own
 * storyboard and identifier; each call of a factory makes a new screen.
 */
#include "campus/movies/MoviesRegistration.h"

#include "campus/movies/MovieListViewController.h"
#include "campus/movies/MovieTicketsViewController.h"
#include "platform/ui/Storyboard.h"

void registerMovies() {
    using hv::Storyboard;
    Storyboard::registerController(MovieListViewController::kStoryboard, MovieListViewController::kIdentifier,
                                   [] { return std::make_shared<MovieListViewController>(); });
    Storyboard::registerController(MovieTicketsViewController::kStoryboard, MovieTicketsViewController::kIdentifier,
                                   [] { return std::make_shared<MovieTicketsViewController>(); });
}
