/*
 * Sets up, drives and tears down the library side of the renderer. Open creates the screen first,
 * then the world, the lights, the clone manager, the accumulators and the 2D manager; Close undoes
 * this and may be called again, since each pointer is tested and then cleared. Load fills the
 * lights and fog fields that Open prepared and publishes the scene root in the registry. Drawing
 * has two entry points: RenderAccumulators works inside the main camera's update and RenderScene
 * inside the overlay camera's, and both share ApplyRenderStates.
 */
#include "Legacy/Scene/CRenderer.h"

#include "Legacy/Core/CKCoreFactory.h"
#include "Legacy/Core/CKTClassRegistration.h"
#include "Legacy/Core/CKLoadingManager.h"
#include "Legacy/Core/CKYellowPages.h"
#include "Legacy/Core/CTimeManager.h"
#include "Legacy/Core/IKTime.h"
#include "Legacy/Graphics/Frames/GfxFrame.h"
#include "Legacy/Graphics/Toolkit2D/Gfx2dContext.h"
#include "Legacy/Graphics/World/GfxCamera.h"
#include "Legacy/Graphics/World/GfxLight.h"
#include "Legacy/Graphics/World/GfxWorld.h"
#include "Legacy/Graphics/World/GfxWorldObjects.h"
#include "Legacy/Scene/CKDebugTextOut.h"
#include "Legacy/Scene/Ui2d/CManager2d.h"
#include "Legacy/Scene/Accumulators/CAccumulator.h"
#include "Legacy/Scene/Clones/CCloneManager.h"
#include "Legacy/Scene/CSGRootNode.h"
#include "Legacy/Scene/CScreen.h"
#include "Legacy/Scene/KSceneRecords.h"

#include <cstdio>

namespace
{
const CKTClassRegistration<CRenderer> s_oRendererRegistration(13, 1);

// Gives a new light full white, which stays until Load reads a colour from the level. Open asks
// for type 2 as the ambient and type 1 as the directional light.
GfxLight* RendererLight(std::uint8_t a_uType)
{
    GfxLight* pLight = GfxLightCreate(a_uType);
    if (pLight)
    {
        pLight->m_oColour = GfxRGBAReal{1.0f, 1.0f, 1.0f, 1.0f};
        pLight->m_oHead.m_oObject.m_uFlags = 1;
    }
    return pLight;
}

// The 16 bytes are consumed even without a light, so the fields after them are still read from the
// right place.
bool RendererReadColour(IKFile* a_pFile, GfxLight* a_pLight)
{
    float afColour[4] = {};
    if (a_pFile->ReadValues(afColour, 4, 4) != 16)
        return false;
    if (a_pLight)
        a_pLight->m_oColour = GfxRGBAReal{afColour[0], afColour[1], afColour[2], afColour[3]};
    return true;
}
} // namespace

CRenderer::~CRenderer()
{
    // A virtual call from a destructor runs this class's Close, not one of a derived class.
    Close();
}

void CRenderer::Clear()
{
    CKYellowPages* pPages = oGetLegacyYellowPages();
    // The registry is cleared only while it still holds this renderer's root; a root published by
    // someone else stays.
    if (pPages && m_pSceneRoot && pPages->GetSceneRoot() == m_pSceneRoot)
        pPages->SetSceneRoot(nullptr);
    m_pSceneRoot = nullptr;
}

int CRenderer::DeclareSave(int a_iKind)
{
    if (a_iKind == KSaveLevel && m_pCloneManager)
        m_pCloneManager->DeclareSave(a_iKind);
    if (a_iKind == KSaveLevel && m_pSceneRoot)
        m_pSceneRoot->DeclareSave(KSaveLevel);
    if (m_pManager2d)
        m_pManager2d->DeclareSave(a_iKind);
    return 1;
}

int CRenderer::Load(IKFile* a_pFile, int a_iKind)
{
    int iResult = 1;
    if (a_iKind == KSaveLevel)
    {
        GfxRGBA oFog{};
        // The fields add up to RecordSize: 4 + 16 + 16 + 4 + 4 + 4 + 1 = 49. The chain stops at
        // the first failed read and later members keep their values, but the lines below still
        // run.
        if (!KSceneReadRef(a_pFile, m_pSceneRoot) || !RendererReadColour(a_pFile, m_pAmbient)
            || !RendererReadColour(a_pFile, m_pDirectional) || a_pFile->ReadValues(&oFog, 1, 4) != 4
            || !KSceneReadValue(a_pFile, m_fFogStart) || !KSceneReadValue(a_pFile, m_uRenderFlags)
            || !KSceneReadValue(a_pFile, m_uLastByte))
            iResult = 0;
        m_oFogColour = oFog;
        // Bit 1 would make RenderAccumulators clear instead of draw, and bit 5 is set by that
        // method itself, so neither is carried over from a file: 0x43 becomes 0x41.
        m_uRenderFlags &= ~0x3Eu;
    }
    if (CKYellowPages* pPages = oGetLegacyYellowPages())
        pPages->SetSceneRoot(m_pSceneRoot);
    return iResult;
}

int CRenderer::Open(KStartParams* a_pParams)
{
    // 1.
    m_pScreen = new CScreen();
    // On failure the screen object stays in m_pScreen, and Close deletes it.
    if (m_pScreen->Open(a_pParams) != 1)
        return 0;
    // 2.
    const GfxBBox oBox{{100000.0f, 100000.0f, 100000.0f}, {-100000.0f, -100000.0f, -100000.0f}};
    // The world has to exist before the cameras and lights, which are added to it below. The box
    // is given with its larger corner first.
    m_pWorld = GfxWorldCreate(&oBox);
    for (GfxCamera* pCamera : {m_pScreen->GetMainCamera(), m_pScreen->GetOverlayCamera()})
        if (pCamera && m_pWorld)
        {
            GfxWorldAddCamera(pCamera, m_pWorld);
            if (GfxFrame* pFrame = GfxCameraGetFrame(pCamera))
                GfxFrameMarkDirty(pFrame);
        }
    // 3.
    m_pAmbient = RendererLight(2);
    if (m_pAmbient && m_pWorld)
        GfxWorldAddLightCallback(m_pAmbient, m_pWorld);
    m_pDirectional = RendererLight(1);
    if (m_pDirectional)
    {
        if (GfxFrame* pFrame = GfxFrameCreate())
        {
            // sqrt(0.5) is about 0.707, which makes (s, s, 0) an axis of length 1.
            // GfxCombineReplace sets the 45 degree turn instead of adding it to an earlier one.
            const float s = GfxSqrt(0.5f);
            const GfxVector3 vAxis{s, s, 0.0f};
            GfxFrameRotate(pFrame, &vAxis, 45.0f, GfxCombineReplace);
            GfxLightSetFrame(m_pDirectional, pFrame);
            GfxFrameMarkDirty(pFrame);
        }
        if (m_pWorld)
            GfxWorldAddLightCallback(m_pDirectional, m_pWorld);
    }
    // 4.
    if (const CKCoreFactory* pFactory = oGetLegacyFactory())
        m_pCloneManager = dynamic_cast<CCloneManager*>(pFactory->Create(13, 3));
    if (m_pCloneManager)
        m_pCloneManager->SetRenderer(this);
    // 5.
    m_ppAccumulators = KSceneAccumulatorTable();
    m_ppAccumulators[1]->SetFlag(false);
    m_ppAccumulators[10]->SetFlag(true);
    m_ppAccumulators[11]->SetFlag(true);
    // The whole table is bound to this renderer, including the entries past PassAccumulatorCount
    // that RenderAccumulators does not visit. Close unbinds them with a null Reset and drops the
    // table without deleting it.
    for (int i = 0; i < KSceneAccumulatorCount; ++i)
        m_ppAccumulators[i]->Reset(this);
    // 6.
    if (const CKCoreFactory* pFactory = oGetLegacyFactory())
        m_pManager2d = dynamic_cast<CManager2d*>(pFactory->Create(13, 16));
    if (m_pManager2d)
    {
        // Published before Init, so that the registry already answers with the manager while Init
        // runs.
        if (CKYellowPages* pPages = oGetLegacyYellowPages())
            pPages->SetManager2d(m_pManager2d);
        m_pManager2d->Init();
        // Remembers whether the toolkit really opened, so that Close closes it only then.
        if (m_pScreen->GetOverlayCamera())
            m_b2dOpen = Gfx2dOpen(m_pScreen->GetOverlayCamera()) != 0;
    }
    return 1;
}

void CRenderer::Close()
{
    // The manager's fonts live in the toolkit's pools.
    if (m_pManager2d)
        m_pManager2d->ClearFonts();
    if (m_b2dOpen)
        Gfx2dClose();
    m_b2dOpen = false;
    if (m_pManager2d)
    {
        CKYellowPages* pPages = oGetLegacyYellowPages();
        if (pPages && pPages->GetManager2d() == m_pManager2d)
            pPages->SetManager2d(nullptr);
        if (const CKCoreFactory* pFactory = oGetLegacyFactory())
            pFactory->Destroy(m_pManager2d);
        m_pManager2d = nullptr;
    }
    if (m_pScreen)
    {
        // The cameras come from the screen, so they leave the world before the screen is closed
        // and deleted.
        for (GfxCamera* pCamera : {m_pScreen->GetMainCamera(), m_pScreen->GetOverlayCamera()})
            if (pCamera && m_pWorld)
                GfxWorldRemoveCamera(pCamera, m_pWorld);
        m_pScreen->Close();
        delete m_pScreen;
        m_pScreen = nullptr;
    }
    for (GfxLight** ppLight : {&m_pAmbient, &m_pDirectional})
        if (*ppLight)
        {
            if (m_pWorld)
                GfxWorldRemoveLight(*ppLight, m_pWorld);
            // The frame is fetched before the light lets go of it, as the pointer would be lost
            // afterwards. Open gives a frame only to the directional light, hence the null test.
            GfxFrame* pFrame = GfxLightGetFrame(*ppLight);
            GfxLightSetFrame(*ppLight, nullptr);
            if (pFrame)
                GfxFrameDestroy(pFrame);
            GfxLightDestroy(*ppLight);
            *ppLight = nullptr;
        }
    if (m_ppAccumulators)
        for (int i = 0; i < KSceneAccumulatorCount; ++i)
            m_ppAccumulators[i]->Reset(nullptr);
    m_ppAccumulators = nullptr;
    if (m_pCloneManager)
    {
        if (const CKCoreFactory* pFactory = oGetLegacyFactory())
            pFactory->Destroy(m_pCloneManager);
        m_pCloneManager = nullptr;
    }
    // The world goes after the cameras and lights have been taken out of it.
    if (m_pWorld)
        GfxWorldDestroy(m_pWorld);
    m_pWorld = nullptr;
    Clear();
}

// The four times form a ring that starts as zeros, so the mean is low until four frames have been
// added: a first frame of 16 ms shows as 4.00 ms.
std::string CRenderer::BuildStatisticsLine(int a_iFramesPerSecond, float a_fFrameMilliseconds, int a_iLoading)
{
    m_afFrameTimes[m_iNextFrameTime] = a_fFrameMilliseconds;
    m_iNextFrameTime = (m_iNextFrameTime + 1) % 4;
    const float fMean = (m_afFrameTimes[0] + m_afFrameTimes[1] + m_afFrameTimes[2] + m_afFrameTimes[3]) / 4.0f;
    char acLine[96];
    int iLength = std::snprintf(acLine, sizeof acLine, "%2d fps %2.2f ms ", a_iFramesPerSecond, double(fMean));
    // snprintf answers the length it wanted, which may exceed the buffer; the test keeps the
    // remaining size from wrapping below zero. Only the low byte of the progress is shown, so 300
    // would print as 44.
    if (a_iLoading >= 0 && iLength > 0 && iLength < int(sizeof acLine))
        iLength += std::snprintf(acLine + iLength, sizeof acLine - std::size_t(iLength), "%3d %% ", a_iLoading & 0xFF);
    if (iLength > 0 && iLength < int(sizeof acLine))
        std::snprintf(acLine + iLength, sizeof acLine - std::size_t(iLength), "%7s", "PC");
    return acLine;
}

CAccumulator* CRenderer::GetAccumulator(int a_iIndex) const
{
    return m_ppAccumulators && a_iIndex >= 0 && a_iIndex < KSceneAccumulatorCount ? m_ppAccumulators[a_iIndex] : nullptr;
}

int CRenderer::RenderAccumulators()
{
    if (!m_ppAccumulators)
        return 0;
    GfxCamera* pCamera = m_pScreen ? m_pScreen->GetMainCamera() : nullptr;
    // A far plane of 1000 and a fog start of 80 put the fog plane at 800.
    if (pCamera)
        pCamera->m_fFogPlane = pCamera->m_fFarPlane * m_fFogStart * 0.01f;
    // Without a camera update nothing can be drawn: the lists are emptied
    // so that nothing queued is kept into the next frame.
    const bool bBegun = pCamera && GfxCameraBeginUpdate(pCamera);
    const bool bClear = !bBegun || (m_uRenderFlags & 0x2u) != 0;
    for (int i = 0; i < PassAccumulatorCount; ++i)
    {
        if (bClear)
        {
            m_ppAccumulators[i]->Clear();
            continue;
        }
        // Applied again for each accumulator, so that none depends on the states left by the one
        // before.
        ApplyRenderStates();
        m_ppAccumulators[i]->Flush();
    }
    if (!bBegun)
        return 0;
    // Only the low byte counts: 0x41 passes and becomes 0x61, while 0x100 does not. A begun update
    // implies a screen, so m_pScreen needs no test here.
    if ((m_uRenderFlags & 0xFFu) >= 0x40u)
    {
        m_uRenderFlags |= 0x20u;
        m_pScreen->DrawBackBufferCopy(m_fOverlayAlpha);
    }
    GfxCameraEndUpdate(pCamera);
    return 1;
}

void CRenderer::AddStatisticsLine()
{
    CKDebugTextOut* pOut = KGetDebugTextOut();
    if (!pOut)
        return;
    const CKYellowPages* pPages = oGetLegacyYellowPages();
    const CTimeManager* pTime = pPages ? static_cast<const CTimeManager*>(pPages->GetTimeManager()) : nullptr;
    const CKLoadingManager* pLoading =
        KFindInPages<const CKLoadingManager>(&CKYellowPages::GetLoadingManager);
    // The rate is cut to a whole number, so 59.9 shows as 59. A missing time manager gives 0 for
    // both figures, and a missing loading manager gives -1, which leaves the progress out of the
    // line.
    const int iFps = pTime ? int(pTime->GetFramesPerSecond()) : 0;
    const float fMilliseconds = pTime && pTime->GetTime() ? pTime->GetTime()->GetDelta() * 1000.0f : 0.0f;
    pOut->AddLine(BuildStatisticsLine(iFps, fMilliseconds, pLoading ? pLoading->GetProgress() : -1).c_str());
}

void CRenderer::EndDebugText() const
{
    CKDebugTextOut* pOut = KGetDebugTextOut();
    if (!pOut)
        return;
    if (ShowsStatistics())
        pOut->Flush();
    else
        pOut->Reset();
}

void CRenderer::ApplyRenderStates() const
{
    GfxSetRenderState(6, 1);
    GfxSetRenderState(8, 1);
    GfxSetRenderState(1, 0);
    GfxSetRenderState(7, 2);
    GfxSetRenderState(20, 2);
    GfxSetRenderState(10, 5);
    GfxSetRenderState(11, 6);
    if (m_uRenderFlags & 0x1u)
    {
        GfxSetRenderState(14, 1);
        GfxSetRenderState(16, 1);
        // Packs the colour with full alpha on top: red 0x10, green 0x20 and blue 0x30 give
        // 0xFF102030.
        const std::uint32_t uColour = 0xFF000000u | std::uint32_t(m_oFogColour.m_uRed) << 16
                                      | std::uint32_t(m_oFogColour.m_uGreen) << 8 | m_oFogColour.m_uBlue;
        GfxSetRenderState(15, std::intptr_t(uColour));
    }
    else
        GfxSetRenderState(14, 0);
}

// The statistics line is added before the text is ended, so it appears in the same frame, and the
// flush happens while the camera's update is open.
int CRenderer::RenderScene()
{
    GfxCamera* pCamera = m_pScreen ? m_pScreen->GetOverlayCamera() : nullptr;
    if (!pCamera || !GfxCameraBeginUpdate(pCamera))
        return 0;
    AddStatisticsLine();
    ApplyRenderStates();
    // Has to follow ApplyRenderStates, which turns state 14 on when render flags bit 0 is set.
    GfxSetRenderState(14, 0);
    EndDebugText();
    GfxCameraEndUpdate(pCamera);
    return 1;
}
