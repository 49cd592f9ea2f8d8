#include "pixels/blend/blend_loop_table.h"

// Here, once, every loop of the table is instantiated.
constinit const gvf::BlendLoopTable gvf::kBlendLoops{};
