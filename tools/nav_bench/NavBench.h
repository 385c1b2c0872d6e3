#pragma once
// Navigation figures on a synthetic 1 km x 1 km grid city: mesh build time
// (all cores and two), cache load time, path queries per second with their
// median and 99th-percentile time, and the crowd update cost of 120
// pedestrians per frame.

// Prints one line of figures to stdout.
void RunNavBench();
