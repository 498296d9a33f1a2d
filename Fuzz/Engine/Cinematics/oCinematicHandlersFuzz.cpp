// Fuzzes two cinematics whose blocs and end callbacks are hostile handlers.
// Byte 0 picks the mode.
//
// Bit 0 clear: two bare cinematics. Each gets up to six blocs (start,
// duration, row) and two end callbacks; the rest is a list of operations
// on either player (play, with loop and update now, advance, set the time,
// skip, reset, named event, destroy the cinematic and make a new one). For
// every call of a bloc (register, start, update, leave, stop, skip,
// unregister) and of an end callback, the bytes choose what it does:
// nothing, take itself out (and free it), take out another bloc of either
// cinematic, add one to either, rebuild another one in place (freed and
// built again in the same storage, then added), destroy its own cinematic
// (the caller's owner) or the other one, re-enter its own player (advance,
// set the time, play with update now, reset, skip) or drive the other, and
// add or remove an end callback. Under AddressSanitizer a walk that keeps a
// bloc, callback or player a handler freed fails; every bloc called must be
// live and held by a live cinematic, and a reset at the end leaves no bloc
// running.
//
// Bit 0 set: two cinematic game objects in a started scene, whose blocs are
// call blocs (play, play looping, stop, stick, unstick or pause either
// object) and controllers driving either object (themselves included), as
// the bytes say; then frames. Objects that stop and restart each other, or
// controllers that reach their own cinematic, must not hang the frame nor
// overflow the stack.
#include "Kernel/Memory/oMemoryManager.h"
#include "Kernel/Threads/oSInitHook.h"
#include "Kernel/Time/oSTime.h"
#include "Engine/Application/oCrashHandler.h"
#include "Engine/Cinematics/oCCineControlerCineBloc.h"
#include "Engine/Cinematics/oCCinematicGo.h"
#include "Engine/Cinematics/oCallCineBlocs.h"
#include "Engine/World/GameObjects/oCGameNamedEvent.h"
#include "Engine/World/Levels/oCGameLevelIdentifier.h"
#include "Engine/World/Levels/oSLevelManager.h"
#include "Engine/World/Scene/oCGameScene.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <vector>

namespace oCinematicHandlersFuzzDetail
{
void CheckAt(bool a_bCondition, int a_iLine)
{
    if (a_bCondition)
        return;
    std::fprintf(stderr, "oCinematicHandlersFuzz: check on line %d failed\n", a_iLine);
    std::abort();
}
#define CinematicHandlersFuzzCheck(a_bCondition) CheckAt((a_bCondition), __LINE__)

class oCFuzzBloc;

// The input and what every handler reaches.
struct oSState
{
    const std::uint8_t* m_pData = nullptr;
    std::size_t m_uSize = 0;
    std::size_t m_uAt = 0;
    oCCinematic* m_apCinematics[2] = {nullptr, nullptr};
    std::vector<oCFuzzBloc*> m_vpBlocs; // every live fuzz bloc
    std::uint32_t m_uDepth = 0;         // nested handler actions
    std::uint32_t m_uBudget = 0;        // handler actions left for this input
    std::uint32_t m_uMade = 0;          // blocs made for this input

    std::uint8_t Byte() { return m_uAt < m_uSize ? m_pData[m_uAt++] : 0; }
    int IndexOf(const oCCinematic* a_p) const
    {
        return a_p && a_p == m_apCinematics[0] ? 0 : a_p && a_p == m_apCinematics[1] ? 1 : -1;
    }
};
oSState* s_pState = nullptr;

oCCinematic* NewCinematic()
{
    auto* p = new (oAlignedMalloc(sizeof(oCCinematic), 16)) oCCinematic;
    p->SetDuration(float(1 + s_pState->Byte() % 8) * 0.5f);
    return p;
}

void DestroyCinematic(int a_i)
{
    oCCinematic* p = s_pState->m_apCinematics[a_i];
    if (!p)
        return;
    s_pState->m_apCinematics[a_i] = nullptr;
    p->~oCCinematic();
    oAlignedFree(p);
}

oCFuzzBloc* NewBloc(void* a_pStorage = nullptr);
void EndCallback(void* a_pContext, oCCinematicPlayer& a_rPlayer);
void Act(oCCinematic* a_pOwn, oCFuzzBloc* a_pSelf);

class oCFuzzBloc : public oIDurationCineBloc
{
public:
    explicit oCFuzzBloc(float a_fDuration) : oIDurationCineBloc(a_fDuration) { s_pState->m_vpBlocs.push_back(this); }
    ~oCFuzzBloc() override
    {
        auto& rv = s_pState->m_vpBlocs;
        rv.erase(std::find(rv.begin(), rv.end(), this));
    }
    void Register() override
    {
        oICineBloc::Register();
        Call();
    }
    void Unregister() override
    {
        oICineBloc::Unregister();
        Call();
    }
    void Start(const oSCineBlocTime& a_rTime) override
    {
        CinematicHandlersFuzzCheck(!m_bRunning);
        oICineBloc::Start(a_rTime);
        Call();
    }
    void Update(const oSCineBlocTime&) override
    {
        CinematicHandlersFuzzCheck(m_bRunning);
        Call();
    }
    void OnLeave() override { Call(); }
    void Stop(const oSCineBlocTime& a_rTime) override
    {
        oICineBloc::Stop(a_rTime);
        Call();
    }
    void OnSkipped() override { Call(); }

private:
    // Last in every call: the action may free this bloc.
    void Call()
    {
        oSState& r = *s_pState;
        CinematicHandlersFuzzCheck(std::find(r.m_vpBlocs.begin(), r.m_vpBlocs.end(), this) != r.m_vpBlocs.end());
        CinematicHandlersFuzzCheck(r.IndexOf(m_pCinematic) >= 0 && m_pCinematic->HoldsBloc(this));
        Act(m_pCinematic, this);
    }
};

oCFuzzBloc* NewBloc(void* a_pStorage)
{
    oSState& r = *s_pState;
    ++r.m_uMade;
    const std::uint8_t uShape = r.Byte();
    void* pMemory = a_pStorage ? a_pStorage : oAlignedMalloc(sizeof(oCFuzzBloc), 16);
    auto* pBloc = new (pMemory) oCFuzzBloc(float(uShape >> 5) * 0.5f);
    pBloc->m_fStartTime = float(uShape & 7) * 0.5f;
    pBloc->m_uTrack = (uShape >> 3) & 3;
    return pBloc;
}

oCFuzzBloc* PickBloc(oCCinematic* a_pCinematic, std::uint8_t a_u)
{
    if (!a_pCinematic)
        return nullptr;
    const oCTVector<oICineBloc*>& rv = a_pCinematic->GetBlocs();
    return rv.Count() ? static_cast<oCFuzzBloc*>(rv[a_u % rv.Count()]) : nullptr;
}

// What a bloc (a_pSelf) or an end callback (null) of a_pOwn does.
void Act(oCCinematic* a_pOwn, oCFuzzBloc* a_pSelf)
{
    oSState& r = *s_pState;
    if (r.m_uBudget == 0 || r.m_uDepth >= 6)
        return;
    --r.m_uBudget;
    const std::uint8_t uAction = r.Byte();
    const std::uint8_t uArg = r.Byte();
    const int iOwn = r.IndexOf(a_pOwn);
    if (iOwn < 0)
        return;
    oCCinematic* pOther = r.m_apCinematics[1 - iOwn];
    oCCinematic* pAny = (uArg & 1) ? pOther : a_pOwn;
    ++r.m_uDepth;
    switch (uAction % 14)
    {
        case 0:
            break;
        case 1: // take itself out
            if (a_pSelf && a_pOwn->RemoveBloc(a_pSelf))
            {
                --r.m_uDepth;
                oDestroySerializable(a_pSelf);
                return;
            }
            break;
        case 2: // take out another bloc
            if (oCFuzzBloc* pBloc = PickBloc(pAny, uArg >> 1); pBloc && pBloc != a_pSelf && pAny->RemoveBloc(pBloc))
                oDestroySerializable(pBloc);
            break;
        case 3: // add one
            if (pAny && r.m_uMade < 48)
                pAny->AddBloc(NewBloc());
            break;
        case 4: // rebuild another in place
            if (oCFuzzBloc* pBloc = PickBloc(pAny, uArg >> 1); pBloc && pBloc != a_pSelf && r.m_uMade < 48 &&
                                                                pAny->TakeBloc(pBloc))
            {
                pBloc->~oCFuzzBloc();
                pAny->AddBloc(NewBloc(pBloc));
            }
            break;
        case 5: // destroy its own cinematic (and this bloc)
            --r.m_uDepth;
            DestroyCinematic(iOwn);
            return;
        case 6: // destroy the other
            DestroyCinematic(1 - iOwn);
            break;
        case 7: // re-enter its own player
        case 8: // or drive the other
        {
            oCCinematic* pDriven = uAction % 14 == 7 ? a_pOwn : pOther;
            if (!pDriven)
                break;
            oCCinematicPlayer& rPlayer = pDriven->GetPlayer();
            switch ((uArg >> 1) % 5)
            {
                case 0: rPlayer.Update(float(uArg >> 4) * 0.25f); break;
                case 1: rPlayer.SetTime(float(uArg >> 4) * 0.25f, 0.1f); break;
                case 2: rPlayer.Play(float(uArg >> 5) * 0.5f, (uArg & 16) != 0, true); break;
                case 3: (void)rPlayer.Reset(); break;
                case 4: rPlayer.SkipTo(float(uArg >> 4) * 0.5f); break;
            }
            break;
        }
        case 9:
            if (pAny)
                pAny->GetPlayer().AddEndCallback(pAny, &EndCallback);
            break;
        case 10:
            if (pAny)
                pAny->GetPlayer().RemoveEndCallback(pAny, &EndCallback);
            break;
        case 11:
            if (pAny && (uArg & 2))
                pAny->UnregisterAll();
            else if (pAny)
                pAny->RegisterAll();
            break;
        case 12:
            if (pAny)
                pAny->GetPlayer().OnNamedEvent(oCGameNamedEvent(oCString("")));
            break;
        case 13:
            if (pAny)
                pAny->GetPlayer().Pause();
            break;
    }
    --r.m_uDepth;
}

void EndCallback(void* a_pContext, oCCinematicPlayer& a_rPlayer)
{
    oCCinematic* pCinematic = static_cast<oCCinematic*>(a_pContext);
    CinematicHandlersFuzzCheck(s_pState->IndexOf(pCinematic) >= 0 && &pCinematic->GetPlayer() == &a_rPlayer);
    Act(pCinematic, nullptr);
}

void RunPlayers()
{
    oSState& r = *s_pState;
    for (int i = 0; i < 2; ++i)
    {
        oCCinematic* p = NewCinematic();
        r.m_apCinematics[i] = p;
        const std::uint8_t uBlocs = r.Byte() % 7;
        for (std::uint8_t u = 0; u < uBlocs; ++u)
            p->AddBloc(NewBloc());
        p->GetPlayer().AddEndCallback(p, &EndCallback);
        p->GetPlayer().AddEndCallback(p, &EndCallback);
    }
    r.m_uBudget = 256;
    for (std::uint32_t uStep = 0; uStep < 64 && r.m_uAt < r.m_uSize; ++uStep)
    {
        const std::uint8_t uOp = r.Byte();
        const std::uint8_t uArg = r.Byte();
        const int i = uOp & 1;
        oCCinematic* p = r.m_apCinematics[i];
        if (!p)
        {
            r.m_apCinematics[i] = NewCinematic();
            continue;
        }
        oCCinematicPlayer& rPlayer = p->GetPlayer();
        switch ((uOp >> 1) % 9)
        {
            case 0: rPlayer.Play(float(uArg >> 5) * 0.5f, (uArg & 1) != 0, (uArg & 2) != 0); break;
            case 1: rPlayer.Update(float(uArg % 16) * 0.25f); break;
            case 2: rPlayer.SetTime(float(uArg % 16) * 0.25f, 0.1f); break;
            case 3: rPlayer.SkipTo(float(uArg % 16) * 0.5f); break;
            case 4: (void)rPlayer.Reset(); break;
            case 5: rPlayer.OnNamedEvent(oCGameNamedEvent(oCString(""))); break;
            case 6: p->RegisterAll(); break;
            case 7: p->UnregisterAll(); break;
            case 8: DestroyCinematic(i); break;
        }
        for (oCCinematic* pLive : r.m_apCinematics)
            if (pLive)
                CinematicHandlersFuzzCheck(!pLive->GetPlayer().IsDriving());
    }
    // The end runs without handlers.
    r.m_uBudget = 0;
    for (int i = 0; i < 2; ++i)
        if (oCCinematic* p = r.m_apCinematics[i])
        {
            CinematicHandlersFuzzCheck(p->GetPlayer().Reset());
            for (const oICineBloc* pBloc : p->GetBlocs())
                CinematicHandlersFuzzCheck(!pBloc->IsRunning());
            p->UnregisterAll();
            DestroyCinematic(i);
        }
    CinematicHandlersFuzzCheck(r.m_vpBlocs.empty());
}

template<class C>
C* NewObject(const char* a_pszName)
{
    auto* p = static_cast<C*>(oCreateSerializable(C::GetStaticMetaClass()));
    p->SetName(oCString(a_pszName));
    return p;
}

void RunObjects()
{
    oSState& r = *s_pState;
    static constexpr std::uint32_t s_auMethods[] = {0x2522A95, 0x6E66EA4, 0x2522A96, 0xD7FF280, 0xD7FF281, 0xD7FF282};
    static const char* const s_apszTargets[] = {"scene:A", "scene:B"};
    oCGameScene oScene;
    oSLoadedLevel* pLevel = oScene.GetLevelManager().CreateEmptyLevel();
    pLevel->m_oIdentifier.UiSetShortId(oCString("L"));
    oScene.Start();
    oCCinematicGo* apGo[2] = {NewObject<oCCinematicGo>("A"), NewObject<oCCinematicGo>("B")};
    for (oCCinematicGo* pGo : apGo)
    {
        oCCinematic& rCine = pGo->m_oCinematic.m_oCinematic;
        rCine.SetDuration(float(1 + r.Byte() % 8) * 0.5f);
        const std::uint8_t uBlocs = r.Byte() % 6;
        for (std::uint8_t u = 0; u < uBlocs; ++u)
        {
            const std::uint8_t uKind = r.Byte();
            const std::uint8_t uShape = r.Byte();
            oICineBloc* pBloc = nullptr;
            if (uKind & 1)
            {
                auto* pControl = oTCreateSerializable<oCCineControlerCineBloc>();
                pControl->m_fDuration = float(1 + (uShape >> 5)) * 0.5f;
                pControl->m_bLoop = (uKind & 4) != 0;
                pControl->m_bStretch = (uKind & 8) != 0;
                pControl->m_pCineGo.SetPath(oSStringRef(s_apszTargets[(uKind >> 1) & 1]));
                pBloc = pControl;
            }
            else
            {
                auto* pCall = oTCreateSerializable<oCCineBlocDelegate>();
                pCall->m_oDelegate.m_uMethodId = s_auMethods[(uKind >> 2) % 6];
                pCall->m_oDelegate.m_pTarget.SetPath(oSStringRef(s_apszTargets[(uKind >> 1) & 1]));
                pBloc = pCall;
            }
            pBloc->m_fStartTime = float(uShape & 7) * 0.5f;
            pBloc->m_uTrack = (uShape >> 3) & 3;
            rCine.AddBloc(pBloc);
        }
    }
    for (oCCinematicGo* pGo : apGo)
        pLevel->m_oLevel.AddObject(pGo);
    // Each may name the other: resolved once both are in.
    for (oCCinematicGo* pGo : apGo)
        pGo->m_oCinematic.m_oCinematic.PostGameRegisterAll();
    for (std::uint32_t uStep = 0; uStep < 32 && r.m_uAt < r.m_uSize; ++uStep)
    {
        const std::uint8_t uOp = r.Byte();
        oCCinematicGo* pGo = apGo[uOp & 1];
        switch ((uOp >> 1) % 5)
        {
            case 0: pGo->Sc_PlayCinematic(); break;
            case 1: pGo->Sc_PlayCinematicLoop(); break;
            case 2: pGo->Sc_StopCinematic(); break;
            case 3: pGo->m_oCinematic.m_oCinematic.GetPlayer().SkipTo(float(uOp >> 4) * 0.5f); break;
            default: break;
        }
        const float fDelta = float((uOp >> 4) % 8) * 0.25f;
        oScene.Frame(oSTime{fDelta, oScene.GetGameTime().m_fTotal + fDelta});
        for (oCCinematicGo* p : apGo)
            CinematicHandlersFuzzCheck(!p->m_oCinematic.m_oCinematic.GetPlayer().IsDriving());
    }
    (void)oScene.GetLevelManager().UnloadAll(); // a teardown goes on
}
} // namespace oCinematicHandlersFuzzDetail

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    oSortInitHooks();
    oRunInitHooks(true);
    oCrashHandlerHook(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* a_pData, std::size_t a_uSize)
{
    using namespace oCinematicHandlersFuzzDetail;
    if (a_uSize < 1 || a_uSize > 4096)
        return 0;
    oSState oState;
    oState.m_pData = a_pData;
    oState.m_uSize = a_uSize;
    oState.m_uAt = 1;
    s_pState = &oState;
    if (a_pData[0] & 1)
        RunObjects();
    else
        RunPlayers();
    s_pState = nullptr;
    return 0;
}
