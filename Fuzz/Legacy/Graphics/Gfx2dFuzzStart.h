#pragma once

// The graphics library started once for a fuzz target with the world
// library attached, a camera with a 640 x 480 raster and the 2D toolkit open
// on it, as the legacy 2D interface opens it. The stream helpers of the
// animation targets (a read stream over the input, the bytes a writer wrote)
// serve here as they are.
#include "GfxAnimFuzzStart.h"

#include "Legacy/Graphics/Textures/GfxRaster.h"
#include "Legacy/Graphics/Toolkit2D/Gfx2dContext.h"
#include "Legacy/Graphics/World/GfxCamera.h"
#include "Legacy/Graphics/World/GfxWorldLibrary.h"

inline bool GfxFuzzStart2d()
{
    static int s_iWindow = 0;
    if (!GfxEngineInit(nullptr) || !GfxWorldLibraryAttach() || !GfxEngineOpen(&s_iWindow) || !GfxEngineStart())
        return false;
    GfxCamera* pCamera = GfxCameraCreate();
    GfxFrame* pFrame = GfxFrameCreate();
    GfxRaster* pRaster = GfxRasterCreate(640, 480, 0, GfxRasterTypeCamera | GfxRasterDontAllocate);
    if (!pCamera || !pFrame || !pRaster)
        return false;
    GfxCameraSetFrame(pCamera, pFrame);
    pCamera->m_pFrameBuffer = pRaster;
    return Gfx2dOpen(pCamera) == 1 && Gfx2dSetWindow(0, 0, 640, 480) == 1;
}

inline GfxStream* GfxFuzzOpen2d(const std::uint8_t* a_pData, std::size_t a_uSize)
{
    return GfxFuzzOpenAnimation(a_pData, a_uSize);
}
