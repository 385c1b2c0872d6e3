#pragma once
// Animation figures: per-frame cost of evaluating walking people with foot IK,
// and of idle car doors. Prints one line to stdout.
void RunAnimationBench();
