#include "oCSampleUiEntity.h"

#include "Engine/Camera/oCCamera.h"
#include "Engine/Entities/oCEntity.h"
#include "Engine/Game/oCGameUiDesktop.h"
#include "Engine/Game/oIGame.h"
#include "oSampleUiTemplates.h"

void oCSampleUiEntity::Spawn(oIGame& a_rGame, const oCCamera& a_rCamera)
{
    if (m_pEntity || a_rGame.GetUiDesktop() == nullptr)
        return;
    a_rGame.GetGameCamera() = a_rCamera;
    // The desktop places windows at world points in its first layer's
    // measure; the engine's own game makes none (the plate itself stays in
    // the content window).
    oCGameUiDesktop* pDesktop = a_rGame.GetUiDesktop();
    if (pDesktop->GetLayerNames().IsEmpty())
        pDesktop->AddLayer(0, "Sample");
    m_pScene = std::make_unique<oCGameScene>();
    m_pScene->Attach(&a_rGame);
    m_pContext = std::make_unique<oCEntitySceneContext>();
    m_pScene->AddContext(m_pContext.get());
    m_pContext->OnSceneStarting();
    m_pTemplate = std::make_unique<oCEntitySettings>();
    oSampleBuildUiTemplate(*m_pTemplate);
    m_pTemplate->Register();
    m_pTemplate->LateRegister();
    m_pEntity = std::make_unique<oCEntity>(m_pTemplate.get());
    m_pEntity->m_pSceneContext = m_pContext.get();
    // No listener is bound before the spawn: the entity stays.
    if (!m_pEntity->SetPosition(oCVec3(4.0f, 3.2f, -1.5f)))
        return;
    m_pEntity->Spawn(nullptr);
}

void oCSampleUiEntity::Frame(const oSTime& a_rTime)
{
    if (!m_pScene)
        return;
    // A step that ended the scene ends the frame; the main run is the last step.
    if (!m_pScene->GetUnscaledScheduler().Run(a_rTime))
        return;
    (void)m_pScene->GetMainScheduler().Run(a_rTime);
}

void oCSampleUiEntity::Release()
{
    if (m_pEntity)
        m_pEntity->Despawn();
    m_pEntity.reset();
    if (m_pContext)
    {
        m_pContext->OnSceneStopping();
        m_pContext->OnSceneStopped();
        m_pScene->RemoveContext(m_pContext.get());
        m_pScene->Detach();
    }
    m_pContext.reset();
    m_pScene.reset();
    if (m_pTemplate)
        m_pTemplate->Unregister();
    m_pTemplate.reset();
}
