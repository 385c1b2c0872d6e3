#pragma once
// Traffic figures on a synthetic grid town: the cost per frame of 60 traffic
// vehicles and 120 pedestrians (the kit's logic plus the crowd moving the
// walkers, without rendering), mean and 99th percentile, without physics and
// again with the vehicles' and walkers' kinematic bodies in the physics world.

// Prints one line of figures to stdout.
void RunTrafficBench();
