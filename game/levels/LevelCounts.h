#pragma once
// How many levels each family has. The level lists build one button per level
// from these, the taxi gameplay builds its career levels from kCareer, and the
// level-mode controller stops unlocking after the last one.
namespace LevelCounts {

inline constexpr int kStunt = 20;    // stunt levels of the level scene ("LevelMode" 0)
inline constexpr int kParking = 40;  // parking levels of the level scene ("LevelMode" 1)
inline constexpr int kCareer = 5;    // career levels of the taxi level mode ("Mode" 2)

}  // namespace LevelCounts
