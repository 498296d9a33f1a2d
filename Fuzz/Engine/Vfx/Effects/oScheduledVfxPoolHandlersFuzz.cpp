// Hostile end callbacks on a scheduled-effect pool: the bytes choose a
// sequence of operations (spawn, clear, step frames, add or remove an end
// callback on an instance, stop or end an instance, delete the parent node
// or make a new one, destroy the pool or make a new one) and, for each end
// callback called, what it does (nothing, remove another callback or add
// one, spawn, clear the pool that holds its instance, destroy the pool,
// stop its instance again or another, delete the parent node). Nothing
// freed may be read, and the pool's count must match what it holds.
#include "Kernel/Threads/oSInitHook.h"
#include "Engine/Application/oCrashHandler.h"
#include "Engine/Scene/oCBasic3dGraphNode.h"
#include "Engine/Scene/oCSceneGraph.h"
#include "Engine/Scene/oCTGraphNodeRef.h"
#include "Engine/Scheduling/oSScheduler.h"
#include "Engine/Vfx/Effects/oCScheduledVfx.h"
#include "Engine/Vfx/Effects/oCScheduledVfxPool.h"
#include "Engine/Vfx/Effects/oCScheduledVfxSettings.h"
#include "Engine/Vfx/Effects/oCVisualEffectKinds.h"

#include <cstddef>
#include <cstdint>
#include <memory>

namespace
{
constexpr int PoolHandlerSlots = 8;

struct oSPoolWorld;

// An end callback's context: the world and which slot it is.
struct oSPoolHandler
{
    oSPoolWorld* m_pWorld = nullptr;
    int m_iSlot = 0;
    static void OnEnded(void* a_pThis, oCScheduledVfx& a_rInstance);
};

struct oSPoolWorld
{
    const std::uint8_t* m_pBytes = nullptr;
    std::size_t m_uLeft = 0;
    oSScheduler m_oHost;
    oCSceneGraph m_oGraph;
    oCGraphNodeRef m_oParent;
    oCScheduledVfxSettings m_oSettings;
    std::unique_ptr<oCScheduledVfxPool> m_pPool;
    oSPoolHandler m_aHandlers[PoolHandlerSlots];
    oSTime m_oTime;
    int m_iCalls = 0;

    oSPoolWorld()
    {
        m_oGraph.SetStepHost(&m_oHost);
        auto* pSetting = static_cast<oCVisualEffectTrailSetting*>(
            oCreateSerializable(oCVisualEffectTrailSetting::GetStaticMetaClass()));
        pSetting->m_sName = "T";
        m_oSettings.m_oSetting.AddSettings(pSetting);
        m_oSettings.m_oCine.SetDuration(0.3f);
        for (int i = 0; i < PoolHandlerSlots; ++i)
            m_aHandlers[i] = oSPoolHandler{this, i};
        NewParent();
        NewPool();
    }
    ~oSPoolWorld()
    {
        // The pool's end callbacks act on the world: it goes first.
        m_pPool.reset();
        delete m_oParent.Get();
    }

    std::uint8_t Next()
    {
        if (m_uLeft == 0)
            return 0;
        --m_uLeft;
        return *m_pBytes++;
    }
    oCBasic3dGraphNode* Parent() const { return static_cast<oCBasic3dGraphNode*>(m_oParent.Get()); }
    void NewParent()
    {
        if (m_oParent.Get())
            return;
        auto* pNode = new oCBasic3dGraphNode();
        if (!m_oGraph.AddNode(pNode)) // a node without objects: no handler runs
            __builtin_trap();
        m_oParent.Set(pNode);
        if (m_pPool)
            m_pPool->Bind(nullptr, pNode, &m_oGraph);
    }
    void DeleteParent()
    {
        delete m_oParent.Get();
    }
    void NewPool()
    {
        if (m_pPool)
            return;
        m_pPool = std::make_unique<oCScheduledVfxPool>();
        m_pPool->Bind(nullptr, Parent(), &m_oGraph);
        m_pPool->SetSchedule(&m_oSettings);
    }
    oCScheduledVfx* Instance(std::uint8_t a_uPick) const
    {
        if (!m_pPool || m_pPool->GetInstanceCount() == 0)
            return nullptr;
        return m_pPool->GetInstance(a_uPick % m_pPool->GetInstanceCount());
    }
    void Spawn(std::uint8_t a_uMode)
    {
        if (!m_pPool)
            return;
        oCScheduledVfxParam oSpawn;
        oSpawn.m_iStartMode = a_uMode % 3;
        oSpawn.m_v3Position = oCVec3(float(a_uMode & 7), 0.0f, 0.0f);
        // Null when a handler reached from the start cleared or destroyed it.
        if (oCScheduledVfx* pInstance = m_pPool->Spawn(oSpawn))
            (void)pInstance->SetTargetPosition(oCVec3(0.0f, 1.0f, 0.0f)); // the last step
    }
    void Frame(std::uint8_t a_uStep)
    {
        m_oTime.m_fDelta = float(a_uStep % 8) * 0.05f;
        m_oTime.m_fTotal += m_oTime.m_fDelta;
        if (!m_oHost.Run(m_oTime))
            __builtin_trap();
    }
    void Check() const
    {
        if (!m_pPool)
            return;
        for (std::uint32_t u = 0; u < m_pPool->GetInstanceCount(); ++u)
            if (m_pPool->GetInstance(u) == nullptr)
                __builtin_trap();
    }
};

void oSPoolHandler::OnEnded(void* a_pThis, oCScheduledVfx& a_rInstance)
{
    oSPoolHandler& rHandler = *static_cast<oSPoolHandler*>(a_pThis);
    oSPoolWorld& rW = *rHandler.m_pWorld;
    if (++rW.m_iCalls > 512)
        return;
    const std::uint8_t uAct = rW.Next();
    const std::uint8_t uArg = rW.Next();
    oSPoolHandler& rOther = rW.m_aHandlers[uArg % PoolHandlerSlots];
    switch (uAct % 10)
    {
    case 1: a_rInstance.RemoveEndCallback(&rOther, &oSPoolHandler::OnEnded); break;
    case 2: a_rInstance.AddEndCallback(&rOther, &oSPoolHandler::OnEnded); break;
    case 3: rW.Spawn(uArg); break;
    // The pool that holds the caller: it is deferred or frees it.
    case 4:
        if (rW.m_pPool)
            rW.m_pPool->Clear();
        break;
    case 5: rW.m_pPool.reset(); break;
    case 6: (void)a_rInstance.Stop((uArg & 1) != 0); break; // the handler's last step
    case 7:
        if (oCScheduledVfx* p = rW.Instance(uArg))
            (void)p->Stop(true); // the handler's last step
        break;
    case 8: rW.DeleteParent(); break;
    case 9: a_rInstance.End(); break;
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
    oSPoolWorld oW;
    oW.m_pBytes = a_pData;
    oW.m_uLeft = a_uSize > 4096 ? 4096 : a_uSize;
    for (int iOps = 0; iOps < 256 && oW.m_uLeft != 0; ++iOps)
    {
        const std::uint8_t uOp = oW.Next();
        const std::uint8_t uArg = oW.Next();
        oW.m_iCalls = 0;
        switch (uOp % 12)
        {
        case 0:
        case 1: oW.Spawn(uArg); break;
        case 2:
            if (oW.m_pPool)
                oW.m_pPool->Clear();
            break;
        case 3: oW.Frame(uArg); break;
        case 4:
            if (oCScheduledVfx* p = oW.Instance(uArg))
                p->AddEndCallback(&oW.m_aHandlers[(uArg >> 4) % PoolHandlerSlots], &oSPoolHandler::OnEnded);
            break;
        case 5:
            if (oCScheduledVfx* p = oW.Instance(uArg))
                p->RemoveEndCallback(&oW.m_aHandlers[(uArg >> 4) % PoolHandlerSlots], &oSPoolHandler::OnEnded);
            break;
        case 6:
            if (oCScheduledVfx* p = oW.Instance(uArg))
                (void)p->Stop((uArg & 0x80) != 0); // the step's last call
            break;
        case 7:
            if (oCScheduledVfx* p = oW.Instance(uArg))
                p->End();
            break;
        case 8: oW.DeleteParent(); break;
        case 9: oW.NewParent(); break;
        case 10: oW.m_pPool.reset(); break;
        case 11: oW.NewPool(); break;
        default: break;
        }
        oW.Check();
    }
    return 0;
}
