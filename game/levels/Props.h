#pragma once
// One entry of the prop catalogue: the name a course point carries and the
// template created on it when the course is dressed.
#include <string>

#include "engine/core/Template.h"

struct Props {
    std::string Name;
    engine::TemplateRef props;
};
