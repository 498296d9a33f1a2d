// Hostile handlers of signals and named events: the first byte picks the
// source (an entity signal, the entity scene context's named events, its
// pause listeners, a re-entrant callback vector, a re-entrant handler list),
// then the bytes choose a sequence of operations (connect, disconnect or
// free a handler, fire, destroy or rebuild the source) and, for each handler
// call, what the handler does (nothing, disconnect itself, disconnect
// another, connect another, free itself, free another, destroy the source,
// fire again). Nothing freed may be touched, and a disconnected handler is
// never called.
#include "Kernel/Containers/oCTReentrantList.h"
#include "Kernel/Threads/oSCallbackVector.h"
#include "Engine/Entities/oCEntity.h"
#include "Engine/Entities/oCEntitySceneContext.h"
#include "Engine/World/GameObjects/oCGameNamedEvent.h"

#include <cstddef>
#include <cstdint>
#include <memory>

namespace
{
constexpr int HandlerCount = 6;

enum class oESource
{
    Signal,
    NamedEvents,
    Pause,
    CallbackVector,
    ReentrantList,
    Count,
};

struct oSSignalWorld;

struct oSHandlerCell
{
    oSSignalWorld* m_pWorld = nullptr;
    int m_iIndex = 0;
    bool m_bConnected = false;
};

// One source of each kind; only the chosen one is used.
struct oSSignalSource
{
    oCTEntitySignal<int> m_oSignal;
    oCEntitySceneContext m_oContext;
    oSCallbackVector m_oCallbacks;
    oCTReentrantList<oSHandlerCell*> m_oList;
};

struct oSSignalWorld
{
    const std::uint8_t* m_pBytes = nullptr;
    std::size_t m_uLeft = 0;
    oESource m_eSource = oESource::Signal;
    int m_iDepth = 0;
    int m_iCalls = 0;
    std::unique_ptr<oSSignalSource> m_pSource = std::make_unique<oSSignalSource>();
    std::unique_ptr<oSHandlerCell> m_apCells[HandlerCount];

    std::uint8_t Next()
    {
        if (m_uLeft == 0)
            return 0;
        --m_uLeft;
        return *m_pBytes++;
    }
    oSHandlerCell& Cell(int a_i)
    {
        if (!m_apCells[a_i])
        {
            m_apCells[a_i] = std::make_unique<oSHandlerCell>();
            m_apCells[a_i]->m_pWorld = this;
            m_apCells[a_i]->m_iIndex = a_i;
        }
        return *m_apCells[a_i];
    }
    static void OnSignal(void* a_p, int) { Heard(*static_cast<oSHandlerCell*>(a_p)); }
    static void OnEvent(void* a_p, const oCGameNamedEvent&) { Heard(*static_cast<oSHandlerCell*>(a_p)); }
    static void OnPause(void* a_p, bool) { Heard(*static_cast<oSHandlerCell*>(a_p)); }
    static intptr_t OnCallback(void* a_p, void*)
    {
        Heard(*static_cast<oSHandlerCell*>(a_p));
        return 0;
    }

    void Connect(int a_i)
    {
        oSHandlerCell& rCell = Cell(a_i);
        if (!m_pSource || rCell.m_bConnected)
            return;
        rCell.m_bConnected = true;
        switch (m_eSource)
        {
        case oESource::Signal: m_pSource->m_oSignal.Connect(&rCell, &OnSignal); break;
        case oESource::NamedEvents: m_pSource->m_oContext.AddNamedEventListener(&rCell, &OnEvent); break;
        case oESource::Pause: m_pSource->m_oContext.AddPauseListener({&rCell, &OnPause}); break;
        case oESource::CallbackVector: oSubscribeCallback(m_pSource->m_oCallbacks, &rCell, &OnCallback); break;
        case oESource::ReentrantList: m_pSource->m_oList.Add(&rCell); break;
        case oESource::Count: break;
        }
    }
    void Disconnect(int a_i)
    {
        oSHandlerCell* pCell = m_apCells[a_i].get();
        if (!m_pSource || !pCell || !pCell->m_bConnected)
            return;
        pCell->m_bConnected = false;
        switch (m_eSource)
        {
        case oESource::Signal: m_pSource->m_oSignal.Disconnect(pCell, &OnSignal); break;
        case oESource::NamedEvents: m_pSource->m_oContext.RemoveNamedEventListener(pCell, &OnEvent); break;
        case oESource::Pause: m_pSource->m_oContext.RemovePauseListener({pCell, &OnPause}); break;
        case oESource::CallbackVector: oUnsubscribeCallback(m_pSource->m_oCallbacks, pCell, &OnCallback); break;
        case oESource::ReentrantList: m_pSource->m_oList.Remove(pCell); break;
        case oESource::Count: break;
        }
    }
    void Free(int a_i)
    {
        Disconnect(a_i);
        m_apCells[a_i].reset();
    }
    void DestroySource()
    {
        m_pSource.reset();
        for (std::unique_ptr<oSHandlerCell>& rp : m_apCells)
            if (rp)
                rp->m_bConnected = false;
    }
    void Fire()
    {
        if (!m_pSource || m_iDepth >= 4)
            return;
        ++m_iDepth;
        switch (m_eSource)
        {
        case oESource::Signal:
            // The emission's answer says whether a slot destroyed the source.
            if (m_pSource->m_oSignal.Emit(int(Next())) != (m_pSource != nullptr))
                __builtin_trap();
            break;
        case oESource::NamedEvents: m_pSource->m_oContext.SendNamedEvent(oCString("Fuzz")); break;
        case oESource::Pause: m_pSource->m_oContext.SetPaused((Next() & 1) != 0); break;
        case oESource::CallbackVector:
            // The pass's answer says whether a callback destroyed the source.
            if (oCallAllReentrant(m_pSource->m_oCallbacks, nullptr) != (m_pSource != nullptr))
                __builtin_trap();
            break;
        case oESource::ReentrantList:
            // The walk's answer says whether a handler destroyed the source.
            if (m_pSource->m_oList.ForEach([](oSHandlerCell* a_pCell) { Heard(*a_pCell); }) != (m_pSource != nullptr))
                __builtin_trap();
            break;
        case oESource::Count: break;
        }
        --m_iDepth;
    }
    static void Heard(oSHandlerCell& a_rCell)
    {
        // A handler disconnected before its turn must not be called.
        if (!a_rCell.m_bConnected)
            __builtin_trap();
        oSSignalWorld& rW = *a_rCell.m_pWorld;
        if (++rW.m_iCalls > 512)
            return;
        const std::uint8_t uAct = rW.Next();
        const int iOther = (uAct >> 3) % HandlerCount;
        switch (uAct & 7)
        {
        case 0: break;
        case 1: rW.Disconnect(a_rCell.m_iIndex); break;
        case 2: rW.Disconnect(iOther); break;
        case 3: rW.Connect(iOther); break;
        case 4: rW.Free(a_rCell.m_iIndex); return;
        case 5: rW.Free(iOther); break;
        case 6: rW.DestroySource(); break;
        case 7: rW.Fire(); break;
        }
    }
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* a_pData, size_t a_uSize)
{
    if (a_uSize < 1)
        return 0;
    oSSignalWorld oW;
    oW.m_eSource = oESource(a_pData[0] % std::uint8_t(oESource::Count));
    oW.m_pBytes = a_pData + 1;
    oW.m_uLeft = a_uSize > 4096 ? 4095 : a_uSize - 1;
    for (int i = 0; i < HandlerCount; i += 2)
        oW.Connect(i);
    for (int iOps = 0; iOps < 256 && oW.m_uLeft != 0; ++iOps)
    {
        const std::uint8_t uOp = oW.Next();
        const int i = (uOp >> 3) % HandlerCount;
        oW.m_iCalls = 0;
        switch (uOp & 7)
        {
        case 0:
        case 1:
        case 2: oW.Fire(); break;
        case 3: oW.Connect(i); break;
        case 4: oW.Disconnect(i); break;
        case 5: oW.Free(i); break;
        case 6: oW.DestroySource(); break;
        case 7:
            if (!oW.m_pSource)
                oW.m_pSource = std::make_unique<oSSignalSource>();
            break;
        }
    }
    for (int i = 0; i < HandlerCount; ++i)
        oW.Free(i);
    return 0;
}
