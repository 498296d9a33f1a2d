// Fuzzes animatics sets and groups with hostile handlers: the bytes choose
// a sequence of operations on a set (activate, deactivate, clear, resize,
// remove and add groups and alternates, play, advance and reset the
// alternates' timelines, change the context, destroy the set) and, for
// every call of the blocs on those timelines (register, start, update,
// stop, unregister), what the bloc does: nothing, take out its own
// alternate or group, take out another group, add a group or an alternate,
// destroy itself (the caller), destroy the set (the owner), or re-enter the
// set (activate, deactivate, clear or resize it again, reset or replay its
// own timeline). Under AddressSanitizer a walk that keeps a group, an
// alternate or a bloc that a handler freed fails; after every operation the
// live set's groups and alternates must name each other and keep one
// probability per alternate.
#include "Kernel/Memory/oMemoryManager.h"
#include "Kernel/Threads/oSInitHook.h"
#include "Engine/Animation/oCAlternateAnimatic.h"
#include "Engine/Animation/oCAnimaticsGroup.h"
#include "Engine/Animation/oCAnimaticsSet.h"
#include "Engine/Application/oCrashHandler.h"
#include "Engine/Cinematics/oIDurationCineBloc.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <vector>

namespace oAnimaticsHandlersFuzzDetail
{
void CheckAt(bool a_bCondition, int a_iLine)
{
    if (a_bCondition)
        return;
    std::fprintf(stderr, "oAnimaticsHandlersFuzz: check on line %d failed\n", a_iLine);
    std::abort();
}
#define AnimaticsHandlersFuzzCheck(a_bCondition) CheckAt((a_bCondition), __LINE__)

// The input and what every handler reaches.
struct oSState
{
    const std::uint8_t* m_pData = nullptr;
    std::size_t m_uSize = 0;
    std::size_t m_uAt = 0;
    oCAnimaticsSet* m_pSet = nullptr;
    std::uint32_t m_uDepth = 0;  // nested handler actions
    std::uint32_t m_uBudget = 0; // handler actions left for this input
    std::uint32_t m_uBlocs = 0;  // blocs made for this input

    std::uint8_t Byte() { return m_uAt < m_uSize ? m_pData[m_uAt++] : 0; }
    oCAnimaticsGroup* PickGroup(std::uint8_t a_u) const
    {
        const std::uint32_t n = m_pSet ? m_pSet->m_vpInternalGroups.Count() : 0;
        return n ? m_pSet->m_vpInternalGroups[a_u % n] : nullptr;
    }
};
oSState* s_pState = nullptr;

void AddBlocs(oCAlternateAnimatic& a_rAlternate);

class oCFuzzBloc : public oIDurationCineBloc
{
public:
    explicit oCFuzzBloc(float a_fDuration) : oIDurationCineBloc(a_fDuration) {}
    void Register() override
    {
        oICineBloc::Register();
        Act();
    }
    void Unregister() override
    {
        oICineBloc::Unregister();
        Act();
    }
    void Start(const oSCineBlocTime& a_rTime) override
    {
        oICineBloc::Start(a_rTime);
        Act();
    }
    void Update(const oSCineBlocTime&) override { Act(); }
    void Stop(const oSCineBlocTime& a_rTime) override
    {
        oICineBloc::Stop(a_rTime);
        Act();
    }

private:
    // Last in every call: the action may free this bloc.
    void Act()
    {
        oSState& r = *s_pState;
        if (r.m_uBudget == 0 || r.m_uDepth >= 4)
            return;
        --r.m_uBudget;
        const std::uint8_t uAction = r.Byte();
        const std::uint8_t uArg = r.Byte();
        // The alternate and group whose timeline holds this bloc, while the
        // set still lists them.
        oCAlternateAnimatic* pOwn = r.m_pSet && m_pCinematic ? r.m_pSet->FindAlternateByCinematic(m_pCinematic) : nullptr;
        oCAnimaticsGroup* pGroup = pOwn ? pOwn->m_pGroup : nullptr;
        ++r.m_uDepth;
        switch (uAction % 12)
        {
            case 0:
                break;
            case 1: // take out its own alternate (destroys this bloc)
                if (pGroup && pGroup->IndexOfAlternate(pOwn) >= 0)
                    pGroup->RemoveAlternate(std::uint32_t(pGroup->IndexOfAlternate(pOwn)));
                break;
            case 2: // take out its own group
                if (pGroup && r.m_pSet->IndexOfGroup(pGroup) >= 0)
                    r.m_pSet->RemoveGroup(pGroup);
                break;
            case 3: // take out another group
                if (oCAnimaticsGroup* pOther = r.PickGroup(uArg))
                    r.m_pSet->RemoveGroup(pOther);
                break;
            case 4: // add a group, or an alternate to one
                if (r.m_pSet && (uArg & 1))
                {
                    if (oCAnimaticsGroup* pNew = r.m_pSet->AppendGroup())
                        if (pNew->GetAlternateCount() > 0)
                            AddBlocs(*pNew->GetAlternate(0));
                }
                else if (oCAnimaticsGroup* pTo = r.PickGroup(uArg))
                {
                    if (oCAlternateAnimatic* pNew = pTo->AddAlternate())
                        AddBlocs(*pNew);
                }
                break;
            case 5: // destroy itself
                if (m_pCinematic && m_pCinematic->RemoveBloc(this))
                {
                    --r.m_uDepth;
                    oDestroySerializable(this);
                    return;
                }
                break;
            case 6: // destroy the owner
                if (r.m_pSet)
                {
                    oCAnimaticsSet* pSet = r.m_pSet;
                    r.m_pSet = nullptr;
                    oDestroySerializable(pSet);
                }
                break;
            case 7:
                if (r.m_pSet)
                    r.m_pSet->Deactivate();
                break;
            case 8:
                if (r.m_pSet)
                    r.m_pSet->Activate();
                break;
            case 9:
                if (r.m_pSet && (uArg & 1))
                    r.m_pSet->Clear();
                else if (r.m_pSet)
                    r.m_pSet->ResizeGroups(uArg % 3);
                break;
            case 10: // re-enter its own timeline
                if (pOwn && (uArg & 1))
                    (void)pOwn->m_oCinematic.GetPlayer().Reset();
                else if (pOwn)
                    pOwn->m_oCinematic.GetPlayer().Play(float(uArg % 4), (uArg & 2) != 0, true);
                break;
            case 11: // clear its own group
                if (pGroup)
                    pGroup->Clear();
                break;
        }
        --r.m_uDepth;
    }
};

void AddBlocs(oCAlternateAnimatic& a_rAlternate)
{
    oSState& r = *s_pState;
    const std::uint8_t uCount = r.Byte() % 3;
    // A bloc's registration (in an active group) may destroy the alternate.
    oCLifeGuard oAlive(a_rAlternate.m_oCinematic.GetLife());
    for (std::uint8_t i = 0; i < uCount && r.m_uBlocs < 64 && oAlive.IsAlive(); ++i)
    {
        ++r.m_uBlocs;
        const std::uint8_t uShape = r.Byte();
        void* pMemory = oAlignedMalloc(sizeof(oCFuzzBloc), 16);
        auto* pBloc = new (pMemory) oCFuzzBloc(float(uShape >> 4) * 0.5f);
        pBloc->m_fStartTime = float(uShape & 15) * 0.25f;
        pBloc->m_uTrack = i;
        a_rAlternate.m_oCinematic.AddBloc(pBloc);
    }
}

// The live set's groups and alternates name each other.
void CheckSet(const oCAnimaticsSet& a_rSet)
{
    for (const oCAnimaticsGroup* pGroup : a_rSet.m_vpInternalGroups)
    {
        AnimaticsHandlersFuzzCheck(pGroup && pGroup->m_pSet == &a_rSet);
        AnimaticsHandlersFuzzCheck(pGroup->m_vfProbabilities.Count() == pGroup->GetAlternateCount());
        AnimaticsHandlersFuzzCheck(pGroup->m_vfDefaultProbabilities.Count() == pGroup->GetAlternateCount());
        for (const oCAlternateAnimatic* pAlternate : pGroup->m_vpAlternates)
            AnimaticsHandlersFuzzCheck(pAlternate && pAlternate->m_pGroup == pGroup);
    }
}

oCAlternateAnimatic* PickAlternate(oSState& a_rState)
{
    oCAnimaticsGroup* pGroup = a_rState.PickGroup(a_rState.Byte());
    const std::uint8_t u = a_rState.Byte();
    return pGroup && pGroup->GetAlternateCount() ? pGroup->GetAlternate(u % pGroup->GetAlternateCount()) : nullptr;
}
} // namespace oAnimaticsHandlersFuzzDetail

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    oSortInitHooks();
    oRunInitHooks(true);
    oCrashHandlerHook(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* a_pData, std::size_t a_uSize)
{
    using namespace oAnimaticsHandlersFuzzDetail;
    if (a_uSize > 4096)
        return 0;
    oSState oState;
    oState.m_pData = a_pData;
    oState.m_uSize = a_uSize;
    s_pState = &oState;
    // Handlers act only once the set is built.
    oState.m_pSet = oTCreateSerializable<oCAnimaticsSet>();
    const std::uint8_t uGroups = oState.Byte() % 4;
    for (std::uint8_t i = 0; i < uGroups; ++i)
        if (oCAnimaticsGroup* pGroup = oState.m_pSet->AppendGroup())
        {
            if (oState.Byte() & 1)
                if (!pGroup->AddAlternate())
                    std::abort();
            for (oCAlternateAnimatic* pAlternate : pGroup->m_vpAlternates)
                AddBlocs(*pAlternate);
        }
    oState.m_uBudget = 256;
    for (std::uint32_t uStep = 0; uStep < 64 && oState.m_uAt < oState.m_uSize; ++uStep)
    {
        if (!oState.m_pSet)
            break;
        oCAnimaticsSet& rSet = *oState.m_pSet;
        const std::uint8_t uOp = oState.Byte();
        const std::uint8_t uArg = oState.Byte();
        switch (uOp % 13)
        {
            case 0:
                rSet.Activate();
                break;
            case 1:
                rSet.Deactivate();
                break;
            case 2:
                rSet.Clear();
                break;
            case 3:
                rSet.ResizeGroups(uArg % 5);
                break;
            case 4:
                rSet.RemoveGroupAt(uArg % 4);
                break;
            case 5:
                if (oCAnimaticsGroup* pGroup = rSet.AppendGroup())
                    if (pGroup->GetAlternateCount() > 0)
                        AddBlocs(*pGroup->GetAlternate(0));
                break;
            case 6:
                if (oCAnimaticsGroup* pGroup = oState.PickGroup(uArg))
                    if (oCAlternateAnimatic* pAlternate = pGroup->AddAlternate())
                        AddBlocs(*pAlternate);
                break;
            case 7:
                if (oCAnimaticsGroup* pGroup = oState.PickGroup(uArg))
                    pGroup->RemoveAlternate(oState.Byte() % 3);
                break;
            case 8:
                if (oCAlternateAnimatic* pAlternate = PickAlternate(oState))
                    pAlternate->m_oCinematic.GetPlayer().Play(float(uArg % 4) * 0.5f, (uArg & 8) != 0, (uArg & 16) != 0);
                break;
            case 9:
                if (oCAlternateAnimatic* pAlternate = PickAlternate(oState))
                    pAlternate->m_oCinematic.GetPlayer().Update(float(uArg % 8) * 0.25f);
                break;
            case 10:
                if (oCAlternateAnimatic* pAlternate = PickAlternate(oState))
                    (void)pAlternate->m_oCinematic.GetPlayer().Reset();
                break;
            case 11:
                rSet.SetContext(nullptr, nullptr);
                break;
            case 12:
                oState.m_pSet = nullptr;
                oDestroySerializable(&rSet);
                break;
        }
        if (oState.m_pSet)
            CheckSet(*oState.m_pSet);
    }
    // The end runs without handlers: whatever is left is simply released.
    oState.m_uBudget = 0;
    if (oState.m_pSet)
    {
        oState.m_pSet->Deactivate();
        oDestroySerializable(oState.m_pSet);
    }
    s_pState = nullptr;
    return 0;
}
