/*
 * Runs the sample level in a game scene of its own and reports where its sliding entity stands.
 * Load builds the scene and its context, installs the slide and starts the scene; Frame then
 * advances it in fixed steps, and GetSliderPosition reads the result. Release undoes all of this
 * and is also the way out of a failed Load, so it copes with a scene that never started.
 */
#include "oCSampleSlider.h"

#include "Kernel/Diagnostics/oConsole.h"
#include "Kernel/Diagnostics/oSLogLevel.h"
#include "Engine/Entities/Visual/oCEntityCpnt3dNode.h"
#include "Engine/Entities/oCEntity.h"
#include "Engine/Entities/oCEntitySectorGo.h"
#include "Engine/Entities/oCEntitySpawnerGo.h"
#include "Engine/World/Levels/oCGameStream.h"
#include "Engine/World/Levels/oSLevelManager.h"
#include "oSampleLevelEntities.h"

#include <cstdlib>
#include <string>

bool oCSampleSlider::Load()
{
    // Makes a repeated Load start from nothing, with the clock back at zero.
    Release();
    m_pScene = std::make_unique<oCGameScene>();
    m_pContext = std::make_unique<oCEntitySceneContext>();
    m_pScene->AddContext(m_pContext.get());
    oSLoadedLevel* pRecord = nullptr;
    const bool bLoaded = m_pScene->GetLevelManager().LoadLevel(
        oCResourceRef(oSStringRef("Levels"), oSStringRef("Sample.level.ot"), oCGameStream::GetStaticMetaClass()),
        pRecord, true);
    m_pSpawner = bLoaded ? oSampleInstallSlide(*m_pScene) : nullptr;
    // Covers both failures: a level that did not load and one in which no spawner was found.
    if (m_pSpawner == nullptr)
    {
        const char* pWhy = bLoaded ? "holds no SliderSpawner" : "cannot be loaded";
        const std::string sLine = std::string(oSLogLevel::GetLabel(oSLogLevel::Error).GetText()) +
                                  "Sample scene: Levels\\Sample.level.ot " + pWhy + "\n";
        oConsolePrint(sLine.c_str());
        Release();
        return false;
    }
    m_uStepsPerFrame = 1;
    if (const char* pSteps = std::getenv("KORVEL_SAMPLE_SLIDE_STEPS"))
    {
        char* pEnd = nullptr;
        const unsigned long uSteps = std::strtoul(pSteps, &pEnd, 10);
        // The whole value must be a number: "4x" stops at the x and is refused, as are an empty
        // value and 0. A refused value is reported and leaves one step a frame.
        if (pEnd != pSteps && *pEnd == '\0' && uSteps >= 1 && uSteps <= kuMaxStepsPerFrame)
            m_uStepsPerFrame = unsigned(uSteps);
        else
            oConsolePrint((std::string(oSLogLevel::GetLabel(oSLogLevel::Error).GetText()) +
                           "Sample scene: KORVEL_SAMPLE_SLIDE_STEPS=" + pSteps + " is not a number from 1 to " +
                           std::to_string(kuMaxStepsPerFrame) + "; one step a frame\n")
                              .c_str());
    }
    m_pScene->Start();
    // Enables the sector named "Floor" only once the scene has started.
    for (oCGameObject* pObject : m_pScene->GetObjects())
        if (auto* pSector = dynamic_cast<oCEntitySectorGo*>(pObject); pSector != nullptr && pSector->GetName().EqualsCStr("Floor"))
            pSector->Sc_SetEnabled();
    return true;
}

void oCSampleSlider::Frame()
{
    if (!m_pScene)
        return;
    // Time advances by kfStep per step whatever the real frame time, so 4 steps a frame move the
    // scene 4 * kfStep.
    for (unsigned i = 0; i < m_uStepsPerFrame; ++i)
    {
        m_fTime += kfStep;
        m_pScene->Frame(oSTime{kfStep, m_fTime});
    }
}

bool oCSampleSlider::GetSliderPosition(oCVec3& a_rv3Position) const
{
    oCEntity* pEntity = m_pSpawner != nullptr ? m_pSpawner->GetEntity() : nullptr;
    if (pEntity == nullptr)
        return false;
    // The first 3d node component gives the position; the entity's own is used only when it has
    // none. On false the output is left untouched.
    for (oIEntityCpnt* pCpnt : pEntity->GetCpnts())
        if (auto* pNode = dynamic_cast<oCEntityCpnt3dNode*>(pCpnt))
        {
            a_rv3Position = pNode->GetNode().GetTranslation();
            return true;
        }
    a_rv3Position = pEntity->GetPosition();
    return true;
}

void oCSampleSlider::Release()
{
    // The spawner pointer is not owned, so it is dropped before the level it came from is
    // unloaded.
    m_pSpawner = nullptr;
    if (m_pScene)
    {
        if (m_pScene->IsStarted())
            m_pScene->Stop();
        (void)m_pScene->GetLevelManager().UnloadAll(); // a teardown goes on
        m_pScene->RemoveContext(m_pContext.get());
    }
    // The scene goes before the context, whose raw pointer it was given in Load.
    m_pScene.reset();
    m_pContext.reset();
    m_fTime = 0.0f;
}
