#include "Legacy/Scene/CScreen.h"

#include "Common/Kernel/Time/oIClock.h"
#include "Legacy/Core/CKCoreFactory.h"
#include "Legacy/Core/CKYellowPages.h"
#include "Legacy/Core/CTimeManager.h"
#include "Legacy/Core/IKTime.h"
#include "Legacy/Core/KStartParams.h"
#include "Legacy/Graphics/Frames/GfxFrame.h"
#include "Legacy/Graphics/Textures/GfxRaster.h"
#include "Legacy/Graphics/Textures/GfxTexture.h"
#include "Legacy/Graphics/World/GfxCamera.h"
#include "Legacy/Scene/CSGMovable.h"
#include "Legacy/Scene/KSceneGameLayer.h"

#include <cmath>
#include <cstring>

namespace
{
CSGMovable* s_pScreenViewNode = nullptr;
GfxCamera* s_pScreenMainCamera = nullptr;

bool ScreenClockStopped()
{
    const CKYellowPages* pPages = oGetLegacyYellowPages();
    const CTimeManager* pTime = pPages ? static_cast<const CTimeManager*>(pPages->GetTimeManager()) : nullptr;
    return pTime && pTime->GetTime() && pTime->GetTime()->GetState() == IKTime::Stopped;
}
} // namespace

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

void CScreen::ApplyViewWindow()
{
    const float fT = std::tan(m_fFieldOfView * 0.01745329f * 0.5f);
    m_fAspect = float(m_pColourRaster->m_iHeight) / float(m_pColourRaster->m_iWidth);
    const GfxVector2 vWindow{fT, fT * m_fAspect};
    GfxCameraSetViewWindow(m_pMainCamera, &vWindow);
    MarkCameraDirty();
}

int CScreen::Open(KStartParams* a_pParams)
{
    m_pParams = a_pParams;
    if (m_pParams && (m_pParams->m_uDisplayMode & 0xFFFFFFu) != m_uDisplayMode)
    {
        m_uDisplayMode = m_pParams->m_uDisplayMode & 0xFFFFFFu;
        m_uRastersStale = 1;
    }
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
            rModel.m_vPos = {0.5f, 0.5f, -1.0f};
            rModel.m_vRight.x = -rModel.m_vRight.x;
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

    if ((m_pBackBuffer = GfxTextureCreate(nullptr)))
    {
        m_pBackBuffer->m_iRefCount = 1;
        m_pBackBuffer->m_uFilterAddressing = 1u | (1u << 8) | (1u << 12);
        GfxTextureSetName(m_pBackBuffer, "BackBufferCopy");
    }
    if (m_pMainCamera)
        GfxCameraSetFarClipPlane(m_pMainCamera, 100.0f);
    if (HasRasters() && m_pMainCamera)
        ApplyViewWindow();
    PresentAndWait();
    return 1;
}

int CScreen::CreateRasters()
{
    for (GfxRaster** ppRaster : {&m_pColourRaster, &m_pDepthRaster})
    {
        if (!*ppRaster)
            continue;
        for (GfxCamera* pCamera : {m_pMainCamera, m_pOverlayCamera})
            if (pCamera)
                (ppRaster == &m_pColourRaster ? pCamera->m_pFrameBuffer : pCamera->m_pDepthBuffer) = nullptr;
        if (!GfxRasterDestroy(*ppRaster))
            return RastersNotDestroyed;
        *ppRaster = nullptr;
    }
    // Asking the library's current display mode goes through its device;
    // the null device has none to report, so the parameters keep theirs.
    int iWidth = 0, iHeight = 0;
    KMainWindowSize(&iWidth, &iHeight);
    if (iWidth <= 0 || iHeight <= 0)
        return 1;
    m_pColourRaster = GfxRasterCreate(iWidth, iHeight, 32, GfxRasterTypeCamera);
    m_pDepthRaster = GfxRasterCreate(iWidth, iHeight, 0, GfxRasterTypeZBuffer);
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
    if (m_pMainCamera)
        GfxCameraShowRaster(m_pMainCamera, a_bKeepMode ? nullptr : &m_uDisplayMode);
    if (!a_bKeepMode)
        m_uRastersStale = 0;
    if (ScreenClockStopped() && m_pParams && (m_pParams->m_uDisplayMode & 0xFFFFFFu) != m_uDisplayMode)
    {
        m_uDisplayMode = m_pParams->m_uDisplayMode & 0xFFFFFFu;
        m_uRastersStale = 1;
    }
}

void CScreen::SetFieldOfView(float a_fDegrees, bool a_bForce)
{
    if (!a_bForce && std::fabs(a_fDegrees - m_fFieldOfView) < 0.001f)
        return;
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
    if (HasRasters() && m_pParams && std::uint32_t(m_pColourRaster->m_iWidth) == m_pParams->m_uScreenWidth
        && std::uint32_t(m_pColourRaster->m_iHeight) == m_pParams->m_uScreenHeight
        && std::uint32_t(m_pColourRaster->m_iDepth) == m_pParams->m_uColorDepth)
        return 1;
    const int iResult = CreateRasters();
    if (iResult != 1)
        return iResult;
    SetFieldOfView(m_fFieldOfView, true);
    m_uCopyStamp = 0;
    return 1;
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

GfxVector2 CScreen::PixelToUnitUp(const GfxVector2& a_r) const
{
    const GfxVector2 v = PixelToUnit(a_r);
    return {v.x, 1.0f - v.y};
}

GfxVector2 CScreen::UnitToPixelDown(const GfxVector2& a_r) const
{
    return UnitToPixel(GfxVector2{a_r.x, 1.0f - a_r.y});
}

void CScreen::Close()
{
    if (m_pOverlayCamera)
    {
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
        m_pViewNode->Clear();
        if (const CKCoreFactory* pFactory = oGetLegacyFactory())
            pFactory->Destroy(m_pViewNode);
        m_pViewNode = nullptr;
    }
    s_pScreenViewNode = nullptr;
    s_pScreenMainCamera = nullptr;
}
