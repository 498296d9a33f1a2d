/*
 * Each frame signal compares the current scene and its level with those the arm was built for,
 * releases the arm when either differs, and builds it once a started scene holds the level. Build
 * carries the component's animatic set into a new mesh's player as bytes, then creates, attaches
 * and starts the mesh. A set m_pMesh marks the arm as standing, while m_bFailed ends further
 * attempts for the life of the object. Release is reached from the frame check, the scene's stop
 * and Shutdown, so it accepts having nothing to undo.
 */
#include "oCSampleAnimaticArm.h"

#include "Common/Files/oFileSystem.h"
#include "Common/Files/oObjectLoadSave.h"
#include "Common/Files/oResourceRoot.h"
#include "Kernel/Diagnostics/oConsole.h"
#include "Kernel/Diagnostics/oRunFault.h"
#include "Engine/Animation/oCAlternateAnimatic.h"
#include "Engine/Animation/oCAnimaticGeometryGoCpt.h"
#include "Engine/Animation/oCAnimaticsGroup.h"
#include "Engine/Scheduling/oCSignalScheduleStep.h"
#include "Engine/World/Levels/oSLevelManager.h"
#include "Game/World/oCQ1GameScene.h"

#include <string>

namespace
{
constexpr const char* s_pComponentFile = "Meshes\\Samples\\ArmAnimatics.ot";
} // namespace

void oCSampleAnimaticArm::SayNotShown(const oCString& a_rsPath)
{
    // The sample root's own file: a run without it is not the sample's.
    const std::string sLine = std::string("Sample animatic arm: ") + a_rsPath.GetText() + " " +
                              oUnusableFileState(oSStringRef(a_rsPath)).GetText() + "; the arm is not shown";
    oReportRunFault(sLine.c_str());
}

oCSampleAnimaticArm::~oCSampleAnimaticArm()
{
    // Covers a run that ends without Shutdown; after one, the cleared flag and null pointers make
    // this call do nothing.
    Shutdown();
}

void oCSampleAnimaticArm::Start()
{
    if (m_bListening)
        return;
    // Without a step the flag stays false, so a later Start can still bind.
    if (oCSignalScheduleStep* pStep = oGetFrameSignalStep())
    {
        pStep->Add<&oCSampleAnimaticArm::OnFrame>(this);
        m_bListening = true;
    }
}

void oCSampleAnimaticArm::Shutdown()
{
    if (m_bListening)
    {
        if (oCSignalScheduleStep* pStep = oGetFrameSignalStep())
            pStep->Remove<&oCSampleAnimaticArm::OnFrame>(this);
        m_bListening = false;
    }
    Release();
}

oCGameLevel* oCSampleAnimaticArm::FindLevel(oCGameScene& a_rScene)
{
    oCResourceRef oWhole;
    oWhole.Set(oSStringRef("Levels"), oSStringRef("01_Zadaz\\LVL01_All.level.ot"));
    oSLoadedLevel* pLoaded = a_rScene.GetLevelManager().FindLevel(oWhole);
    return pLoaded ? &pLoaded->m_oLevel : nullptr;
}

void oCSampleAnimaticArm::OnSceneStopping()
{
    Release();
}

void oCSampleAnimaticArm::OnFrame(const oSTime& a_rTime)
{
    oCGameScene* pScene = oCQ1GameScene::GetCurrent();
    // A scene that is not started counts as having no level, so the arm is neither built nor kept
    // in it.
    oCGameLevel* pLevel = pScene && pScene->IsStarted() ? FindLevel(*pScene) : nullptr;
    if (m_pMesh && (pScene != m_pScene || pLevel != m_pLevel))
        Release();
    // Runs in the same frame as a release above, so a change of scene can replace the arm at once.
    if (!m_pMesh && pLevel && !m_bFailed && !Build(*pScene, *pLevel))
    {
        // Not placed, or the mesh went while it was placed: not tried again.
        m_bFailed = true;
        return;
    }
    if (!m_pMesh)
        return;
    m_pMesh->Update(a_rTime.m_fDelta);
    m_pMesh->ApplyPose();
}

bool oCSampleAnimaticArm::Build(oCGameScene& a_rScene, oCGameLevel& a_rLevel)
{
    // The component's stored form: its geometry, then its player's set.
    oCAnimaticGeometryGoCpt oComponent;
    oCString sPath = oGetResourceRootPath();
    // No separator is added here, so the root path has to bring its own.
    sPath.Append(oSStringRef(s_pComponentFile));
    oCTVector<std::uint8_t> vSet;
    if (!LoadObjectFile(&oComponent, sPath, false) || !SaveToBinaryBuffer(&oComponent.m_oPlayer.GetSet(), vSet))
    {
        SayNotShown(sPath);
        return false;
    }
    m_oSettings.m_rGeometryRef = static_cast<const oCResourceRef&>(oComponent.m_rGeometry);
    m_oSettings.m_fUniformScale = kfScale;
    m_oSettings.LoadResources();
    m_pMesh.reset(m_oSettings.CreateMesh());
    // oComponent dies with this call, so the player gets its own set, read back from the bytes. On
    // failure nothing is registered with the scene yet, and dropping the mesh and the settings'
    // resources undoes everything.
    if (!LoadFromBinaryBuffer(vSet, &m_pMesh->GetPlayer().GetSet()))
    {
        m_pMesh.reset();
        m_oSettings.ReleaseResources();
        SayNotShown(sPath);
        return false;
    }
    // Stored before Create and Attach, so that a Release called from inside them finds the scene
    // to unregister from.
    m_pScene = &a_rScene;
    m_pLevel = &a_rLevel;
    a_rScene.AddContext(this);
    // A graph listener or a node hook may destroy the mesh (through this
    // module's release) while it is built or enters the scene's graph.
    if (!m_pMesh->Create(&a_rScene, &a_rLevel))
        return false;
    m_pMesh->GetRootNode().SetTranslation(oCVec3(kafPlace[0], kafPlace[1], kafPlace[2]));
    if (!m_pMesh->Attach())
        return false;
    oCAnimaticsPlayer& rPlayer = m_pMesh->GetPlayer();
    rPlayer.Activate();
    oSAnimaticPlayParams oLoop;
    oLoop.m_bLoop = true;
    // A null result does not fail the build: the mesh stays and only the console line is left out.
    const oCAlternateAnimatic* pStarted = rPlayer.PlayGroup(0, oLoop, 0.0f);
    // Said once per placement, when the first alternate found its clip.
    if (pStarted && pStarted->GetClip() && rPlayer.GetCurrentGroup())
    {
        oCString sLine("Sample animatic arm: plays group ");
        sLine.Append(rPlayer.GetCurrentGroup()->m_sName);
        sLine.AppendChar('\n');
        oConsolePrint(sLine.GetText());
    }
    m_pMesh->Update(0.0f);
    m_pMesh->ApplyPose();
    return true;
}

void oCSampleAnimaticArm::Release()
{
    // The mesh and the scene are tested separately, and both are null afterwards, so a repeated
    // call does nothing. The settings' resources go last, after the mesh made from them.
    if (m_pMesh)
    {
        m_pMesh->GetPlayer().Stop();
        m_pMesh->GetPlayer().Deactivate();
        m_pMesh->Release();
        m_pMesh->Detach();
        m_pMesh.reset();
        m_oSettings.ReleaseResources();
    }
    if (m_pScene)
        m_pScene->RemoveContext(this);
    m_pScene = nullptr;
    m_pLevel = nullptr;
}
