#pragma once
// Frame times of a city-sized synthetic scene drawn offscreen at 1280x720: one
// line per quality level 0-5 on all cores (mean, median, p95, p99, worst, beside
// the single-draw limit) and a line of its passes' times, then the same on two
// cores in a child process pinned to them, plus the time to the first frame.
void RunRenderBench();
