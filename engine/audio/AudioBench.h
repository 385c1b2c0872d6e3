#pragma once
// `taxi bench audio`: prints one line: the time to build the clip library and
// the mixer's cost per device block with many voices playing.
namespace engine {

void RunAudioBench();

}  // namespace engine
