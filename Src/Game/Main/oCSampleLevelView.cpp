/*
 * When rendering starts, Build fills three settings records and sets the camera's clear colour,
 * then Attach registers them with the main view's pipeline through one settings user owned by this
 * object. The list handed out holds pointers to members, so nothing in it is freed separately.
 * Release takes the user back when rendering stops, and also before each rebuild.
 */
#include "oCSampleLevelView.h"

#include "Kernel/Time/oSTime.h"
#include "Engine/Camera/oCCamera.h"
#include "Engine/Render/Gl/oGlEngine.h"
#include "Engine/Render/Pipeline/oCGfxView.h"
#include "Engine/Render/Pipeline/oCRenderPipeline.h"
#include "Game/World/oCQ1GraphicSynchronisation.h"

// A run that ends without stopping rendering leaves the pipeline to the
// libraries' release at exit: it is not touched here.
oCSampleLevelView::~oCSampleLevelView()
{
    // With the pointer cleared, the Release below skips the detach.
    m_pPipeline = nullptr;
    Release();
}

void oCSampleLevelView::OnRenderingStarted()
{
    // The cast gives null for another kind of engine, and then nothing is built.
    oGlEngine* pEngine = dynamic_cast<oGlEngine*>(oGetEngine());
    oCGfxView* pView = pEngine != nullptr ? pEngine->GetMainView() : nullptr;
    oCQ1GraphicSynchronisation* pSync = oCQ1GraphicSynchronisation::GetCurrent();
    if (pView == nullptr || pSync == nullptr)
        return;
    // Build has to come first, because Attach ignores an empty settings list.
    Build(*pSync);
    Attach(pView->GetPipeline());
}

void oCSampleLevelView::OnRenderingStopping()
{
    Release();
}

void oCSampleLevelView::Build(oCQ1GraphicSynchronisation& a_rSync)
{
    // Detaches first, so the records are not rewritten while a pipeline still has them.
    Release();
    if (oCCamera* pCamera = a_rSync.GetCamera())
        for (int i = 0; i < 4; ++i)
            pCamera->m_afCapture[i] = kafSky[i];

    // The far ground fades into the sky; creases darken where the level's
    // objects stand on it; what the sun lights brightest glows.
    m_oFog = oCQ1FogSettings();
    // Same colour as the clear colour, so fogged ground and empty background match.
    m_oFog.m_cColor = oCColor(kafSky[0], kafSky[1], kafSky[2], 1.0f);
    m_oFog.m_fNearDistance = 8.0f;
    m_oFog.m_fFarDistance = 40.0f;
    m_oOcclusion = oCSsaoRenderBlocSettings();
    m_oOcclusion.m_fRadius = 0.6f;
    m_oOcclusion.m_fPower = 2.0f;
    m_oOcclusion.m_fMix = 1.0f;
    m_oBloom = oCBloomRenderBlocSettings();
    m_oBloom.m_uKernelSize = 9;
    m_oBloom.m_fExtractThreshold = 0.6f;
    m_oBloom.m_fGlowMix = 1.0f;
    // Emptied so that a second Build does not list the records twice.
    m_vpSettings.Clear();
    for (oIRenderPipelineSettings* pRecord : {static_cast<oIRenderPipelineSettings*>(&m_oFog),
                                              static_cast<oIRenderPipelineSettings*>(&m_oOcclusion),
                                              static_cast<oIRenderPipelineSettings*>(&m_oBloom)})
    {
        pRecord->SetActive(true);
        m_vpSettings.Add(pRecord);
    }
}

void oCSampleLevelView::Attach(oCRenderPipeline* a_pPipeline)
{
    if (a_pPipeline == nullptr || m_vpSettings.IsEmpty())
        return;
    m_pPipeline = a_pPipeline;
    // The single entry is reused on later calls; Release passes this same array back to detach it.
    if (m_vUsers.IsEmpty())
        m_vUsers.Add(oCRenderPipelineSettingsUser());
    m_vUsers[0].m_pOwner = this;
    a_pPipeline->SetSettingsUsers(m_vUsers, true, 1.0f);
}

void oCSampleLevelView::Release()
{
    if (m_pPipeline != nullptr)
    {
        m_pPipeline->DetachSettingsUsers(m_vUsers);
        m_pPipeline = nullptr;
    }
}
