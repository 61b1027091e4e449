#pragma once

// The movie offers, the ticket sign-up and the employee's ticket records.
void registerMovies();
