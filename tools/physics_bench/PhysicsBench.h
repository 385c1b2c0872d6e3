#pragma once
// Physics figures: the cost of one physics step with 60 raycast vehicles
// driving on a city-sized static triangle mesh (1 km square road grid with
// kerbs, about 100k triangles), and the cost per overlapping trigger pair
// (1000 pairs, callbacks included). Runs its own engine, so no other engine
// may be running.

// Prints one line of figures to stdout.
void RunPhysicsBench();
