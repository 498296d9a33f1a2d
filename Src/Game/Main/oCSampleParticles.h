#pragma once

#include "Engine/Application/oIEngineModule.h"
#include "Engine/Scene/oI3dObject.h"
#include "Engine/Vfx/Particles/oC3dParticleEffect.h"

class oC3dParticleEffectSetting;
class oCBasic3dGraphNode;

// The sample's particles until levels can store effects: one particle
// effect of soft dots (a point emitter, warm dots drifting up slowly from a
// disc of 0.3 m, renewed there, a billboard of the sample root's default particle material
// "samples\Materials\default_particle.mat.ot", added over the scene in the
// remaster look's forward layer) on a node under the legacy
// synchronisation's anchor, right of level 1's crate, where the
// program's frame shows them.
//
// Beside them, a smoke effect: grey puffs of the sample root's smoke
// material "samples\Materials\smoke.mat.ot" (a 2 x 4 atlas) rising from
// a point, each turned at random about the view, growing (size ramp),
// fading in then out (alpha ramp) and stepping through the atlas frames
// over its life (sub-image index), on a node of its own.
//
// An engine module: the effects and their nodes are built when rendering
// starts and freed when it stops. The node joins the game scene's graph
// with the anchor; the effect starts then (a burst, then emission) and
// runs in that graph's particle step, which it leaves when the node leaves
// the graph (before the scene and its step go).
class oCSampleParticles : public oIEngineModule
{
public:
    // Where the dots rise from, in the anchor's space.
    static constexpr float kafPlace[3] = {-1.8f, 0.3f, -1.3f};
    // Where the smoke rises from, in the anchor's space.
    static constexpr float kafSmokePlace[3] = {1.6f, 0.1f, -1.3f};

    oCSampleParticles() = default;
    ~oCSampleParticles() override;

    const char* GetModuleName() const override { return "Sample particles"; }
    void OnRenderingStarted() override;
    void OnRenderingStopping() override;

    // Builds the effect on a node under a_rParent (null: nothing); a
    // second call rebuilds.
    void Build(oCBasic3dGraphNode* a_pParent);
    // Takes the effect and its node off and frees them.
    void Release();

    oC3dParticleEffect* GetEffect() const { return m_pEffect; }
    oC3dParticleEffect* GetSmokeEffect() const { return m_pSmokeEffect; }

private:
    // The 3D object that tells the module when the node joins and leaves a
    // graph.
    class oCStarter : public oI3dObject
    {
    public:
        // a_bSmoke: the smoke's starter, on the smoke's node.
        oCStarter(oCSampleParticles& a_rOwner, bool a_bSmoke) : m_rOwner(a_rOwner), m_bSmoke(a_bSmoke) {}
        void OnAttachToGraph(oCSceneGraph* a_pGraph) override;
        void OnDetachFromGraph() override;

    private:
        oCSampleParticles& m_rOwner;
        bool m_bSmoke;
    };

    void OnJoined(bool a_bSmoke);
    void OnLeft(bool a_bSmoke);

    oC3dParticleEffectSetting* m_pSetting = nullptr;
    oC3dParticleEffect* m_pEffect = nullptr;
    oCBasic3dGraphNode* m_pNode = nullptr;
    oCStarter* m_pStarter = nullptr;
    oC3dParticleEffectSetting* m_pSmokeSetting = nullptr;
    oC3dParticleEffect* m_pSmokeEffect = nullptr;
    oCBasic3dGraphNode* m_pSmokeNode = nullptr;
    oCStarter* m_pSmokeStarter = nullptr;
};
