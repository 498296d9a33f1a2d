/*
 * Sets up what the legacy renderer draws with: a perspective main camera on a view node, a
 * parallel overlay camera, the colour and depth rasters they share, and a texture that holds a
 * copy of the picture. Open creates the cameras before the rasters because CreateRasters attaches
 * the new rasters to them, and Close takes it all down. A changed display size goes through
 * RefreshAfterDisplayChange, which rebuilds the rasters and then what depends on their size. The
 * view node and main camera are also published through file-level pointers for code that has no
 * screen at hand.
 */
#include "Legacy/Scene/CScreen.h"

#include "Kernel/Time/oIClock.h"
#include "Legacy/Core/CKCoreFactory.h"
#include "Legacy/Core/CKYellowPages.h"
#include "Legacy/Core/CTimeManager.h"
#include "Legacy/Core/IKTime.h"
#include "Legacy/Core/KStartParams.h"
#include "Legacy/Graphics/Core/GfxEngine.h"
#include "Legacy/Graphics/Frames/GfxFrame.h"
#include "Legacy/Graphics/Textures/GfxCharset.h"
#include "Legacy/Graphics/Textures/GfxRaster.h"
#include "Legacy/Graphics/Textures/GfxTexture.h"
#include "Legacy/Graphics/World/GfxCamera.h"
#include "Legacy/Scene/Accumulators/CAccumulator.h"
#include "Legacy/Scene/Ui2d/CManager2d.h"
#include "Legacy/Scene/CSGLeaf.h"
#include "Legacy/Scene/CSGMovable.h"
#include "Legacy/Scene/KSceneGameLayer.h"

#include <cmath>
#include <cstring>

namespace
{
// The immediate 2D primitive of four vertices as two triangles.
constexpr int ScreenTriangleStrip = 4;

// Shared by all screens: the last Open sets both pointers, and closing any screen clears them.
// They own nothing.
CSGMovable* s_pScreenViewNode = nullptr;
GfxCamera* s_pScreenMainCamera = nullptr;

// A missing registry, time manager or time object counts as a running clock.
bool ScreenClockStopped()
{
    const CKYellowPages* pPages = oGetLegacyYellowPages();
    const CTimeManager* pTime = pPages ? static_cast<const CTimeManager*>(pPages->GetTimeManager()) : nullptr;
    return pTime && pTime->GetTime() && pTime->GetTime()->GetState() == IKTime::Stopped;
}
} // namespace

bool KSceneReadDisplayMode(KStartParams* a_pParams)
{
    // Applies to full screen alone. The parameters are written only after every value has been
    // checked, so a false result leaves them as they were.
    if (!a_pParams || a_pParams->m_uFullScreen != 1)
        return false;
    const std::int32_t iMode = GfxEngineGetCurrentVideoMode();
    GfxVideoModeInfo oInfo{};
    if (iMode < 0 || !GfxEngineGetVideoModeInfo(&oInfo, iMode) || oInfo.m_iWidth <= 0 || oInfo.m_iHeight <= 0
        || oInfo.m_iDepth <= 0)
        return false;
    a_pParams->m_uScreenWidth = std::uint32_t(oInfo.m_iWidth);
    a_pParams->m_uScreenHeight = std::uint32_t(oInfo.m_iHeight);
    a_pParams->m_uColorDepth = std::uint32_t(oInfo.m_iDepth);
    return true;
}

CSGMovable* KSceneViewNode()
{
    return s_pScreenViewNode;
}

GfxCamera* KSceneMainCamera()
{
    return s_pScreenMainCamera;
}

CScreen::~CScreen()
{
    Close();
}

void CScreen::MarkCameraDirty()
{
    if (GfxFrame* pFrame = m_pMainCamera ? GfxCameraGetFrame(m_pMainCamera) : nullptr)
        GfxFrameMarkDirty(pFrame);
}

// Needs the colour raster and the main camera, which its callers test for. The window holds half
// extents: 90 degrees on a 1280 x 720 raster gives a tangent of 1 and an aspect of 0.5625, so the
// window is (1, 0.5625). The angle is therefore the horizontal one.
void CScreen::ApplyViewWindow()
{
    const float fT = std::tan(m_fFieldOfView * 0.01745329f * 0.5f);
    m_fAspect = float(m_pColourRaster->m_iHeight) / float(m_pColourRaster->m_iWidth);
    const GfxVector2 vWindow{fT, fT * m_fAspect};
    GfxCameraSetViewWindow(m_pMainCamera, &vWindow);
    MarkCameraDirty();
}

// Returns 1 even when a camera, frame or raster could not be made; the member then stays null and
// later methods test for it. The parameters are kept by pointer, so they have to outlive their use
// by this screen.
int CScreen::Open(KStartParams* a_pParams)
{
    m_pParams = a_pParams;
    // Only the low 24 bits of the display mode are compared and stored, so a change in the top
    // byte alone does not mark the rasters stale.
    if (m_pParams && (m_pParams->m_uDisplayMode & 0xFFFFFFu) != m_uDisplayMode)
    {
        m_uDisplayMode = m_pParams->m_uDisplayMode & 0xFFFFFFu;
        m_uRastersStale = 1;
    }
    // Made before the main camera, which takes over this node's frame and so follows the node as
    // it moves.
    if (const CKCoreFactory* pFactory = oGetLegacyFactory())
        m_pViewNode = dynamic_cast<CSGMovable*>(pFactory->Create(CSGMovable::Category, CSGMovable::ClassId));
    s_pScreenViewNode = m_pViewNode;

    const GfxVector2 vUnit{1.0f, 1.0f}, vNoOffset{0.0f, 0.0f};
    if ((m_pMainCamera = GfxCameraCreate()))
    {
        GfxCameraSetProjection(m_pMainCamera, GfxProjectionPerspective);
        GfxCameraSetViewWindow(m_pMainCamera, &vUnit);
        GfxCameraSetViewOffset(m_pMainCamera, &vNoOffset);
        GfxCameraSetNearClipPlane(m_pMainCamera, 0.05f);
        GfxCameraSetFarClipPlane(m_pMainCamera, 10.0f);
        m_pMainCamera->m_fFogPlane = 5.0f;
        if (m_pViewNode && m_pViewNode->GetFrame())
            GfxCameraSetFrame(m_pMainCamera, m_pViewNode->GetFrame());
        MarkCameraDirty();
    }
    s_pScreenMainCamera = m_pMainCamera;

    m_pOverlayFrame = GfxFrameCreate();
    if ((m_pOverlayCamera = GfxCameraCreate()))
    {
        if (m_pOverlayFrame)
        {
            GfxCameraSetFrame(m_pOverlayCamera, m_pOverlayFrame);
            GfxMatrix& rModel = m_pOverlayFrame->m_oModel;
            // Centred on (0.5, 0.5) with half extents of 0.5, the overlay view spans 0 to 1 on
            // both axes. The right row is negated to mirror x.
            rModel.m_vPos = {0.5f, 0.5f, -1.0f};
            rModel.m_vRight.x = -rModel.m_vRight.x;
            // Assigning the whole word also drops an identity flag, which no longer holds after
            // the changes above.
            rModel.m_uFlags = GfxMatrixOrthonormal;
            GfxFrameMarkDirty(m_pOverlayFrame);
        }
        const GfxVector2 vHalf{0.5f, 0.5f};
        GfxCameraSetViewWindow(m_pOverlayCamera, &vHalf);
        GfxCameraSetViewOffset(m_pOverlayCamera, &vNoOffset);
        // The depth constants are worked out while the camera is still
        // perspective, then it turns parallel.
        GfxCameraSetFarClipPlane(m_pOverlayCamera, 1.9f);
        GfxCameraSetProjection(m_pOverlayCamera, GfxProjectionParallel);
    }

    CreateRasters();

    // The texture starts without a raster; TakeBackBufferCopy adds one on its first use. The
    // single reference set here is the one Close releases.
    if ((m_pBackBuffer = GfxTextureCreate(nullptr)))
    {
        m_pBackBuffer->m_iRefCount = 1;
        m_pBackBuffer->m_uFilterAddressing = 1u | (1u << 8) | (1u << 12);
        GfxTextureSetName(m_pBackBuffer, "BackBufferCopy");
    }
    if (m_pMainCamera)
        GfxCameraSetFarClipPlane(m_pMainCamera, 100.0f);
    // Has to follow CreateRasters, because the aspect ratio comes from the colour raster's size.
    if (HasRasters() && m_pMainCamera)
        ApplyViewWindow();
    PresentAndWait();
    return 1;
}

// Returns 1 also when the window has no area, in which case both rasters stay null.
// RastersNotDestroyed means that an old raster could not be destroyed; its pointer is then kept
// and no new rasters are made.
int CScreen::CreateRasters()
{
    for (GfxRaster** ppRaster : {&m_pColourRaster, &m_pDepthRaster})
    {
        if (!*ppRaster)
            continue;
        // Both cameras let go of the raster before it is destroyed, so neither is left pointing at
        // freed memory.
        for (GfxCamera* pCamera : {m_pMainCamera, m_pOverlayCamera})
            if (pCamera)
                (ppRaster == &m_pColourRaster ? pCamera->m_pFrameBuffer : pCamera->m_pDepthBuffer) = nullptr;
        if (!GfxRasterDestroy(*ppRaster))
            return RastersNotDestroyed;
        *ppRaster = nullptr;
    }
    // In full screen this refreshes the size and depth that RefreshAfterDisplayChange compares the
    // raster with.
    KSceneReadDisplayMode(m_pParams);
    int iWidth = 0, iHeight = 0;
    KMainWindowSize(&iWidth, &iHeight);
    if (iWidth <= 0 || iHeight <= 0)
        return 1;
    m_pColourRaster = GfxRasterCreate(iWidth, iHeight, 32, GfxRasterTypeCamera);
    m_pDepthRaster = GfxRasterCreate(iWidth, iHeight, 0, GfxRasterTypeZBuffer);
    // Both cameras draw into the same pair of rasters, so the overlay lands on top of the main
    // picture without a copy.
    for (GfxCamera* pCamera : {m_pMainCamera, m_pOverlayCamera})
        if (pCamera)
        {
            pCamera->m_pFrameBuffer = m_pColourRaster;
            pCamera->m_pDepthBuffer = m_pDepthRaster;
        }
    return 1;
}

void CScreen::Present()
{
    if (m_pColourRaster)
        GfxRasterShowRaster(m_pColourRaster, nullptr);
}

// Blocks the calling thread for 21 milliseconds when there are rasters to show.
void CScreen::PresentAndWait()
{
    if (!HasRasters())
        return;
    if (m_pMainCamera)
        GfxCameraShowRaster(m_pMainCamera, nullptr);
    Present();
    Present();
    oGetClock().SleepMicroseconds(21000);
}

void CScreen::ShowRaster(bool a_bKeepMode)
{
    if (!HasRasters())
        return;
    // The display mode is handed over only when the caller does not keep the mode, and the stale
    // mark is cleared in that same case.
    if (m_pMainCamera)
        GfxCameraShowRaster(m_pMainCamera, a_bKeepMode ? nullptr : &m_uDisplayMode);
    if (!a_bKeepMode)
        m_uRastersStale = 0;
    // A new display mode is taken up only while the clock is stopped. The test comes after the
    // clearing above, so a mark set here outlasts this call and the mode goes out with the next
    // call that does not keep it.
    if (ScreenClockStopped() && m_pParams && (m_pParams->m_uDisplayMode & 0xFFFFFFu) != m_uDisplayMode)
    {
        m_uDisplayMode = m_pParams->m_uDisplayMode & 0xFFFFFFu;
        m_uRastersStale = 1;
    }
}

void CScreen::SetFieldOfView(float a_fDegrees, bool a_bForce)
{
    // The force flag is for a changed raster size: the angle is then the same, but the window has
    // to be worked out again from the new aspect.
    if (!a_bForce && std::fabs(a_fDegrees - m_fFieldOfView) < 0.001f)
        return;
    // Without rasters or a camera the new angle is not stored either, so the former one stays in
    // effect.
    if (!HasRasters() || !m_pMainCamera)
        return;
    m_fFieldOfView = a_fDegrees;
    ApplyViewWindow();
}

void CScreen::SetFarClipPlane(float a_fFar, float a_fViewDistance)
{
    if (m_pMainCamera)
    {
        GfxCameraSetFarClipPlane(m_pMainCamera, a_fFar);
        MarkCameraDirty();
    }
    m_fViewDistance = a_fViewDistance;
    // The near plane follows the far one: a far plane of 100 gives 0.2, while 1000 would give 2
    // and is held at 0.99.
    SetNearClipPlane(0.002f * a_fFar);
}

void CScreen::SetNearClipPlane(float a_fNear)
{
    if (m_pMainCamera)
        GfxCameraSetNearClipPlane(m_pMainCamera, a_fNear < 0.99f ? a_fNear : 0.99f);
}

GfxVector2 CScreen::GetViewWindow() const
{
    return m_pMainCamera ? m_pMainCamera->m_vViewWindow : GfxVector2{0.0f, 0.0f};
}

bool CScreen::WorldToCamera(GfxVector3& a_rOut, const GfxVector3& a_rPoint) const
{
    if (!HasRasters() || !m_pMainCamera)
        return false;
    GfxVector3TransformPoint(&a_rOut, &a_rPoint, &m_pMainCamera->m_oViewMatrix);
    return true;
}

// For a camera-space point (1, 0.5, 2) on a 1280 x 720 raster the result is (640, 180). Only a
// depth of exactly zero is refused, so true does not mean that the point lies in front of the
// camera or inside the picture.
bool CScreen::WorldToScreen(const GfxVector3& a_rPoint, GfxVector2& a_rOut) const
{
    GfxVector3 v{};
    if (!WorldToCamera(v, a_rPoint) || v.z == 0.0f)
        return false;
    a_rOut = {v.x / v.z * float(m_pColourRaster->m_iWidth), v.y / v.z * float(m_pColourRaster->m_iHeight)};
    return true;
}

int CScreen::RefreshAfterDisplayChange()
{
    // Nothing is rebuilt while the raster still matches the parameters in width, height and depth.
    if (HasRasters() && m_pParams && std::uint32_t(m_pColourRaster->m_iWidth) == m_pParams->m_uScreenWidth
        && std::uint32_t(m_pColourRaster->m_iHeight) == m_pParams->m_uScreenHeight
        && std::uint32_t(m_pColourRaster->m_iDepth) == m_pParams->m_uColorDepth)
        return 1;
    const int iResult = CreateRasters();
    if (iResult != 1)
        return iResult;
    // The steps from here on read the new raster's size, so they have to follow CreateRasters:
    // first the view window, then the 2D viewport, then the copy.
    SetFieldOfView(m_fFieldOfView, true);
    if (CManager2d* pManager = KFindInPages<CManager2d>(&CKYellowPages::GetManager2d);
        pManager && m_pMainCamera)
        pManager->MarkViewportDirty();
    CreateBackBufferCopy(true);
    return 1;
}

void CScreen::CreateBackBufferCopy(bool a_bRecreate)
{
    if (!HasRasters() || !m_pBackBuffer)
        return;
    GfxRaster* pOld = m_pBackBuffer->m_pRaster;
    // With a_bRecreate only an existing copy is replaced, and without it only a missing one is
    // made. A display change therefore creates no copy that nobody has asked for.
    if ((pOld != nullptr) != a_bRecreate)
        return;
    const std::int32_t iWidth = m_pColourRaster->m_iWidth;
    int iLog = 0;
    // Finds the smallest power of two not below the width; the limit of 30 keeps the shift inside
    // a signed 32-bit value. A width of 1920 gives 11 (2048), and two steps less make the copy 512
    // wide.
    while (iLog < 30 && (std::int32_t(1) << iLog) < iWidth)
        ++iLog;
    const std::int32_t iCopyWidth = iLog >= 2 ? std::int32_t(1) << (iLog - 2) : 1;
    if (pOld && pOld->m_iWidth == iCopyWidth && pOld->m_iHeight == iWidth)
        return;
    if (pOld)
    {
        // The texture lets go of the raster before it is destroyed.
        GfxTextureSetRaster(m_pBackBuffer, nullptr);
        m_pBackBuffer->m_pRaster = nullptr;
        GfxRasterDestroy(pOld);
    }
    GfxRaster* pRaster = GfxRasterCreate(iCopyWidth, iWidth, 32, GfxRasterTypeCameraTexture);
    // A raster the texture did not accept has no other owner, so it is destroyed here.
    if (pRaster && !GfxTextureSetRaster(m_pBackBuffer, pRaster))
        GfxRasterDestroy(pRaster);
    // Stamp 0 stands for no picture, so DrawBackBufferCopy refuses until the new raster has been
    // filled.
    m_uCopyStamp = 0;
}

void CScreen::TakeBackBufferCopy()
{
    CreateBackBufferCopy(false);
    GfxRaster* pCopy = m_pBackBuffer ? m_pBackBuffer->m_pRaster : nullptr;
    if (!pCopy || !m_pColourRaster)
        return;
    // The copy is the render target only between push and pop, so each successful push needs its
    // pop before returning.
    if (!GfxRasterPushContext(pCopy))
        return;
    const GfxRect oRect{0, 0, pCopy->m_iWidth, pCopy->m_iHeight};
    GfxRasterRenderScaled(m_pColourRaster, &oRect);
    GfxRasterPopContext();
    // Set only after the picture has been copied, since DrawBackBufferCopy takes the stamp as
    // proof of a fresh copy.
    m_uCopyStamp = KSceneFrameCounter();
}

bool CScreen::DrawBackBufferCopy(float a_fAlpha)
{
    // The frame after 65534 is 1 (the counter skips 0 and 65535).
    const std::uint16_t uFrame = KSceneFrameCounter();
    // The copy is drawn only in the frame right after the one it was taken in: stamp 100 is good
    // in frame 101, and stamp 65534 in frame 1.
    const std::uint16_t uNext = m_uCopyStamp >= 65534 ? 1 : std::uint16_t(m_uCopyStamp + 1);
    if (m_uCopyStamp == 0 || uNext != uFrame || !m_pColourRaster || !m_pBackBuffer || !m_pBackBuffer->m_pRaster
        || !g_pGfxEngine)
        return false;
    const float fWidth = float(m_pColourRaster->m_iWidth), fHeight = float(m_pColourRaster->m_iHeight);
    // Uses the camera being rendered with, or the main camera outside a camera update. Its near
    // plane gives the reciprocal depth, with 1 in place of a division by zero.
    const GfxCamera* pCamera = static_cast<const GfxCamera*>(g_pGfxEngine->m_pCurrentCamera);
    if (!pCamera)
        pCamera = m_pMainCamera;
    const float fRecipZ = pCamera && pCamera->m_fNearPlane != 0.0f ? 1.0f / pCamera->m_fNearPlane : 1.0f;
    GfxIm2dVertex aVertices[4] = {};
    // The corners run top left, bottom left, top right, bottom right, the order a strip needs for
    // its two triangles to fill the rectangle. The texture coordinates below follow the same
    // order.
    const float afX[4] = {0.0f, 0.0f, fWidth, fWidth};
    const float afY[4] = {0.0f, fHeight, 0.0f, fHeight};
    const float afU[4] = {0.0f, 0.0f, 1.0f, 1.0f};
    const float afV[4] = {0.0f, 1.0f, 0.0f, 1.0f};
    for (int k = 0; k < 4; ++k)
    {
        aVertices[k].m_fX = afX[k];
        aVertices[k].m_fY = afY[k];
        aVertices[k].m_fZ = g_pGfxEngine->m_oDevice.m_fZBufferNear;
        aVertices[k].m_fRed = aVertices[k].m_fGreen = aVertices[k].m_fBlue = 255.0f;
        // The alpha is scaled from the 0 to 1 range to 0 to 255 without clamping, so the caller
        // has to stay within it.
        aVertices[k].m_fAlpha = a_fAlpha * 255.0f;
        aVertices[k].m_fU = afU[k];
        aVertices[k].m_fV = afV[k];
        aVertices[k].m_fRecipZ = fRecipZ;
    }
    GfxSetRenderState(6, 0);
    GfxSetRenderState(8, 0);
    GfxSetRenderState(20, 1);
    GfxSetRenderState(10, 5);
    GfxSetRenderState(11, 6);
    GfxSetRenderState(1, 0);
    GfxSetRenderState(14, 0);
    GfxSetRenderState(12, 1);
    GfxSetRenderState(9, 2);
    GfxSetRenderState(1, reinterpret_cast<std::intptr_t>(m_pBackBuffer->m_pRaster));
    const GfxIm2dBatch oBatch{aVertices, 4, nullptr, 0};
    if (g_pGfxEngine->m_oDevice.m_pfnIm2dPrimitive)
        g_pGfxEngine->m_oDevice.m_pfnIm2dPrimitive(const_cast<GfxIm2dBatch*>(&oBatch), nullptr, ScreenTriangleStrip);
    return true;
}

GfxVector2 CScreen::PixelToUnit(const GfxVector2& a_r) const
{
    const float w = m_pColourRaster ? float(m_pColourRaster->m_iWidth) : 0.0f;
    const float h = m_pColourRaster ? float(m_pColourRaster->m_iHeight) : 0.0f;
    return {a_r.x / w, a_r.y / h};
}

GfxVector2 CScreen::UnitToPixel(const GfxVector2& a_r) const
{
    const float w = m_pColourRaster ? float(m_pColourRaster->m_iWidth) : 0.0f;
    const float h = m_pColourRaster ? float(m_pColourRaster->m_iHeight) : 0.0f;
    return {a_r.x * w, a_r.y * h};
}

// Flips y so that it grows upwards: on a 1280 x 720 raster pixel (320, 180) is (0.25, 0.25) and
// becomes (0.25, 0.75).
GfxVector2 CScreen::PixelToUnitUp(const GfxVector2& a_r) const
{
    const GfxVector2 v = PixelToUnit(a_r);
    return {v.x, 1.0f - v.y};
}

GfxVector2 CScreen::UnitToPixelDown(const GfxVector2& a_r) const
{
    // The flip comes before the scaling, while y is still in units; this makes it the inverse of
    // PixelToUnitUp.
    return UnitToPixel(GfxVector2{a_r.x, 1.0f - a_r.y});
}

// Each pointer is cleared once its object is gone, so the call from the destructor does no harm
// after an explicit Close.
void CScreen::Close()
{
    if (m_pOverlayCamera)
    {
        // The camera is taken off its frame before either is destroyed. The overlay frame belongs
        // to this screen and goes next; the main camera's frame belongs to the view node and goes
        // with that.
        GfxCameraSetFrame(m_pOverlayCamera, nullptr);
        GfxCameraDestroy(m_pOverlayCamera);
        m_pOverlayCamera = nullptr;
    }
    if (m_pOverlayFrame)
    {
        GfxFrameDestroy(m_pOverlayFrame);
        m_pOverlayFrame = nullptr;
    }
    if (m_pMainCamera)
    {
        GfxCameraSetFrame(m_pMainCamera, nullptr);
        GfxCameraDestroy(m_pMainCamera);
        m_pMainCamera = nullptr;
    }
    for (GfxRaster** ppRaster : {&m_pColourRaster, &m_pDepthRaster})
        if (*ppRaster)
        {
            GfxRasterDestroy(*ppRaster);
            *ppRaster = nullptr;
        }
    if (m_pBackBuffer)
    {
        GfxTextureRelease(m_pBackBuffer); // its copy raster goes with it
        m_pBackBuffer = nullptr;
    }
    if (m_pViewNode)
    {
        // Orphans whatever still hangs from the view node's frame, so that no child keeps a link
        // to it once the factory destroys the node.
        m_pViewNode->Clear();
        if (const CKCoreFactory* pFactory = oGetLegacyFactory())
            pFactory->Destroy(m_pViewNode);
        m_pViewNode = nullptr;
    }
    s_pScreenViewNode = nullptr;
    s_pScreenMainCamera = nullptr;
}
