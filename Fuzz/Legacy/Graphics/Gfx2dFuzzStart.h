#pragma once

// The graphics library started once for a fuzz target with the world
// library attached, a camera with a 640 x 480 raster and the 2D toolkit open
// on it, as the legacy 2D interface opens it.
#include "Legacy/Graphics/Core/GfxEngine.h"
#include "Legacy/Graphics/Core/GfxError.h"
#include "Legacy/Graphics/Core/GfxStream.h"
#include "Legacy/Graphics/Textures/GfxRaster.h"
#include "Legacy/Graphics/Toolkit2D/Gfx2dContext.h"
#include "Legacy/Graphics/World/GfxCamera.h"
#include "Legacy/Graphics/World/GfxWorldLibrary.h"

#include <cstddef>
#include <cstdint>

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

// A read stream over the input; null never happens once the library started.
inline GfxStream* GfxFuzzOpen2d(const std::uint8_t* a_pData, std::size_t a_uSize)
{
    GfxStreamMemory oMemory{const_cast<std::uint8_t*>(a_pData), std::uint32_t(a_uSize)};
    return GfxStreamOpen(GfxStreamTypeMemory, GfxStreamAccessRead, &oMemory);
}

// The bytes a writer produced (the caller frees them with GfxFree).
template <typename Write>
GfxStreamMemory GfxFuzzWritten2d(Write&& a_rWrite)
{
    GfxStream* pStream = GfxStreamOpen(GfxStreamTypeMemory, GfxStreamAccessWrite, nullptr);
    if (!a_rWrite(pStream))
        __builtin_trap(); // what was read must write
    GfxStreamMemory oOut{nullptr, 0};
    GfxStreamClose(pStream, &oOut);
    return oOut;
}
