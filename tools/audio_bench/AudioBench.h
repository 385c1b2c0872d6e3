#pragma once
// `taxi bench audio`: prints one line: the time to build the clip library and
// the mixer's cost per device block with many voices playing, measured through
// the audio service's null output. Runs its own engine, so no other engine may
// be running.
void RunAudioBench();
