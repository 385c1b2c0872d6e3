#pragma once
// Preference store figures: main-thread write throughput, and the latency of
// the background batch commits and of Save(), on a real file.

// Prints one line of figures to stdout.
void RunPrefsBench();
