#pragma once

#include "Kernel/Hash/oCHashId.h"

// The names the render modules look their constants up by: hash
// identifiers built before the entry point, destroyed at exit.
struct oSRenderModuleNames
{
    // The colour constant ("u_color", also the colour parameter of
    // materials and animated meshes) and the time constant.
    static const oCHashId Color;
    static const oCHashId Time;
    // The 3D module's transformation and view constants.
    static const oCHashId World;
    static const oCHashId NormalWorld;
    static const oCHashId ModelViewProj;
    static const oCHashId ViewPos;
    static const oCHashId ViewProj;
    static const oCHashId GsViewPos;
    static const oCHashId GsViewProj;
};
