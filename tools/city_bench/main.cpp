// Stand-alone runner of the city benchmark (the same line as `taxi bench city`).
#include "tools/city_bench/CityBench.h"

int main() {
    RunCityBench();
    return 0;
}
