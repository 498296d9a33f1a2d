#include "Engine/Render/Gl/oWatermarkOverlay.h"

#include "Engine/Render/Gl/oCImRenderModule.h"
#include "Engine/Render/Gl/oCUiDrawer.h"
#include "Engine/Ui/oC2dWatermark.h"
#include "Engine/UiToolkit/oIUIDrawer.h"

namespace
{
bool s_bWatermarkOverlayRegistered = false;

// The pass hands its UI drawer (an oCUiDrawer), clipped to the desktop's
// area: that area is the screen the watermarks are placed on.
intptr_t DrawWatermarkOverlay(void*, void* a_pDrawer)
{
    if (!a_pDrawer)
        return 0;
    oIUIDrawer& rDrawer = *static_cast<oCUiDrawer*>(a_pDrawer);
    oDrawWatermarks(rDrawer, float(rDrawer.m_aiClipRect[2]), float(rDrawer.m_aiClipRect[3]));
    return 0;
}

oSCallback WatermarkOverlayCallback()
{
    oSCallback oCallback;
    oCallback.Set(nullptr, &DrawWatermarkOverlay);
    return oCallback;
}
} // namespace

void oRegisterWatermarkOverlay(bool a_bRegister)
{
    oCImRenderModule* pModule = oCImRenderModule::GetInstance();
    if (!pModule || a_bRegister == s_bWatermarkOverlayRegistered)
        return;
    if (a_bRegister)
        pModule->AddDrawCallback(WatermarkOverlayCallback());
    else
        pModule->RemoveDrawCallback(WatermarkOverlayCallback());
    s_bWatermarkOverlayRegistered = a_bRegister;
}
