// Particle, trail and beam effects whose nodes go: the bytes choose a
// sequence of operations (make a node under the root or under another node,
// delete a node with its subtree, move one, make, attach, start, stop,
// detach, reapply or destroy an effect, step a frame) and arm a handler
// that runs inside the next frame, before, between or after the effects'
// steps, and does one of them (nothing, delete a node, destroy, detach,
// attach, start or reapply an effect). Nothing freed may be read: an
// effect whose node went must answer null for it.
#include "Kernel/Threads/oSInitHook.h"
#include "Engine/Application/oCrashHandler.h"
#include "Engine/Render/Resources/Meshes/oCGeometry.h"
#include "Engine/Scene/oCBasic3dGraphNode.h"
#include "Engine/Scene/oCSceneGraph.h"
#include "Engine/Scene/oCTGraphNodeRef.h"
#include "Engine/Scheduling/oCTArrayScheduleStep.h"
#include "Engine/Scheduling/oSScheduler.h"
#include "Engine/Vfx/Beams/oC3dBeamEffect.h"
#include "Engine/Vfx/Beams/oC3dBeamEffectSetting.h"
#include "Engine/Vfx/Beams/oC3dBeamEmitter.h"
#include "Engine/Vfx/Particles/oC3dParticleEffect.h"
#include "Engine/Vfx/Particles/oC3dParticleEffectSetting.h"
#include "Engine/Vfx/Particles/oC3dParticleEmitterPoint.h"
#include "Engine/Vfx/Trails/oC3dTrailEffect.h"
#include "Engine/Vfx/Trails/oC3dTrailEffectSetting.h"
#include "Engine/Vfx/Trails/oI3dTrailEmitter.h"

#include <cstddef>
#include <cstdint>
#include <memory>

namespace
{
// Picks from the input are taken modulo this, so any byte names a slot: 13 gives 13 % 6 = 1.
constexpr int NodeSlots = 6;
// Two effects of each family: particles, trails, beams.
constexpr int EffectSlots = 6;

// The downcast is unchecked and relies on T's own metaclass creating a T. The result is either
// kept under oSNodeFuzzDestroy or handed to a settings list with AddSettings.
template <class T> T* NodeFuzzNew()
{
    return static_cast<T*>(oCreateSerializable(T::GetStaticMetaClass()));
}

// Gives unique_ptr the counterpart of oCreateSerializable, so that settings do not end in a plain
// delete.
struct oSNodeFuzzDestroy
{
    void operator()(oISerializable* a_p) const { oDestroySerializable(a_p); }
};

struct oSNodeWorld;

// The handler armed for the next frame: one step call, then it leaves.
struct oSNodeFrameHandler
{
    oSNodeWorld* m_pWorld = nullptr;
    // Kept from Schedule to Unschedule, which is passed the same priority and step id.
    std::int32_t m_iPriority = 0;
    bool m_bScheduled = false;
    // Defined after oSNodeWorld, because its body needs the complete type.
    void _Step(const oSTime& a_rTime);
};
using oCNodeHandlerStep = oCTArrayScheduleStep<oSNodeFrameHandler, &oSNodeFrameHandler::_Step>;
constexpr std::uint32_t NodeHandlerStepId = 0x7E5AF001;

// State of one input. The main loop and the frame handler both act on it and draw from the same
// byte stream, so a handler that runs inside a frame shifts what the loop reads next. The
// scheduler is declared before the graph, the effects and the handler, and so outlives them all.
struct oSNodeWorld
{
    const std::uint8_t* m_pBytes = nullptr;
    std::size_t m_uLeft = 0;
    oSScheduler m_oHost;
    std::unique_ptr<oCSceneGraph> m_pGraph;
    oCTResourcePtr<oCMaterial> m_pMaterial;
    // Index 0 simulates in world space and index 1 in local space, for the trails too. Settings
    // are shared: both effects of a family may have the same one applied, and they stay alive
    // until the effects are gone.
    std::unique_ptr<oC3dParticleEffectSetting, oSNodeFuzzDestroy> m_apParticleSettings[2];
    std::unique_ptr<oC3dTrailEffectSetting, oSNodeFuzzDestroy> m_apTrailSettings[2];
    std::unique_ptr<oC3dBeamEffectSetting, oSNodeFuzzDestroy> m_pBeamSetting;
    // These refer to nodes without owning them. Deleting a node does not touch its slot, so the
    // code depends on Get() answering null afterwards, also for nodes that went with their parent.
    oCGraphNodeRef m_aoNodes[NodeSlots];
    std::unique_ptr<oC3dParticleEffect> m_apParticles[2];
    std::unique_ptr<oC3dTrailEffect> m_apTrails[2];
    std::unique_ptr<oC3dBeamEffect> m_apBeams[2];
    oSNodeFrameHandler m_oHandler;
    oSTime m_oTime;

    oSNodeWorld()
    {
        m_pGraph = std::make_unique<oCSceneGraph>();
        m_pGraph->SetStepHost(&m_oHost);
        m_pMaterial = oNewDynamicResource(oCMaterial::GetLibrary(), 0);
        for (int i = 0; i < 2; ++i)
        {
            m_apParticleSettings[i].reset(NodeFuzzNew<oC3dParticleEffectSetting>());
            auto* pEmitter = NodeFuzzNew<oC3dParticleEmitterPointSettings>();
            pEmitter->m_uBurst = 3;
            // With the longest frame of 0.25 s, two frames add up to this lifetime, so short
            // inputs can see particles expire as well as appear.
            pEmitter->m_oLifeTime.Set(0.5f, 0.5f);
            pEmitter->m_fEmissionRate = 10.0f;
            m_apParticleSettings[i]->m_oEmitters.AddSettings(pEmitter);
            m_apParticleSettings[i]->m_eSimulationSpace =
                i == 0 ? oS3dParticleEffectSimulationSpace::World : oS3dParticleEffectSimulationSpace::Local;
            m_apTrailSettings[i].reset(NodeFuzzNew<oC3dTrailEffectSetting>());
            auto* pTrail = NodeFuzzNew<oC3dTrailEmitterPointSettings>();
            pTrail->m_fLife = 0.5f;
            m_apTrailSettings[i]->m_oEmitters.AddSettings(pTrail);
            m_apTrailSettings[i]->m_eSimulationSpace =
                i == 0 ? oS3dTrailEffectSimulationSpace::World : oS3dTrailEffectSimulationSpace::Local;
            m_apTrailSettings[i]->m_oMaterial.HoldResource(m_pMaterial.Get());
        }
        m_pBeamSetting.reset(NodeFuzzNew<oC3dBeamEffectSetting>());
        m_pBeamSetting->m_oEmitters.AddSettings(NodeFuzzNew<oC3dBeamEmitterSettings>());
        m_pBeamSetting->m_v3TargetPosition = oCVec3(0.0f, 4.0f, 0.0f);
        // The handler keeps the world's address, so the world must stay where it was built.
        m_oHandler.m_pWorld = this;
    }
    ~oSNodeWorld()
    {
        // Input may end with the handler still armed. It has to leave the scheduler first, since
        // m_oHandler is destroyed before m_oHost.
        Disarm();
        for (int i = 0; i < 2; ++i)
        {
            // Effects go before the graph, while the nodes they may still be attached to exist.
            m_apParticles[i].reset();
            m_apTrails[i].reset();
            m_apBeams[i].reset();
        }
        // The graph deletes the nodes still in it.
        m_pGraph.reset();
    }

    // Once the input is used up this yields zeros, so an operation cut short still has operands: a
    // lone last byte 4 destroys particle effect 0.
    std::uint8_t Next()
    {
        if (m_uLeft == 0)
            return 0;
        --m_uLeft;
        return *m_pBytes++;
    }
    oI3dGraphNode* Node(std::uint8_t a_uPick) const { return m_aoNodes[a_uPick % NodeSlots].Get(); }

    // a_uParent packs three values: the low three bits are the X position, bit 3 asks for a parent
    // node, and the high four bits pick its slot. 0x2B gives X = 3 under the node of slot 2. If
    // that slot is empty, the node goes under the root. An occupied slot is left as it is.
    void NewNode(std::uint8_t a_uSlot, std::uint8_t a_uParent)
    {
        oCGraphNodeRef& rSlot = m_aoNodes[a_uSlot % NodeSlots];
        if (rSlot.Get())
            return;
        auto* pNode = new oCBasic3dGraphNode();
        pNode->SetTranslation(oCVec3(float(a_uParent & 7), 1.0f, 0.0f));
        // A new node without objects: no hook or listener runs, so false
        // would be a fault of the edit.
        oI3dGraphNode* const pParent = (a_uParent & 8) ? Node(a_uParent >> 4) : nullptr;
        if (!(pParent ? pParent->AddChild(pNode) : m_pGraph->AddNode(pNode)))
            __builtin_trap();
        rSlot.Set(pNode);
    }
    // An empty slot gives null, for which delete does nothing.
    void DeleteNode(std::uint8_t a_uSlot) { delete Node(a_uSlot); }
    void MoveNode(std::uint8_t a_uSlot, std::uint8_t a_uTo)
    {
        // The cast holds because NewNode fills the slots with this class only. A target byte of
        // 0x5A moves the node to X = 10, Y = 5.
        if (auto* pNode = static_cast<oCBasic3dGraphNode*>(Node(a_uSlot)))
            pNode->SetTranslation(oCVec3(float(a_uTo & 15), float(a_uTo >> 4), 0.0f));
    }

    // Effect a_uPick: family (pick % 3), slot (pick / 3 % 2).
    void MakeEffect(std::uint8_t a_uPick, std::uint8_t a_uSpace)
    {
        // Pick 4 is family 4 % 3 = 1, a trail, in slot 4 / 3 % 2 = 1. An effect already there is
        // kept, and a new one is neither attached nor started. Beams have a single setting and
        // ignore the space.
        const int iSlot = (a_uPick / 3) % 2, iSpace = a_uSpace & 1;
        switch (a_uPick % 3)
        {
        case 0:
            if (!m_apParticles[iSlot])
            {
                m_apParticles[iSlot] = std::make_unique<oC3dParticleEffect>();
                m_apParticles[iSlot]->ApplySettings(m_apParticleSettings[iSpace].get());
            }
            break;
        case 1:
            if (!m_apTrails[iSlot])
            {
                m_apTrails[iSlot] = std::make_unique<oC3dTrailEffect>();
                m_apTrails[iSlot]->ApplySettings(m_apTrailSettings[iSpace].get());
            }
            break;
        default:
            if (!m_apBeams[iSlot])
            {
                m_apBeams[iSlot] = std::make_unique<oC3dBeamEffect>();
                m_apBeams[iSlot]->ApplySettings(m_pBeamSetting.get());
            }
            break;
        }
    }
    void DestroyEffect(std::uint8_t a_uPick)
    {
        // The effect may be running or attached at this point, and the call may come from the
        // handler in the middle of a frame. An empty slot stays empty.
        const int iSlot = (a_uPick / 3) % 2;
        switch (a_uPick % 3)
        {
        case 0: m_apParticles[iSlot].reset(); break;
        case 1: m_apTrails[iSlot].reset(); break;
        default: m_apBeams[iSlot].reset(); break;
        }
    }
    // 0 attach to a node, 1 start, 2 stop gracefully, 3 stop at once, 4
    // detach, 5 reapply a_pSetting.
    template <class E, class S> void ActOn(E* a_pEffect, int a_iWhat, oI3dGraphNode* a_pNode, S* a_pSetting)
    {
        if (!a_pEffect)
            return;
        // Attaching with an empty node slot matches no branch and leaves the effect as it was.
        if (a_iWhat == 0 && a_pNode)
            AttachEffect(*a_pEffect, a_pNode);
        else if (a_iWhat == 1)
            a_pEffect->Start(m_oTime);
        else if (a_iWhat == 2 || a_iWhat == 3)
            a_pEffect->Stop(a_iWhat == 3);
        else if (a_iWhat == 4)
            a_pEffect->Detach();
        else if (a_iWhat == 5)
            a_pEffect->ApplySettings(a_pSetting);
        CheckNode(a_pEffect->GetNode());
    }
    // The particle effect names this method differently from the other two; the overloads let
    // ActOn use one call for all three.
    static void AttachEffect(oC3dParticleEffect& a_rEffect, oI3dGraphNode* a_pNode) { a_rEffect.Attach(a_pNode); }
    static void AttachEffect(oC3dTrailEffect& a_rEffect, oI3dGraphNode* a_pNode) { a_rEffect.AttachToNode(a_pNode); }
    static void AttachEffect(oC3dBeamEffect& a_rEffect, oI3dGraphNode* a_pNode) { a_rEffect.AttachToNode(a_pNode); }
    void ActOnEffect(std::uint8_t a_uPick, int a_iWhat, std::uint8_t a_uArg)
    {
        const int iSlot = (a_uPick / 3) % 2;
        // a_uArg serves twice, as node slot and as setting index: 9 means node slot 3 and the
        // local-space setting.
        oI3dGraphNode* pNode = Node(a_uArg);
        switch (a_uPick % 3)
        {
        case 0: ActOn(m_apParticles[iSlot].get(), a_iWhat, pNode, m_apParticleSettings[a_uArg & 1].get()); break;
        case 1: ActOn(m_apTrails[iSlot].get(), a_iWhat, pNode, m_apTrailSettings[a_uArg & 1].get()); break;
        default: ActOn(m_apBeams[iSlot].get(), a_iWhat, pNode, m_pBeamSetting.get()); break;
        }
    }
    // A node an effect names is one of the world's live nodes.
    void CheckNode(const oI3dGraphNode* a_pNode) const
    {
        // Null is a valid answer: the effect was never attached, was detached, or its node went.
        if (!a_pNode)
            return;
        // Only addresses are compared; the node itself is not read here.
        for (const oCGraphNodeRef& r : m_aoNodes)
            if (r.Get() == a_pNode)
                return;
        __builtin_trap();
    }
    void Frame(std::uint8_t a_uStep)
    {
        // Steps run from 0 to 0.25 s: byte 11 gives 5 * 0.05 = 0.25, while byte 6 gives a frame in
        // which no time passes.
        m_oTime.m_fDelta = float(a_uStep % 6) * 0.05f;
        m_oTime.m_fTotal += m_oTime.m_fDelta;
        if (!m_oHost.Run(m_oTime))
            __builtin_trap();
        // Every effect is checked again, because the handler may have deleted nodes under effects
        // it did not act on. It may also have destroyed effects, hence the tests for null.
        for (int i = 0; i < 2; ++i)
        {
            if (m_apParticles[i])
                CheckNode(m_apParticles[i]->GetNode());
            if (m_apTrails[i])
                CheckNode(m_apTrails[i]->GetNode());
            if (m_apBeams[i])
                CheckNode(m_apBeams[i]->GetNode());
        }
    }
    void Arm(std::uint8_t a_uWhen)
    {
        // One handler at a time: its single priority field could not describe two registrations.
        if (m_oHandler.m_bScheduled)
            return;
        // Before the beams, between beams and trails, after the particles.
        static constexpr std::int32_t aiPriorities[] = {-12300, -12150, -11900};
        m_oHandler.m_iPriority = aiPriorities[a_uWhen % 3];
        oCNodeHandlerStep::Schedule(m_oHost, &m_oHandler, m_oHandler.m_iPriority, NodeHandlerStepId);
        m_oHandler.m_bScheduled = true;
    }
    void Disarm()
    {
        // Called by the step and by the destructor, so it must do nothing when the handler has
        // already left.
        if (!m_oHandler.m_bScheduled)
            return;
        m_oHandler.m_bScheduled = false;
        oCNodeHandlerStep::Unschedule(m_oHost, &m_oHandler, m_oHandler.m_iPriority, NodeHandlerStepId);
    }
};

void oSNodeFrameHandler::_Step(const oSTime&)
{
    oSNodeWorld& rW = *m_pWorld;
    // Leaving before acting makes the handler run once per arming.
    rW.Disarm();
    // Three bytes are drawn even when the action is to do nothing, which keeps the stream in the
    // groups of three that the main loop reads.
    const std::uint8_t uAct = rW.Next();
    const std::uint8_t uPick = rW.Next();
    const std::uint8_t uArg = rW.Next();
    // Remainder 0 does nothing. Unlike in the main loop, deleting a node takes its slot from uArg,
    // not uPick. The numbers passed to ActOnEffect are ActOn's codes: 4 detach, 0 attach, 1 start,
    // 5 reapply.
    switch (uAct % 7)
    {
    case 1: rW.DeleteNode(uArg); break;
    case 2: rW.DestroyEffect(uPick); break;
    case 3: rW.ActOnEffect(uPick, 4, uArg); break;
    case 4: rW.ActOnEffect(uPick, 0, uArg); break;
    case 5: rW.ActOnEffect(uPick, 1, uArg); break;
    case 6: rW.ActOnEffect(uPick, 5, uArg); break;
    default: break;
    }
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    oSortInitHooks();
    oRunInitHooks(true);
    // The engine's crash reporter would take the fuzzer's signals.
    oCrashHandlerHook(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* a_pData, size_t a_uSize)
{
    // A fresh world for each input, so a failure depends on these bytes alone.
    oSNodeWorld oW;
    oW.m_pBytes = a_pData;
    oW.m_uLeft = a_uSize > 4096 ? 4096 : a_uSize;
    // The loop itself reads at most 256 * 3 = 768 bytes; each handler that runs takes three more.
    for (int iOps = 0; iOps < 256 && oW.m_uLeft != 0; ++iOps)
    {
        // Separate statements fix the order of the reads, which function arguments would leave
        // unspecified.
        const std::uint8_t uOp = oW.Next();
        const std::uint8_t uPick = oW.Next();
        const std::uint8_t uArg = oW.Next();
        switch (uOp % 13)
        {
        case 0: oW.NewNode(uPick, uArg); break;
        case 1: oW.DeleteNode(uPick); break;
        case 2: oW.MoveNode(uPick, uArg); break;
        case 3: oW.MakeEffect(uPick, uArg); break;
        case 4: oW.DestroyEffect(uPick); break;
        case 5: oW.ActOnEffect(uPick, 0, uArg); break;
        case 6: oW.ActOnEffect(uPick, 1, uArg); break;
        // An even uArg stops gracefully (2), an odd one at once (3).
        case 7: oW.ActOnEffect(uPick, 2 + (uArg & 1), uArg); break;
        case 8: oW.ActOnEffect(uPick, 4, uArg); break;
        case 9: oW.ActOnEffect(uPick, 5, uArg); break;
        case 10:
        case 11: oW.Frame(uArg); break;
        case 12: oW.Arm(uArg); break;
        default: break;
        }
    }
    // The world's destructor runs here, possibly with effects still playing on live nodes, so
    // teardown in that state is exercised too.
    return 0;
}
