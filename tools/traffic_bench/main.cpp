// Runs the traffic benchmark on its own (the game runs it as `taxi bench traffic`).
#include "TrafficBench.h"

int main() {
    RunTrafficBench();
    return 0;
}
