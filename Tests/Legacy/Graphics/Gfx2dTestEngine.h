/*
 * Builds a frame, a camera and a raster on top of the started engine, opens the 2D toolkit on that
 * camera and releases it all on destruction. Construction stops at the first step that fails, so a
 * test checks Open() before it draws.
 */
#pragma once

#include "GfxWorldTestEngine.h"

#include "Legacy/Graphics/Textures/GfxRaster.h"
#include "Legacy/Graphics/Toolkit2D/Gfx2dContext.h"
#include "Legacy/Graphics/World/GfxCamera.h"

#include <gtest/gtest.h>

// A started engine with a camera (view window a_fHalfW x a_fHalfH half
// extents, a 640 x 480 raster, identity frame) and the 2D toolkit open on it.
class Gfx2dEngine : public GfxWorldEngine
{
public:
    explicit Gfx2dEngine(float a_fHalfW = 2.0f, float a_fHalfH = 1.5f,
                         int (*a_pfnAttach)() = &GfxWorldLibraryAttach)
        : GfxWorldEngine(a_pfnAttach)
    {
        // Each early return leaves the later pointers null and m_bOpen false, which is why the
        // destructor checks every pointer.
        if (!Started())
            return;
        m_pFrame = GfxFrameCreate();
        m_pCamera = GfxCameraCreate();
        m_pRaster = GfxRasterCreate(640, 480, 0, GfxRasterTypeCamera | GfxRasterDontAllocate);
        if (!m_pFrame || !m_pCamera || !m_pRaster)
            return;
        GfxCameraSetFrame(m_pCamera, m_pFrame);
        m_pCamera->m_pFrameBuffer = m_pRaster;
        const GfxVector2 vWindow{a_fHalfW, a_fHalfH};
        GfxCameraSetViewWindow(m_pCamera, &vWindow);
        m_bOpen = Gfx2dOpen(m_pCamera) == 1;
    }
    ~Gfx2dEngine()
    {
        Gfx2dClose();
        if (m_pCamera)
        {
            // The raster is destroyed on its own below, so the camera lets go of it first.
            m_pCamera->m_pFrameBuffer = nullptr;
            GfxCameraDestroy(m_pCamera);
        }
        if (m_pRaster)
            GfxRasterDestroy(m_pRaster);
        if (m_pFrame)
            GfxFrameDestroy(m_pFrame);
    }
    bool Open() const { return m_bOpen; }
    GfxCamera* Camera() const { return m_pCamera; }

private:
    GfxFrame* m_pFrame = nullptr;
    GfxCamera* m_pCamera = nullptr;
    GfxRaster* m_pRaster = nullptr;
    bool m_bOpen = false;
};
