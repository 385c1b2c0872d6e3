// Runs the renderer benchmark on its own (`taxi bench render` runs the same function).
#include "tools/render_bench/RenderBench.h"

int main() {
    RunRenderBench();
    return 0;
}
