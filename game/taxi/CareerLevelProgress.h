#pragma once
// The career levels of the taxi level mode as the profile keeps them: how many
// are open ("CurrentUnlockedCareerLevel"), what completing one opens, and which
// level the complete screen's Next plays. Levels are counted from 0, as
// "CurrentCareerLevel" stores them. The taxi gameplay controller calls these in
// level mode; the career list reads the same open count.
class CareerLevelProgress {
public:
    // Levels open for the stored count: the first is always open, and no more
    // than `levelCount` (the stored value is outside input and stays as it is).
    static int OpenLevels(int levelCount);
    // A delivery completed `level`: when it is the highest open level and
    // another follows, that one opens. True when the open count rose.
    static bool Complete(int level, int levelCount);
    // The open level after `level`, or -1 when none follows.
    static int NextOpenLevel(int level, int levelCount);
};
