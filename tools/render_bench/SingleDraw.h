#pragma once
// The machine's single-draw limit: the frame rate of one draw call of a given
// number of lit triangles filling a 1280x720 frame, with no other object, no
// interface and lighting per vertex, at a quality level's resolution and
// passes. The render benchmark prints it beside its rows, so each row reads
// as a fraction of what the rasteriser can do with the same triangles.
namespace benchcity {

// Frames per second over `frames` frames after a warm-up, in an engine of its
// own (none may be running). Returns 0 when no offscreen GL context is had.
double SingleDrawFps(int quality, long long triangles, int frames);

}  // namespace benchcity
