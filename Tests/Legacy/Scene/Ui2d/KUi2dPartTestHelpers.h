/*
 * Fixture and small helpers for tests that build 2D scene parts without the full renderer. SetUp
 * starts the scene base, then makes a frame, a camera and a raster, ties them together and opens
 * the toolkit on that camera; TearDown undoes this in reverse. Tests write records through the
 * memory file, reopen it to read them back, and compare brush colours byte by byte.
 */
#pragma once

#include "../KSceneTestHelpers.h"

#include "Legacy/Core/CFileInMem.h"
#include "Legacy/Core/CKFileMem.h"
#include "Legacy/Graphics/Frames/GfxFrame.h"
#include "Legacy/Graphics/Textures/GfxRaster.h"
#include "Legacy/Graphics/Toolkit2D/Gfx2dBrush.h"
#include "Legacy/Graphics/Toolkit2D/Gfx2dContext.h"
#include "Legacy/Graphics/World/GfxCamera.h"

#include <cstring>
#include <vector>

// The scene test with the 2D toolkit open on a camera of a 640 x 480 raster.
class KUi2dPartTest : public KSceneTest
{
protected:
    void SetUp() override
    {
        KSceneTest::SetUp();
        m_pFrame = GfxFrameCreate();
        m_pCamera = GfxCameraCreate();
        m_pRaster = GfxRasterCreate(640, 480, 0, GfxRasterTypeCamera | GfxRasterDontAllocate);
        // A failed assertion ends SetUp here, but gtest still runs TearDown, hence its null
        // checks.
        ASSERT_TRUE(m_pFrame && m_pCamera && m_pRaster);
        GfxCameraSetFrame(m_pCamera, m_pFrame);
        m_pCamera->m_pFrameBuffer = m_pRaster;
        const GfxVector2 vWindow{2.0f, 1.5f};
        GfxCameraSetViewWindow(m_pCamera, &vWindow);
        ASSERT_EQ(1, Gfx2dOpen(m_pCamera));
    }
    void TearDown() override
    {
        // Loaded objects go while the toolkit is still open, since their brushes live in its
        // pools.
        m_pLoader.reset();
        Gfx2dClose();
        if (m_pCamera)
        {
            // The fixture destroys the raster itself below, so the camera lets go of it first.
            m_pCamera->m_pFrameBuffer = nullptr;
            GfxCameraDestroy(m_pCamera);
        }
        if (m_pRaster)
            GfxRasterDestroy(m_pRaster);
        if (m_pFrame)
            GfxFrameDestroy(m_pFrame);
        KSceneTest::TearDown();
    }

    GfxFrame* m_pFrame = nullptr;
    GfxCamera* m_pCamera = nullptr;
    GfxRaster* m_pRaster = nullptr;
};

// A memory file written by a test and read back.
struct KUi2dMemFile
{
    KUi2dMemFile() { Reopen(1); }
    // Only mode 1 initialises the record again; another mode opens the file on the bytes already
    // there.
    void Reopen(int a_iMode)
    {
        if (a_iMode == 1)
            m_oRecord.Init(0, 64);
        m_oFile.Open(&m_oRecord, a_iMode, 0);
    }
    // The bytes written so far.
    std::vector<std::uint8_t> Bytes() const
    {
        return std::vector<std::uint8_t>(m_oRecord.m_pData, m_oRecord.m_pData + m_oRecord.m_iUsed);
    }
    CFileInMem m_oRecord;
    CKFileMem m_oFile;
};

inline bool KUi2dSameColour(GfxRGBA a, GfxRGBA b)
{
    return std::memcmp(&a, &b, 4) == 0;
}
// The colour a brush paints at corner 0 (ramp 1's start), in bytes.
inline GfxRGBA KUi2dCornerColour(const Gfx2dBrush* a_pBrush)
{
    const std::uint32_t u = Gfx2dBrushAreaColour(a_pBrush, 0.0f, 0.0f);
    // The lowest byte comes first: 0x04030201 gives {1, 2, 3, 4}.
    return GfxRGBA{std::uint8_t(u), std::uint8_t(u >> 8), std::uint8_t(u >> 16), std::uint8_t(u >> 24)};
}
