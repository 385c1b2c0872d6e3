#pragma once
// City figures: time to build the city scene and load its navigation mesh
// from the cache (together, as a city scene opens), time to build the mesh
// from scratch, path queries over "Road" across the city (rate, median and
// 99th percentile) and the peak memory of the process.

// Prints one line of figures to stdout.
void RunCityBench();
