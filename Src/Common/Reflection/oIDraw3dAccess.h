#pragma once

#include "Common/Reflection/o3dAccessRecords.h"
#include "Common/Reflection/oIAccess.h"

class oIDebugDrawer;

// How a value is drawn as a gizmo in the 3D view. The drawer is the view's
// debug drawer (the immediate renderer is one); the answer is the drawing's.
class oIDraw3dAccess : public oIAccess
{
    oMETA_CLASS_DECLARE(oIDraw3dAccess);

public:
    oMETA_CLASS_VIRTUALS()

    virtual std::int32_t Draw(const oS3dAccessTarget& a_rTarget, oIDebugDrawer& a_rDrawer,
                              const oS3dDrawState& a_rState) = 0;
};

// A draw access that calls a function (null after construction: nothing is
// drawn and the answer is 0).
class oCFuncDraw3dAccess : public oIDraw3dAccess
{
    oMETA_CLASS_DECLARE(oCFuncDraw3dAccess);

public:
    using oFnDraw = std::int32_t (*)(const oS3dAccessTarget& a_rTarget, oIDebugDrawer& a_rDrawer,
                                     const oS3dDrawState& a_rState);

    oMETA_CLASS_VIRTUALS()

    std::int32_t Draw(const oS3dAccessTarget& a_rTarget, oIDebugDrawer& a_rDrawer,
                      const oS3dDrawState& a_rState) override;

    oFnDraw m_pfnDraw = nullptr;
};
