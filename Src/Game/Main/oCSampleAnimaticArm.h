#pragma once

#include "Kernel/Time/oSTime.h"
#include "Engine/Animation/oCBasicAnimaticMesh.h"
#include "Engine/Application/oIEngineModule.h"
#include "Engine/World/Scene/oIGameSceneContext.h"

#include <memory>

class oCGameLevel;
class oCGameScene;

// What the program shows of the sample's animatic component until levels can
// store one: while the current game scene holds legacy level 1's whole
// level ("Levels", "01_Zadaz\\LVL01_All.level.ot"), a basic animatic mesh
// stands at half size in front of the floor, its geometry and its animatics read
// from "Meshes\\Samples\\ArmAnimatics.ot" (an animatic geometry component),
// and plays the component's first group ("Wave") looping: its alternates
// follow each other at their blend-in before each end. The mesh is driven by
// the frame signal step (Update, then ApplyPose) and goes when the scene
// stops (it is one of the scene's contexts while it stands there: the scene
// graph deletes the nodes still in it when it goes) or the level goes. A
// component file that gives no arm is said, with the file and why, through
// the run's fault report (oReportRunFault), once; the level plays on.
//
// An engine module: it listens to the frames from the engine's start to its
// shutdown. Main thread only.
class oCSampleAnimaticArm : public oIEngineModule, public oIGameSceneContext
{
public:
    // Where the mesh's root stands in the level (the shoulder), in front of
    // the floor's right edge, clear of what the level's frame probes show.
    static constexpr float kafPlace[3] = {-3.5f, 0.5f, 0.0f};
    // Its scale: the wave stays clear of the floor and the splash beyond it.
    static constexpr float kfScale = 0.5f;

    oCSampleAnimaticArm() = default;
    ~oCSampleAnimaticArm() override;

    const char* GetModuleName() const override { return "Sample animatic arm"; }
    void Start() override;
    void Shutdown() override;
    void OnSceneStopping() override;

    // The per-frame work (public for the step's binding).
    void OnFrame(const oSTime& a_rTime);
    const oCBasicAnimaticMesh* GetMesh() const { return m_pMesh.get(); }

private:
    // The level the mesh belongs to in that scene, or null.
    static oCGameLevel* FindLevel(oCGameScene& a_rScene);
    // False, nothing kept, when the component's file does not load; false
    // too when a graph listener or a node hook destroyed the mesh while it
    // was created or attached (then nothing of it is touched).
    [[nodiscard]] bool Build(oCGameScene& a_rScene, oCGameLevel& a_rLevel);
    // The component file at a_rsPath gave no arm: said through the run's
    // fault report (the run ends with its fault code).
    static void SayNotShown(const oCString& a_rsPath);
    void Release();

    bool m_bListening = false;
    bool m_bFailed = false;
    oCGameScene* m_pScene = nullptr;
    oCGameLevel* m_pLevel = nullptr;
    oCBasicAnimaticMeshSettings m_oSettings;
    std::unique_ptr<oCBasicAnimaticMesh> m_pMesh;
};
