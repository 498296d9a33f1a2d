/*
 * Checks what the renderer and its screen ask of the graphics device while drawing, by recording
 * the requests as short strings in one shared list. Start() brings up the module and puts
 * recording functions into the device and both cameras; a test then runs a pass and compares the
 * list that DrawingCalls() hands over and empties. Window size, display mode and a failing camera
 * update are steered through file-level variables. Tests that go through several start-ups call
 * SetUp and TearDown themselves for each case, so both must bear being run again.
 */
#include "Legacy/Core/CKCoreFactory.h"
#include "Legacy/Core/CKYellowPages.h"
#include "Legacy/Core/KCallRecord.h"
#include "Legacy/Core/KStartParams.h"
#include "Legacy/Graphics/Frames/GfxHierarchy.h"
#include "Legacy/Graphics/Textures/GfxCharset.h"
#include "Legacy/Graphics/Textures/GfxDevice.h"
#include "Legacy/Graphics/Textures/GfxRaster.h"
#include "Legacy/Graphics/Textures/GfxTexture.h"
#include "Legacy/Graphics/Toolkit2D/Gfx2dFont.h"
#include "Legacy/Graphics/World/GfxCamera.h"
#include "Legacy/Scene/Accumulators/CAccumulator.h"
#include "Legacy/Scene/CGeometry.h"
#include "Legacy/Scene/CKDebugTextOut.h"
#include "Legacy/Scene/Ui2d/CManager2d.h"
#include "Legacy/Scene/CRenderer.h"
#include "Legacy/Scene/CSGLeaf.h"
#include "Legacy/Scene/CSGMovable.h"
#include "Legacy/Scene/CScreen.h"
#include "Legacy/Scene/DODezedid.h"
#include "Legacy/Scene/KSceneGameLayer.h"
#include "Legacy/Graphics/Core/GfxEngine.h"

#include <gtest/gtest.h>

#include "Legacy/Core/KFileTestHelpers.h"

#include <algorithm>
#include <string>
#include <vector>

namespace
{
// What the device and the cameras were asked, in order: "6=1" for a render
// state, "Quad" for an immediate primitive, "Begin:overlay"/"End:overlay"
// for camera updates.
std::vector<std::string> s_vDrawingCalls;
// The window size as the scene layer gets to see it through DrawingWindow. SetUp puts it back to
// 320 x 240, so a test changes it after SetUp.
int s_iDrawingWidth = 320, s_iDrawingHeight = 240;
bool s_bDrawingBeginFails = false;
// The corners of the last primitive drawn, kept for tests that look at positions, colours and
// alpha.
GfxIm2dVertex s_aDrawingQuad[4] = {};
const GfxCamera* s_pDrawingOverlay = nullptr;

void DrawingWindow(int* a_piWidth, int* a_piHeight)
{
    *a_piWidth = s_iDrawingWidth;
    *a_piHeight = s_iDrawingHeight;
}

int DrawingSetState(void*, void* a_pValue, int a_iState)
{
    // The value travels in a pointer argument although most states are plain numbers, so it is
    // printed as an integer. A raster set as a state thus appears as its address.
    s_vDrawingCalls.push_back(std::to_string(a_iState) + "=" + std::to_string(reinterpret_cast<std::intptr_t>(a_pValue)));
    return 1;
}

int DrawingPrimitive(void* a_pBatch, void*, int a_iPrimitive)
{
    const auto* pBatch = static_cast<const GfxIm2dBatch*>(a_pBatch);
    s_vDrawingCalls.push_back("Quad" + std::to_string(pBatch->m_iVertexCount) + "/" + std::to_string(a_iPrimitive));
    // At most four vertices are copied, because the batch belongs to the caller. A smaller batch
    // leaves the remaining entries as they were.
    for (int k = 0; k < 4 && k < pBatch->m_iVertexCount; ++k)
        s_aDrawingQuad[k] = pBatch->m_pVertices[k];
    return 1;
}

const char* DrawingCameraName(const GfxCamera* a_pCamera)
{
    // Only the overlay camera is recognised; any other camera is recorded as "main".
    return a_pCamera == s_pDrawingOverlay ? "overlay" : "main";
}

GfxCamera* DrawingBegin(GfxCamera* a_pCamera)
{
    // Recorded before the outcome is decided, so an update that fails to begin still shows up in
    // the list. Otherwise the default function does the real work, which the drawing inside the
    // update depends on.
    s_vDrawingCalls.push_back(std::string("Begin:") + DrawingCameraName(a_pCamera));
    return s_bDrawingBeginFails ? nullptr : GfxCameraDefaultBeginUpdate(a_pCamera);
}

GfxCamera* DrawingEnd(GfxCamera* a_pCamera)
{
    s_vDrawingCalls.push_back(std::string("End:") + DrawingCameraName(a_pCamera));
    return GfxCameraDefaultEndUpdate(a_pCamera);
}

// A device that reports a current display mode (code 10) and its size
// (code 6), forwarding everything else to the built-in device.
GfxVideoModeInfo s_oDrawingMode{800, 600, 16, 1};
bool s_bDrawingModeKnown = true;
int DrawingModeControl(int a_iCode, void* a_pOut, void* a_pIn, int a_iInteger)
{
    if (a_iCode == 10)
    {
        // Without a current mode the request fails and the output is left untouched.
        if (!s_bDrawingModeKnown)
            return 0;
        *static_cast<std::int32_t*>(a_pOut) = 3;
        return 1;
    }
    if (a_iCode == 6)
    {
        // Only mode 3, the number handed out for code 10, has a size. A caller that does not pass
        // that number on gets a failure.
        if (a_iInteger != 3)
            return 0;
        *static_cast<GfxVideoModeInfo*>(a_pOut) = s_oDrawingMode;
        return 1;
    }
    return GfxDeviceControl(a_iCode, a_pOut, a_pIn, a_iInteger);
}

std::vector<std::string> DrawingCalls()
{
    // Swapping empties the shared list, so a call whose result is ignored simply discards what was
    // recorded so far.
    std::vector<std::string> v;
    v.swap(s_vDrawingCalls);
    return v;
}

using oStates = std::vector<std::string>;

// The pass's render states with fog off, and with fog on in the colour
// (red 0x10, green 0x20, blue 0x30).
const oStates s_vPassStatesFogOff = {"6=1", "8=1", "1=0", "7=2", "20=2", "10=5", "11=6", "14=0"};
// The first seven states are the same as with fog off. The colour is packed as alpha, red, green,
// blue with alpha 0xFF, although the tests set the fog colour with alpha 0x99: that alpha must not
// get through.
const oStates s_vPassStatesFogOn = {"6=1", "8=1", "1=0", "7=2", "20=2", "10=5", "11=6", "14=1", "16=1",
                                    "15=" + std::to_string(0xFF102030u)};

class CRendererDrawingTest : public ::testing::Test
{
protected:
    // Tests with a loop call this again for each case, so the size, the failure switch and the
    // screen parameters are all put back here, not left to their initial values.
    void SetUp() override
    {
        oRestoreLegacyCore();
        KGetSceneGameLayer() = KSceneGameLayer{};
        KGetSceneGameLayer().m_pfnMainWindowSize = &DrawingWindow;
        s_iDrawingWidth = 320;
        s_iDrawingHeight = 240;
        s_bDrawingBeginFails = false;
        m_oParams.m_uScreenWidth = 320;
        m_oParams.m_uScreenHeight = 240;
        m_oParams.m_uColorDepth = 32;
    }
    // Tests that loop have already called this when GoogleTest does so once more. Pointers are set
    // to null and the swap flag is cleared after use, which makes the second run harmless.
    void TearDown() override
    {
        if (m_bDeviceSwapped && g_pGfxEngine)
        {
            // The device's own functions go back before the module shuts down, while the engine
            // still exists.
            g_pGfxEngine->m_oDevice.m_pfnRenderStateSet = m_pfnSet;
            g_pGfxEngine->m_oDevice.m_pfnIm2dPrimitive = m_pfnPrimitive;
        }
        m_bDeviceSwapped = false;
        // The output is unregistered before it is deleted, so nothing can write to a dead object.
        KSetDebugTextOut(nullptr);
        delete m_pText;
        m_pText = nullptr;
        if (m_pModule)
        {
            m_pModule->Shutdown();
            // The module was made by the factory and has to be given back to it, not deleted.
            oGetLegacyFactory()->Destroy(m_pModule);
        }
        m_pModule = nullptr;
        KSetCallRecording(false);
        KTakeRecordedCalls();
        // Emptied after the shutdown, so camera calls made on the way down do not reach the next
        // case.
        s_vDrawingCalls.clear();
        s_pDrawingOverlay = nullptr;
        KGetSceneGameLayer() = KSceneGameLayer{};
    }
    // Starts the module and renderer and puts the recording device and
    // camera updates in place.
    CRenderer* Start()
    {
        m_pModule = dynamic_cast<DODezedid*>(oGetLegacyFactory()->Create(0, 2));
        // The steps run in this order and stop at the first failure. The module pointer stays set
        // in that case, so TearDown still shuts it down and destroys it.
        if (!m_pModule || m_pModule->Init(&m_oParams) != 1 || !m_pModule->CreateRenderer(&m_oParams))
            return nullptr;
        // The originals are saved before they are replaced. States set while the module starts are
        // not recorded, because the swap comes after that.
        m_pfnSet = g_pGfxEngine->m_oDevice.m_pfnRenderStateSet;
        m_pfnPrimitive = g_pGfxEngine->m_oDevice.m_pfnIm2dPrimitive;
        g_pGfxEngine->m_oDevice.m_pfnRenderStateSet = &DrawingSetState;
        g_pGfxEngine->m_oDevice.m_pfnIm2dPrimitive = &DrawingPrimitive;
        // Set only once both originals are saved; otherwise TearDown would write null functions
        // into the device.
        m_bDeviceSwapped = true;
        CScreen* pScreen = m_pModule->GetRenderer()->GetScreen();
        // Needed before the first camera update, since the recorded names depend on it.
        s_pDrawingOverlay = pScreen->GetOverlayCamera();
        for (GfxCamera* pCamera : {pScreen->GetMainCamera(), pScreen->GetOverlayCamera()})
        {
            pCamera->m_pfnBeginUpdate = &DrawingBegin;
            pCamera->m_pfnEndUpdate = &DrawingEnd;
        }
        m_pText = new CKDebugTextOut();
        KSetDebugTextOut(m_pText);
        KSetCallRecording(true);
        // Taking the calls right after recording is switched on lets each test begin with an empty
        // record.
        KTakeRecordedCalls();
        return m_pModule->GetRenderer();
    }

    // Passed by address, so starting up can also write to it: the display mode test reads the size
    // back from here.
    KStartParams m_oParams;
    DODezedid* m_pModule = nullptr;
    CKDebugTextOut* m_pText = nullptr;
    bool m_bDeviceSwapped = false;
    GfxDeviceEntryFn m_pfnSet = nullptr;
    GfxDeviceEntryFn m_pfnPrimitive = nullptr;
};

// Chains lists of calls in the order given, so an expected pass can be put together from literals
// and the shared state lists.
oStates Joined(std::initializer_list<oStates> a_lParts)
{
    oStates v;
    for (const oStates& rPart : a_lParts)
        v.insert(v.end(), rPart.begin(), rPart.end());
    return v;
}
} // namespace

TEST_F(CRendererDrawingTest, RenderSceneDrawsTheOverlayWithTheStatisticsLine)
{
    struct oSCase
    {
        const char* m_pName;
        std::uint32_t m_uFlags;
        bool m_bShow;
        oStates m_vCalls;
    };
    // Fog on or off first, then off for the overlay; the debug text's
    // buffered characters drawn only while statistics are shown.
    const oSCase aCases[] = {
        {"fog off, shown", 0x0u, true, Joined({{"Begin:overlay"}, s_vPassStatesFogOff, {"14=0", "End:overlay"}})},
        {"fog on, shown", 0x1u, true, Joined({{"Begin:overlay"}, s_vPassStatesFogOn, {"14=0", "End:overlay"}})},
        {"fog off, hidden", 0x40u, false, Joined({{"Begin:overlay"}, s_vPassStatesFogOff, {"14=0", "End:overlay"}})},
    };
    for (const oSCase& rCase : aCases)
    {
        // A new module for each case: the averaged frame times and the debug text must not carry
        // over.
        SetUp();
        CRenderer* pRenderer = Start();
        ASSERT_NE(nullptr, pRenderer) << rCase.m_pName;
        pRenderer->SetFogColour(GfxRGBA{0x10, 0x20, 0x30, 0x99});
        pRenderer->SetFlags(rCase.m_uFlags);
        pRenderer->SetShowStatistics(rCase.m_bShow);
        // The ring holds 40 ms four times; the pass adds this frame's 0 ms
        // (no time manager) in front of the debug text's end.
        for (int i = 0; i < 4; ++i)
            pRenderer->BuildStatisticsLine(0, 40.0f, -1);
        m_pText->AddLine("earlier line");
        EXPECT_EQ(1, pRenderer->RenderScene()) << rCase.m_pName;
        EXPECT_EQ(rCase.m_vCalls, DrawingCalls()) << rCase.m_pName;
        // The earlier line is gone after the pass, hidden or shown; only a line end is left.
        EXPECT_STREQ("\n", m_pText->GetText()) << rCase.m_pName;
        // After the pass the ring holds 40, 40, 40 and 0. This call replaces the oldest 40 with
        // another 40, so the mean is 120 / 4 = 30.00 ms. Had the pass added nothing, it would be
        // 40.00.
        EXPECT_EQ(" 0 fps 30.00 ms      PC", pRenderer->BuildStatisticsLine(0, 40.0f, -1)) << rCase.m_pName;
        // Nothing of the pass is drawn into the main camera's update.
        EXPECT_EQ(nullptr, g_pGfxEngine->m_pCurrentCamera) << rCase.m_pName;
        // Characters buffered on a character set (this device makes no
        // raster for the debug text's own: a set without one stands for it)
        // are drawn when the statistics show, and wait otherwise.
        GfxCharset oSet{nullptr};
        // The characters are buffered outside a pass, so the current camera is set by hand and
        // taken away again before RenderScene begins its own update.
        g_pGfxEngine->m_pCurrentCamera = m_pModule->GetRenderer()->GetScreen()->GetOverlayCamera();
        GfxCharsetBufferPrint(&oSet, "ab", 0, 0, false, 1.0f);
        g_pGfxEngine->m_pCurrentCamera = nullptr;
        ASSERT_EQ(2, GfxCharsetBufferedCount()) << rCase.m_pName;
        EXPECT_EQ(1, pRenderer->RenderScene()) << rCase.m_pName;
        EXPECT_EQ(rCase.m_bShow ? 0 : 2, GfxCharsetBufferedCount()) << rCase.m_pName;
        // The buffer is shared by all cases. In the hidden case two characters are still waiting
        // and would spoil the count of 2 expected in a later one.
        GfxCharsetBufferFlush();
        TearDown();
    }
}

TEST_F(CRendererDrawingTest, RenderSceneDoesNothingWhenTheOverlayUpdateCannotBegin)
{
    CRenderer* pRenderer = Start();
    ASSERT_NE(nullptr, pRenderer);
    m_pText->AddLine("kept");
    s_bDrawingBeginFails = true;
    EXPECT_EQ(0, pRenderer->RenderScene());
    // No states and no "End:overlay": an update that never began must not be ended. The debug text
    // is kept for a later pass.
    EXPECT_EQ(oStates{"Begin:overlay"}, DrawingCalls());
    EXPECT_STREQ("kept\n", m_pText->GetText());
    // Without a debug text output the pass still draws its states.
    s_bDrawingBeginFails = false;
    KSetDebugTextOut(nullptr);
    EXPECT_EQ(1, pRenderer->RenderScene());
    EXPECT_EQ(Joined({{"Begin:overlay"}, s_vPassStatesFogOff, {"14=0", "End:overlay"}}), DrawingCalls());
}

TEST_F(CRendererDrawingTest, TheBackBufferCopyIsSizedFromTheColourRastersWidth)
{
    struct oSCase
    {
        int m_iWidth;
        // Worked through: 320 lies between 2^8 and 2^9, so the exponent is 9 - 2 = 7 and the width
        // 128. 1024 is exactly 2^10 and gives 256, while 1025 already needs 2^11 and gives 512.
        // For 2 the exponent would be -1, which is where the lower limit of 1 applies.
        int m_iCopyWidth;
    };
    // 2^(ceil(log2 w) - 2) wide, w high; never narrower than 1.
    const oSCase aCases[] = {{320, 128}, {1024, 256}, {1025, 512}, {640, 256}, {4, 1}, {3, 1}, {2, 1}, {1, 1}};
    for (const oSCase& rCase : aCases)
    {
        SetUp();
        // The width is changed after SetUp, which would reset it, and before Start, which builds
        // the screen from it.
        s_iDrawingWidth = rCase.m_iWidth;
        CRenderer* pRenderer = Start();
        ASSERT_NE(nullptr, pRenderer);
        CScreen* pScreen = pRenderer->GetScreen();
        GfxTexture* pTexture = pScreen->GetBackBufferTexture();
        ASSERT_NE(nullptr, pTexture);
        // Starting up makes the texture but no raster; that comes with the first request for a
        // copy.
        EXPECT_EQ(nullptr, pTexture->m_pRaster) << rCase.m_iWidth;
        // Recreating acts only on an existing copy.
        pScreen->CreateBackBufferCopy(true);
        EXPECT_EQ(nullptr, pTexture->m_pRaster) << rCase.m_iWidth;
        pScreen->CreateBackBufferCopy(false);
        ASSERT_NE(nullptr, pTexture->m_pRaster) << rCase.m_iWidth;
        EXPECT_EQ(rCase.m_iCopyWidth, pTexture->m_pRaster->m_iWidth) << rCase.m_iWidth;
        // The height follows the raster's width, so it is 320 and not 240 for the first case.
        EXPECT_EQ(rCase.m_iWidth, pTexture->m_pRaster->m_iHeight) << rCase.m_iWidth;
        EXPECT_EQ(GfxRasterTypeCameraTexture, pTexture->m_pRaster->m_uType) << rCase.m_iWidth;
        // An existing copy is kept by a second make and by a recreate at
        // the same size.
        GfxRaster* pFirst = pTexture->m_pRaster;
        pScreen->CreateBackBufferCopy(false);
        pScreen->CreateBackBufferCopy(true);
        EXPECT_EQ(pFirst, pTexture->m_pRaster) << rCase.m_iWidth;
        TearDown();
    }
}

TEST_F(CRendererDrawingTest, ACopyIsDrawnOnlyInTheFrameAfterTheOneItWasTakenIn)
{
    CRenderer* pRenderer = Start();
    ASSERT_NE(nullptr, pRenderer);
    CScreen* pScreen = pRenderer->GetScreen();
    // Nothing to draw before a copy exists.
    KSceneFrameCounter() = 1;
    EXPECT_FALSE(pScreen->DrawBackBufferCopy(0.5f));
    struct oSCase
    {
        std::uint16_t m_uTaken;
        std::uint16_t m_uDrawn;
        bool m_bDrawn;
    };
    // A copy is good for exactly the next frame: not for the same one, a later one or an earlier
    // one. After 65534 the next frame is 1, so neither 65535 nor 0 counts as a successor; 0 is the
    // stamp of a copy that was never taken.
    const oSCase aCases[] = {
        {5, 6, true},          {5, 5, false},         {5, 7, false}, {6, 5, false},
        {65533, 65534, true},  {65534, 1, true}, // the counter goes from 65534 to 1
        {65534, 65535, false}, {1, 2, true},
    };
    for (const oSCase& rCase : aCases)
    {
        KSceneFrameCounter() = rCase.m_uTaken;
        pScreen->TakeBackBufferCopy();
        EXPECT_EQ(rCase.m_uTaken, pScreen->GetCopyStamp());
        // The colour raster is the render target again after the copy.
        EXPECT_NE(pScreen->GetBackBufferTexture()->m_pRaster, GfxRasterGetCurrentContext());
        KSceneFrameCounter() = rCase.m_uDrawn;
        // Discards what taking the copy recorded, so the check below sees the calls of the draw
        // alone.
        DrawingCalls();
        EXPECT_EQ(rCase.m_bDrawn, pScreen->DrawBackBufferCopy(0.5f)) << rCase.m_uTaken << " -> " << rCase.m_uDrawn;
        EXPECT_EQ(rCase.m_bDrawn, !DrawingCalls().empty()) << rCase.m_uTaken << " -> " << rCase.m_uDrawn;
    }
    // A copy never taken (stamp 0) is not drawn in frame 1.
    pScreen->InvalidateBackBufferCopy();
    // The stamp 0 and frame 1 are one apart, so a plain "stamp plus one" comparison would draw an
    // empty copy here.
    KSceneFrameCounter() = 1;
    EXPECT_FALSE(pScreen->DrawBackBufferCopy(0.5f));
}

TEST_F(CRendererDrawingTest, TheCopyIsAWhiteQuadOverTheWholeRasterWithTheAlpha)
{
    CRenderer* pRenderer = Start();
    ASSERT_NE(nullptr, pRenderer);
    CScreen* pScreen = pRenderer->GetScreen();
    KSceneFrameCounter() = 10;
    pScreen->TakeBackBufferCopy();
    KSceneFrameCounter() = 11;
    DrawingCalls();
    ASSERT_TRUE(pScreen->DrawBackBufferCopy(0.25f));
    // Formatted in the same way as DrawingSetState does it, so that the raster's address can be
    // matched in the list. State 1 appears twice: first cleared to 0, then set to the raster.
    const std::string sRaster = std::to_string(reinterpret_cast<std::intptr_t>(pScreen->GetBackBufferTexture()->m_pRaster));
    EXPECT_EQ((oStates{"6=0", "8=0", "20=1", "10=5", "11=6", "1=0", "14=0", "12=1", "9=2", "1=" + sRaster, "Quad4/4"}),
              DrawingCalls());
    // The corners come as upper left, lower left, upper right, lower right. Divided by the
    // raster's size they give texture coordinates from 0 to 1, so the whole copy is stretched over
    // the whole raster.
    const float afX[4] = {0.0f, 0.0f, 320.0f, 320.0f}, afY[4] = {0.0f, 240.0f, 0.0f, 240.0f};
    for (int k = 0; k < 4; ++k)
    {
        EXPECT_FLOAT_EQ(afX[k], s_aDrawingQuad[k].m_fX) << k;
        EXPECT_FLOAT_EQ(afY[k], s_aDrawingQuad[k].m_fY) << k;
        EXPECT_FLOAT_EQ(afX[k] / 320.0f, s_aDrawingQuad[k].m_fU) << k;
        EXPECT_FLOAT_EQ(afY[k] / 240.0f, s_aDrawingQuad[k].m_fV) << k;
        EXPECT_FLOAT_EQ(255.0f, s_aDrawingQuad[k].m_fRed) << k;
        EXPECT_FLOAT_EQ(255.0f, s_aDrawingQuad[k].m_fBlue) << k;
        // 0.25 x 255 = 63.75; the alpha stays a fraction and is not rounded.
        EXPECT_FLOAT_EQ(63.75f, s_aDrawingQuad[k].m_fAlpha) << k;
    }
}

TEST_F(CRendererDrawingTest, ADisplayChangeMakesTheCopyAgainAtTheNewSize)
{
    CRenderer* pRenderer = Start();
    ASSERT_NE(nullptr, pRenderer);
    CScreen* pScreen = pRenderer->GetScreen();
    KSceneFrameCounter() = 20;
    pScreen->TakeBackBufferCopy();
    ASSERT_EQ(128, pScreen->GetBackBufferTexture()->m_pRaster->m_iWidth);
    CManager2d* pManager = pRenderer->GetManager2d();
    ASSERT_NE(nullptr, pManager);
    // Taking the flag also clears it. This uses up the one left by starting up, so a later true
    // can only come from a display change.
    EXPECT_TRUE(pManager->TakeViewportDirty());
    // Unchanged parameters: nothing is made again.
    EXPECT_EQ(1, pScreen->RefreshAfterDisplayChange());
    // The stamp of 20 shows that the old copy, picture included, was left alone.
    EXPECT_EQ(20, pScreen->GetCopyStamp());
    EXPECT_FALSE(pManager->TakeViewportDirty());
    // The window and the start parameters are changed together, as the new size has to be the same
    // in both.
    s_iDrawingWidth = 1024;
    s_iDrawingHeight = 768;
    m_oParams.m_uScreenWidth = 1024;
    m_oParams.m_uScreenHeight = 768;
    EXPECT_EQ(1, pScreen->RefreshAfterDisplayChange());
    ASSERT_NE(nullptr, pScreen->GetBackBufferTexture()->m_pRaster);
    EXPECT_EQ(256, pScreen->GetBackBufferTexture()->m_pRaster->m_iWidth);
    EXPECT_EQ(1024, pScreen->GetBackBufferTexture()->m_pRaster->m_iHeight);
    // The new raster holds no picture yet. Stamp 0 keeps it from being drawn until a copy is taken
    // again.
    EXPECT_EQ(0, pScreen->GetCopyStamp());
    // Height over width: 768 / 1024 = 0.75, the same as for 320 x 240.
    EXPECT_NEAR(0.75f, pScreen->GetViewWindow().y, 1e-5f);
    EXPECT_TRUE(pManager->TakeViewportDirty());
}

TEST_F(CRendererDrawingTest, TheModeFlagReadsTheDevicesCurrentDisplayMode)
{
    struct oSCase
    {
        const char* m_pName;
        std::uint8_t m_uFlag;
        bool m_bKnown;
        GfxVideoModeInfo m_oMode;
        std::uint32_t m_uWidth, m_uHeight, m_uDepth;
    };
    // The mode is taken as a whole or not at all. A width of 0 or a depth of -1 also rejects the
    // valid 600 beside it, and the parameters keep 320 x 240 at 32.
    const oSCase aCases[] = {
        {"flag 1, mode known", 1, true, {800, 600, 16, 1}, 800, 600, 16},
        {"flag 0", 0, true, {800, 600, 16, 1}, 320, 240, 32},
        {"flag 1, no current mode", 1, false, {800, 600, 16, 1}, 320, 240, 32},
        {"flag 1, mode without size", 1, true, {0, 600, 16, 1}, 320, 240, 32},
        {"flag 1, negative depth", 1, true, {800, 600, -1, 1}, 320, 240, 32},
    };
    // The device is used by all cases, so its own control function is remembered here and put back
    // after each start.
    GfxDevice* pDevice = GfxDeviceGet();
    const GfxDeviceControlFn pfnControl = pDevice->m_pfnControl;
    for (const oSCase& rCase : aCases)
    {
        // Resets the parameters to 320 x 240 at 32, the values a case must still show when the
        // mode is not used.
        SetUp();
        s_bDrawingModeKnown = rCase.m_bKnown;
        s_oDrawingMode = rCase.m_oMode;
        m_oParams.m_uFullScreen = rCase.m_uFlag;
        pDevice->m_pfnControl = &DrawingModeControl;
        ASSERT_NE(nullptr, Start()) << rCase.m_pName;
        pDevice->m_pfnControl = pfnControl;
        EXPECT_EQ(rCase.m_uWidth, m_oParams.m_uScreenWidth) << rCase.m_pName;
        EXPECT_EQ(rCase.m_uHeight, m_oParams.m_uScreenHeight) << rCase.m_pName;
        EXPECT_EQ(rCase.m_uDepth, m_oParams.m_uColorDepth) << rCase.m_pName;
        TearDown();
    }
    pDevice->m_pfnControl = pfnControl;
}

TEST_F(CRendererDrawingTest, AMovablesNodeIdIsTheHierarchyDataOfItsFrame)
{
    ASSERT_NE(nullptr, Start());
    CSGMovable* pMovable =
        dynamic_cast<CSGMovable*>(oGetLegacyFactory()->Create(CSGMovable::Category, CSGMovable::ClassId));
    ASSERT_NE(nullptr, pMovable);
    ASSERT_NE(nullptr, pMovable->GetFrame());
    // A new movable answers -1 until an id is set.
    EXPECT_EQ(-1, pMovable->GetNodeId());
    pMovable->SetNodeId(0x12345678);
    EXPECT_EQ(0x12345678, pMovable->GetNodeId());
    // Reading the id through the frame shows where it is stored. The value fills all four bytes,
    // so a shortened copy would be noticed.
    EXPECT_EQ(0x12345678, GfxFrameGetNodeId(pMovable->GetFrame()));
    oGetLegacyFactory()->Destroy(pMovable);
}

namespace
{
// How often the states appear one after another in the calls.
int CountRuns(const oStates& a_rCalls, const oStates& a_rRun)
{
    int iCount = 0;
    // The sum is compared instead of a difference, which would wrap around for a list shorter than
    // the run. The limit also keeps std::equal from reading past the end of the calls.
    for (std::size_t i = 0; i + a_rRun.size() <= a_rCalls.size(); ++i)
        if (std::equal(a_rRun.begin(), a_rRun.end(), a_rCalls.begin() + std::ptrdiff_t(i)))
            ++iCount;
    return iCount;
}

int CountCalls(const oStates& a_rCalls, const std::string& a_rCall)
{
    return int(std::count(a_rCalls.begin(), a_rCalls.end(), a_rCall));
}
} // namespace

TEST_F(CRendererDrawingTest, RenderAccumulatorsByRenderFlags)
{
    struct oSCase
    {
        std::uint32_t m_uFlags;
        // Eleven means one set of states for each flushed list; 0 means that the lists were
        // emptied without drawing.
        int m_iFogOffRuns; // the pass's states before a flush, fog off
        int m_iFogOnRuns;  // and fog on
        bool m_bOverlay;   // the back-buffer copy drawn
        std::uint32_t m_uFlagsAfter;
    };
    // Bit 0 turns fog on and bit 1 clears the lists without drawing. The overlay is drawn when the
    // low byte is at least 64, and bit 5 is then set: 0x40 becomes 0x60. 0x3D is 61 and stays
    // below; 0x101 has a low byte of 1; 0x7FFFFFC0 has a low byte of 0xC0 and ends in 0xE0.
    const oSCase aCases[] = {
        {0x0u, 11, 0, false, 0x0u},      // flushed, fog off
        {0x1u, 0, 11, false, 0x1u},      // flushed, fog on
        {0x2u, 0, 0, false, 0x2u},       // cleared without drawing
        {0x3u, 0, 0, false, 0x3u},       // cleared, fog does not matter
        {0x40u, 11, 0, true, 0x60u},     // bit 6: the overlay, bit 5 set
        {0x80u, 11, 0, true, 0xA0u},     // bit 7
        {0x42u, 0, 0, true, 0x62u},      // cleared, and the overlay
        {0x41u, 0, 11, true, 0x61u},     // fog on and the overlay
        {0x20u, 11, 0, false, 0x20u},    // bit 5 alone asks for nothing
        {0x3Du, 0, 11, false, 0x3Du},    // below 64
        {0x101u, 0, 11, false, 0x101u},  // only the low byte counts
        {0x7FFFFFC0u, 11, 0, true, 0x7FFFFFE0u},
    };
    CRenderer* pRenderer = Start();
    ASSERT_NE(nullptr, pRenderer);
    pRenderer->SetFogColour(GfxRGBA{0x10, 0x20, 0x30, 0x99});
    CScreen* pScreen = pRenderer->GetScreen();
    // A geometry queued in each of the first eleven lists, and one in the
    // twelfth, which the pass leaves alone.
    CGeometry aGeometries[12];
    std::uint16_t uFrame = 100;
    for (const oSCase& rCase : aCases)
    {
        for (int i = 0; i < 12; ++i)
        {
            // The twelfth list still holds its geometry from the case before, so the lists are
            // emptied before anything is added.
            pRenderer->GetAccumulator(i)->Clear();
            pRenderer->GetAccumulator(i)->Add(&aGeometries[i]);
        }
        // The copy was taken in the frame before.
        KSceneFrameCounter() = uFrame;
        pScreen->TakeBackBufferCopy();
        // The copy is taken in frame 100 and drawn in 101; the second step moves on to 102, so no
        // case can use the copy of another.
        KSceneFrameCounter() = ++uFrame;
        ++uFrame;
        pRenderer->SetFlags(rCase.m_uFlags);
        // Drops the calls made while taking the copy, so that the list starts with the pass
        // itself.
        DrawingCalls();
        EXPECT_EQ(1, pRenderer->RenderAccumulators()) << std::hex << rCase.m_uFlags;
        const oStates vCalls = DrawingCalls();
        ASSERT_FALSE(vCalls.empty());
        // Flushes and overlay all happen inside one update of the main camera, which opens and
        // closes the list.
        EXPECT_EQ("Begin:main", vCalls.front()) << std::hex << rCase.m_uFlags;
        EXPECT_EQ("End:main", vCalls.back()) << std::hex << rCase.m_uFlags;
        EXPECT_EQ(rCase.m_iFogOffRuns, CountRuns(vCalls, s_vPassStatesFogOff)) << std::hex << rCase.m_uFlags;
        EXPECT_EQ(rCase.m_iFogOnRuns, CountRuns(vCalls, s_vPassStatesFogOn)) << std::hex << rCase.m_uFlags;
        EXPECT_EQ(rCase.m_bOverlay ? 1 : 0, CountCalls(vCalls, "Quad4/4")) << std::hex << rCase.m_uFlags;
        // The pass draws the copy at half strength: 0.5 x 255 = 127.5.
        if (rCase.m_bOverlay)
            EXPECT_FLOAT_EQ(127.5f, s_aDrawingQuad[0].m_fAlpha);
        // With no flush only the two camera calls remain. The overlay adds eleven more, ten states
        // and the quad, which makes 13.
        if (rCase.m_iFogOffRuns + rCase.m_iFogOnRuns == 0)
            EXPECT_EQ(rCase.m_bOverlay ? 13u : 2u, vCalls.size()) << std::hex << rCase.m_uFlags;
        EXPECT_EQ(rCase.m_uFlagsAfter, pRenderer->GetFlags()) << std::hex << rCase.m_uFlags;
        for (int i = 0; i < 11; ++i)
            EXPECT_EQ(nullptr, pRenderer->GetAccumulator(i)->GetHead()) << i;
        // Still queued after the pass, in contrast to the eleven lists before it.
        EXPECT_EQ(&aGeometries[11], pRenderer->GetAccumulator(11)->GetHead());
    }
    // The lists point into the local array, which ends before the renderer does, so they have to
    // be emptied here.
    for (int i = 0; i < 12; ++i)
        pRenderer->GetAccumulator(i)->Clear();
    // The fog distance: far x fog start (0.8) x 0.01.
    EXPECT_FLOAT_EQ(0.8f, pScreen->GetMainCamera()->m_fFogPlane);
    // 250 x 0.8 x 0.01 = 2.0, read after another pass has run with the new distance.
    pScreen->SetFarClipPlane(250.0f, 250.0f);
    pRenderer->RenderAccumulators();
    EXPECT_FLOAT_EQ(2.0f, pScreen->GetMainCamera()->m_fFogPlane);
}

TEST_F(CRendererDrawingTest, RenderAccumulatorsWithoutACameraUpdateEmptiesTheListsAndDrawsNothing)
{
    CRenderer* pRenderer = Start();
    ASSERT_NE(nullptr, pRenderer);
    CGeometry oGeometry;
    pRenderer->GetAccumulator(0)->Add(&oGeometry);
    pRenderer->SetFlags(0x40u);
    s_bDrawingBeginFails = true;
    DrawingCalls();
    EXPECT_EQ(0, pRenderer->RenderAccumulators());
    EXPECT_EQ(oStates{"Begin:main"}, DrawingCalls());
    // The list is emptied even though nothing was drawn; otherwise its entries would still be
    // queued when the next frame adds its own.
    EXPECT_EQ(nullptr, pRenderer->GetAccumulator(0)->GetHead());
    // Bit 5 is not set, since the overlay was never drawn.
    EXPECT_EQ(0x40u, pRenderer->GetFlags());
}

TEST_F(CRendererDrawingTest, TheModulesFontCallsReachTheRegistrys2dManager)
{
    ASSERT_NE(nullptr, Start());
    CManager2d* pManager = m_pModule->GetRenderer()->GetManager2d();
    // Both module calls below empty slot 3, so a new font is put there before each of them to show
    // that each one works by itself.
    ASSERT_TRUE(pManager->SetFont(3, Gfx2dFontCreate()));
    m_pModule->Clear2dFonts();
    EXPECT_EQ(nullptr, pManager->GetFont(3));
    ASSERT_TRUE(pManager->SetFont(3, Gfx2dFontCreate()));
    m_pModule->Shutdown2d();
    EXPECT_EQ(nullptr, pManager->GetFont(3));
    // Without a 2D manager in the registry nothing is called.
    ASSERT_TRUE(pManager->SetFont(3, Gfx2dFontCreate()));
    // Only the registry entry is removed; the manager itself lives on in the renderer, so its font
    // must survive the three calls.
    oGetLegacyYellowPages()->SetManager2d(nullptr);
    m_pModule->Clear2dFonts();
    m_pModule->OnFontsChanged();
    m_pModule->Shutdown2d();
    EXPECT_NE(nullptr, pManager->GetFont(3));
    // The entry is put back so that the shutdown in TearDown finds the registry as it was after
    // the start.
    oGetLegacyYellowPages()->SetManager2d(pManager);
}
