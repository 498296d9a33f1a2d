#pragma once

// The 2D layer's fuzz targets: the 2D toolkit open (no camera) and a 2D
// manager of a 4:3 screen in the registry; made once per process, after
// KSceneFuzzSetUp.
#include "Legacy/Core/CKCoreFactory.h"
#include "Legacy/Core/CKYellowPages.h"
#include "Legacy/Graphics/Toolkit2D/Gfx2dContext.h"
#include "Legacy/Scene/Ui2d/CManager2d.h"

inline CManager2d* KSceneUi2dFuzzManager()
{
    static CManager2d* s_pManager = [] {
        Gfx2dOpen(nullptr);
        auto* p = dynamic_cast<CManager2d*>(oGetLegacyFactory()->Create(13, 16));
        oGetLegacyYellowPages()->SetManager2d(p);
        p->SetAspect(4.0f / 3.0f);
        return p;
    }();
    return s_pManager;
}
