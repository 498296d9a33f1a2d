#pragma once

#include "Engine/Application/oIEngineModule.h"
#include "Engine/Scene/oCBasic3dGraphNode.h"
#include "Engine/Scene/oCTGraphNodeRef.h"
#include "Engine/Scene/oI3dObject.h"
#include "Engine/Vfx/Particles/oC3dParticleEffect.h"

#include <cstdint>

class oC3dParticleEffectSetting;

// The sample's particles until levels can store effects, each effect on a
// node of its own under the legacy synchronisation's anchor, right of level
// 1's crate, where the program's frame shows them:
// - soft dots: a point emitter, warm dots drifting up slowly from a disc of
//   0.3 m, renewed there, a billboard of the sample root's default particle
//   material "samples\Materials\default_particle.mat.ot", added over the
//   scene in the remaster look's forward layer;
// - sparks beside them: small hot particles thrown up and pulled down
//   again, drawn by the trails they leave along their arcs (the trail
//   particle renderer, with the same material);
// - smoke left of and nearer than the crate: grey puffs of the sample
//   root's smoke material "samples\Materials\smoke.mat.ot" (a 2 x 4 atlas)
//   rising from a point, each turned at random about the view, growing
//   (size ramp), fading in then out (alpha ramp) and stepping through the
//   atlas frames over its life (sub-image index).
//
// An engine module: the effects and their nodes are built when rendering
// starts and freed when it stops. The nodes hang under the anchor only
// while the legacy game is in level 1 (the level flow's level-changed
// listeners tell): they join the game scene's graph with it, each effect
// starts then (a burst, then emission) and runs in that graph's particle
// step, which it leaves when its node leaves the graph (another level, or
// the scene and its step going).
class oCSampleParticles : public oIEngineModule
{
public:
    // Where the dots rise from, in the anchor's space.
    static constexpr float kafPlace[3] = {-1.8f, 0.3f, -1.3f};
    // Where the sparks fly from, in the anchor's space.
    static constexpr float kafSparksPlace[3] = {-0.7f, 0.1f, -1.0f};
    // Where the smoke rises from, in the anchor's space.
    static constexpr float kafSmokePlace[3] = {1.6f, 0.1f, -1.3f};

    // The level whose crate the effects stand beside.
    static constexpr std::int32_t kiSampleLevel = 1;

    oCSampleParticles() = default;
    ~oCSampleParticles() override;

    const char* GetModuleName() const override { return "Sample particles"; }
    void OnRenderingStarted() override;
    void OnRenderingStopping() override;

    // Builds the effects on their nodes for a_pParent (null: nothing), hung
    // under it when a_bShown; a second call rebuilds.
    void Build(oCBasic3dGraphNode* a_pParent, bool a_bShown = true);
    // Hangs the nodes under the parent Build was given, or takes them off
    // (their effects leave the step; they start afresh when hung again).
    void Show(bool a_bShown);
    // Takes the effects and their nodes off and frees them.
    void Release();

    // The soft dots.
    oC3dParticleEffect* GetEffect() const { return m_oDots.m_pEffect; }
    oC3dParticleEffect* GetSparks() const { return m_oSparks.m_pEffect; }
    oC3dParticleEffect* GetSmokeEffect() const { return m_oSmoke.m_pEffect; }

private:
    struct oSPlaced;
    // The 3D object that tells the module when an effect's node joins and
    // leaves a graph.
    class oCStarter : public oI3dObject
    {
    public:
        explicit oCStarter(oSPlaced& a_rPlaced) : m_rPlaced(a_rPlaced) {}
        void OnAttachToGraph(oCSceneGraph* a_pGraph) override;
        void OnDetachFromGraph() override;

    private:
        oSPlaced& m_rPlaced;
    };
    // One effect, its setting and its node. The node and the starter on it
    // are held by refs: the graph they hang in deletes them when it ends
    // (and a graph listener may delete them), which Show and Release then
    // leave alone.
    struct oSPlaced
    {
        oC3dParticleEffectSetting* m_pSetting = nullptr;
        oC3dParticleEffect* m_pEffect = nullptr;
        oCTGraphNodeRef<oCBasic3dGraphNode> m_oNode;
        oCTGraphNodeRef<oCStarter> m_oStarter;
    };

    static void Place(oSPlaced& a_rPlaced, oC3dParticleEffectSetting* a_pSetting, const float (&a_afPlace)[3]);
    static void Release(oSPlaced& a_rPlaced);
    // The level flow's level-changed listener: shown in the sample level only.
    static void OnLevelChanged(void* a_pUser, std::int32_t a_iLevel);

    // A node of another (the synchronisation's anchor), which may go first.
    oCTGraphNodeRef<oCBasic3dGraphNode> m_oParent;
    bool m_bListening = false;
    oSPlaced m_oDots;
    oSPlaced m_oSparks;
    oSPlaced m_oSmoke;
};
