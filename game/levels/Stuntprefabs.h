#pragma once
// The prop catalogue of the stunt and parking courses (a data asset): the
// named templates course points are dressed with, and single templates the
// level designer places by hand. Built once by content and shared by every
// LevelScript; read during the course's creation.
#include <string>
#include <vector>

#include "engine/core/Template.h"
#include "game/levels/Props.h"

struct Stuntprefabs {
    std::vector<Props> AllProps;
    engine::TemplateRef Baloon, Fans, Coins, Nitro, Dancing, StraightRoad, IronBarrier;

    // The first entry named `name`, or null.
    const Props* Find(const std::string& name) const;
};
