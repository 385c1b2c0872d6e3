#pragma once
// Frame times of a city-sized synthetic scene drawn offscreen at 1280x720: one
// line per quality level 0-5 on all cores, then the same on two cores, plus the
// time from start to the first frame.
void RunRenderBench();
