#pragma once
// `taxi bench [NAME]`: the built-in benchmarks, one line of figures each.
#include <string>
#include <vector>

int RunBench(const std::vector<std::string>& names);
