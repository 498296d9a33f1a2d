// Fuzzes cinematics. Byte 0 picks the mode.
//
// Bit 0 clear: an object file (bit 1: binary, else text) read as a
// cinematic game object, whose cinematic may hold blocs of any class. One
// that loads is written out and must read back to the same text; it then
// plays, looping, in a started scene beside a counter and a second
// cinematic object (the targets its blocs may name), through frames, a
// skip, a hold and a stop, and its state is saved and restored.
//
// Bit 0 set: a player. Bytes 1 and 2 give the duration and the count of
// blocs (at most 12); each bloc takes four bytes (start, duration, row,
// and what its handler does on one of its calls: nothing, take itself or
// another bloc out, add a bloc, reset, play, skip or set the time of the
// player, or destroy the cinematic). The rest is a list of calls on the
// player, two bytes each (advance, skip, set time, play, reset, hold,
// resume, named event). After every call no bloc that is out of the
// cinematic is touched again (blocs taken out are freed at once), each
// bloc's starts and stops alternate with its updates between them, and a
// reset at the end leaves no bloc running.
//
// With KORVEL_FUZZ_SEED_FOLDER set, the initialisation writes seeds there:
// a cinematic object with one bloc of every kind, in both forms, one with
// pad vibration blocs (written by themselves and by a step), in both forms,
// and a player script.
#include "Common/Files/oObjectLoadSave.h"
#include "../../Common/Files/oObjectBytesFuzz.h"
#include "Kernel/Memory/oMemoryManager.h"
#include "Kernel/Threads/oSInitHook.h"
#include "Kernel/Time/oSTime.h"
#include "Engine/Application/oCrashHandler.h"
#include "Engine/Cinematics/oCCineControlerCineBloc.h"
#include "Engine/Cinematics/oCCinematicGo.h"
#include "Engine/Cinematics/oCLevelLoadBloc.h"
#include "Engine/Cinematics/oCStickTimeBloc.h"
#include "Engine/Cinematics/oCallCineBlocs.h"
#include "Engine/Cinematics/oCBasicFloatRampCineBloc.h"
#include "Engine/Cinematics/oCInputPadVibrationCineBloc.h"
#include "Engine/World/GameObjects/Calls/oCLogGameCall.h"
#include "Engine/World/GameObjects/Standard/oCCounterGo.h"
#include "Engine/World/GameObjects/oCGameNamedEvent.h"
#include "Engine/World/Levels/oCGameLevelIdentifier.h"
#include "Engine/World/Levels/oSLevelManager.h"
#include "Engine/World/Scene/oCGameScene.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace
{
void CineFuzzCheck(bool a_bCondition)
{
    if (!a_bCondition)
        std::abort();
}

// A time from a byte: a few edges, else a quarter-second grid up to 8 s.
float CineFuzzTime(std::uint8_t a_u8)
{
    switch (a_u8)
    {
        case 0xFF: return std::numeric_limits<float>::quiet_NaN();
        case 0xFE: return std::numeric_limits<float>::infinity();
        case 0xFD: return -1.5f;
        case 0xFC: return 1e30f;
        default: return 0.25f * static_cast<float>(a_u8 % 33);
    }
}

template<class C>
C* CineFuzzNew(const char* a_pszName)
{
    auto* p = static_cast<C*>(oCreateSerializable(C::GetStaticMetaClass()));
    p->SetName(oCString(a_pszName));
    return p;
}

void CineFuzzFrame(oCGameScene& a_rScene, float a_fDelta)
{
    a_rScene.Frame(oSTime{a_fDelta, a_rScene.GetGameTime().m_fTotal + a_fDelta});
}

void CineFuzzObjectFile(const std::uint8_t* a_pData, std::size_t a_uSize)
{
    const bool bBinary = (a_pData[0] & 2) != 0;
    auto* pGo = CineFuzzNew<oCCinematicGo>("Fuzzed");
    if (!oFuzzLoadObject(bBinary, a_pData + 1, a_uSize - 1, *pGo))
    {
        oDestroySerializable(pGo);
        return;
    }
    oCString sFirst;
    CineFuzzCheck(SaveToText(pGo, sFirst));
    auto* pBack = CineFuzzNew<oCCinematicGo>("Back");
    CineFuzzCheck(LoadFromText(sFirst, pBack));
    oCString sSecond;
    CineFuzzCheck(SaveToText(pBack, sSecond));
    CineFuzzCheck(sFirst.Equals(sSecond));
    oDestroySerializable(pBack);

    oCGameScene oScene;
    oSLoadedLevel* pLevel = oScene.GetLevelManager().CreateEmptyLevel();
    pLevel->m_oIdentifier.UiSetShortId(oCString("L"));
    oScene.Start();
    pLevel->m_oLevel.AddObject(CineFuzzNew<oCCounterGo>("Count"));
    auto* pOther = CineFuzzNew<oCCinematicGo>("Other");
    pOther->m_oCinematic.m_oCinematic.SetDuration(1.0f);
    pLevel->m_oLevel.AddObject(pOther);
    pGo->SetName(oCString("Cinematic"));
    pLevel->m_oLevel.AddObject(pGo);
    pGo->Sc_PlayCinematicLoop();
    pOther->Sc_PlayCinematic();
    for (int i = 0; i < 8; ++i)
    {
        CineFuzzFrame(oScene, 0.3f);
        if (i == 2)
            pGo->m_oCinematic.m_oCinematic.GetPlayer().SkipTo(2.0f);
        if (i == 4)
            pGo->Sc_Stick();
        if (i == 5)
        {
            pGo->Sc_Unstick();
            pGo->ReceiveNamedEvent(oCGameNamedEvent(oCString("")));
        }
    }
    oCCinematicGoState oState;
    pGo->SaveState(&oState);
    pGo->Sc_StopCinematic();
    pGo->LoadState(&oState);
    CineFuzzFrame(oScene, 0.5f);
    (void)oScene.GetLevelManager().UnloadAll(); // a teardown goes on
}

// A bloc whose calls act on its cinematic as a fuzzed handler says.
class oCCineFuzzBloc : public oIDurationCineBloc
{
public:
    enum class oEAction : std::uint8_t
    {
        Nothing,
        RemoveSelf,
        RemoveOther,
        Add,
        Reset,
        Play,
        Skip,
        SetTime,
        Destroy,
        Count
    };
    struct oSWorld
    {
        oCCinematic* m_pCinematic = nullptr;
        int m_iActions = 0;
    };

    oCCineFuzzBloc(oSWorld& a_rWorld, float a_fDuration) : oIDurationCineBloc(a_fDuration), m_rWorld(a_rWorld) {}
    // Starts and stops alternate; updates and leaves come only between.
    void Start(const oSCineBlocTime& a_rTime) override
    {
        CineFuzzCheck(!m_bRunning);
        oICineBloc::Start(a_rTime);
        Act(0);
    }
    void Update(const oSCineBlocTime&) override
    {
        CineFuzzCheck(m_bRunning);
        Act(1);
    }
    void OnLeave() override
    {
        CineFuzzCheck(m_bRunning);
        Act(2);
    }
    void Stop(const oSCineBlocTime& a_rTime) override
    {
        CineFuzzCheck(m_bRunning);
        oICineBloc::Stop(a_rTime);
        Act(3);
    }
    void OnSkipped() override { Act(0); }

    std::uint8_t m_u8When = 0;
    oEAction m_eAction = oEAction::Nothing;
    std::uint8_t m_u8Argument = 0;

private:
    void Act(std::uint8_t a_u8Call)
    {
        // A bounded number of actions: each may start more calls.
        if (a_u8Call != m_u8When || m_eAction == oEAction::Nothing || ++m_rWorld.m_iActions > 64)
            return;
        oSWorld& rWorld = m_rWorld;
        oCCinematic* pCine = rWorld.m_pCinematic;
        if (pCine == nullptr)
            return;
        oCCinematicPlayer& rPlayer = pCine->GetPlayer();
        switch (m_eAction)
        {
            case oEAction::RemoveSelf:
            case oEAction::RemoveOther:
            {
                // Taken out and freed at once: the walks must not touch it.
                const auto& rv = pCine->GetBlocs();
                oCCineFuzzBloc* pGone = this;
                if (m_eAction == oEAction::RemoveOther && !rv.IsEmpty())
                    pGone = static_cast<oCCineFuzzBloc*>(rv[m_u8Argument % rv.Count()]);
                if (rWorld.m_pCinematic != nullptr && pCine->RemoveBloc(pGone) && rWorld.m_pCinematic != nullptr)
                {
                    pGone->~oCCineFuzzBloc();
                    oAlignedFree(pGone);
                }
                break;
            }
            case oEAction::Add:
                if (pCine->GetBlocs().Count() < 24)
                {
                    auto* pNew = new (oAlignedMalloc(sizeof(oCCineFuzzBloc), 16)) oCCineFuzzBloc(rWorld, 0.5f);
                    pNew->m_fStartTime = CineFuzzTime(m_u8Argument);
                    pCine->AddBloc(pNew);
                }
                break;
            case oEAction::Reset:
                // The handler touches nothing after a reset, kept or gone.
                (void)rPlayer.Reset();
                break;
            case oEAction::Play: rPlayer.Play(CineFuzzTime(m_u8Argument), (m_u8Argument & 1) != 0, (m_u8Argument & 2) != 0); break;
            case oEAction::Skip: rPlayer.SkipTo(CineFuzzTime(m_u8Argument)); break;
            case oEAction::SetTime: rPlayer.SetTime(CineFuzzTime(m_u8Argument), 0.1f); break;
            case oEAction::Destroy:
                rWorld.m_pCinematic = nullptr;
                pCine->~oCCinematic();
                oAlignedFree(pCine);
                break;
            default: break;
        }
    }
    oSWorld& m_rWorld;
};

void CineFuzzPlayer(const std::uint8_t* a_pData, std::size_t a_uSize)
{
    std::size_t uAt = 1;
    auto Next = [&]() -> std::uint8_t { return uAt < a_uSize ? a_pData[uAt++] : 0; };
    oCCineFuzzBloc::oSWorld oWorld;
    oWorld.m_pCinematic = new (oAlignedMalloc(sizeof(oCCinematic), 16)) oCCinematic;
    oWorld.m_pCinematic->SetDuration(CineFuzzTime(Next()));
    const std::uint32_t uBlocs = Next() % 13;
    for (std::uint32_t i = 0; i < uBlocs; ++i)
    {
        auto* pBloc = new (oAlignedMalloc(sizeof(oCCineFuzzBloc), 16)) oCCineFuzzBloc(oWorld, CineFuzzTime(Next()));
        pBloc->m_fStartTime = CineFuzzTime(Next());
        pBloc->m_uTrack = Next() % 4;
        const std::uint8_t u8Handler = Next();
        pBloc->m_u8When = u8Handler & 3;
        pBloc->m_eAction = static_cast<oCCineFuzzBloc::oEAction>((u8Handler >> 2) % static_cast<int>(oCCineFuzzBloc::oEAction::Count));
        pBloc->m_u8Argument = static_cast<std::uint8_t>(u8Handler >> 4);
        oWorld.m_pCinematic->AddBloc(pBloc);
    }
    for (int iCalls = 0; uAt + 1 < a_uSize && iCalls < 64 && oWorld.m_pCinematic != nullptr; ++iCalls)
    {
        const std::uint8_t u8Call = Next();
        const float fTime = CineFuzzTime(Next());
        oCCinematicPlayer& rPlayer = oWorld.m_pCinematic->GetPlayer();
        switch (u8Call % 8)
        {
            case 0: rPlayer.Update(fTime); break;
            case 1: rPlayer.SkipTo(fTime); break;
            case 2: rPlayer.SetTime(fTime, 0.1f); break;
            case 3: rPlayer.Play(fTime, (u8Call & 8) != 0, (u8Call & 16) != 0); break;
            case 4:
            {
                // False exactly when a stop's handler destroyed the cinematic.
                const bool bKept = rPlayer.Reset();
                CineFuzzCheck(bKept == (oWorld.m_pCinematic != nullptr));
                break;
            }
            case 5: rPlayer.Pause(); break;
            case 6: rPlayer.Resume(); break;
            default: rPlayer.OnNamedEvent(oCGameNamedEvent(oCString("E"))); break;
        }
        if (oWorld.m_pCinematic == nullptr)
            break;
        // Every bloc a walk left running is one the cinematic holds.
        for (const oICineBloc* pBloc : oWorld.m_pCinematic->GetBlocs())
            CineFuzzCheck(pBloc->m_pCinematic == oWorld.m_pCinematic);
    }
    if (oWorld.m_pCinematic != nullptr)
    {
        if (oWorld.m_pCinematic->GetPlayer().Reset() && oWorld.m_pCinematic != nullptr)
        {
            // A stop's handler may have started blocs again; a second reset
            // with the handlers spent settles them.
            oWorld.m_iActions = 1000;
            CineFuzzCheck(oWorld.m_pCinematic->GetPlayer().Reset());
            for (const oICineBloc* pBloc : oWorld.m_pCinematic->GetBlocs())
                CineFuzzCheck(!pBloc->IsRunning());
        }
        if (oWorld.m_pCinematic != nullptr)
        {
            oWorld.m_pCinematic->~oCCinematic();
            oAlignedFree(oWorld.m_pCinematic);
        }
    }
}

void CineFuzzWriteSeed(const char* a_pszFolder, const char* a_pszName, const std::string& a_sBytes)
{
    const std::string sPath = std::string(a_pszFolder) + "/" + a_pszName;
    if (std::FILE* pFile = std::fopen(sPath.c_str(), "wb"))
    {
        std::fwrite(a_sBytes.data(), 1, a_sBytes.size(), pFile);
        std::fclose(pFile);
    }
}

void CineFuzzWriteSeeds(const char* a_pszFolder)
{
    auto* pGo = CineFuzzNew<oCCinematicGo>("Seed");
    oCCinematic& rCine = pGo->m_oCinematic.m_oCinematic;
    rCine.SetDuration(3.0f);
    auto* pStick = oTCreateSerializable<oCStickTimeBloc>();
    pStick->m_fStartTime = 0.5f;
    auto* pLoad = oTCreateSerializable<oCLevelLoadBloc>();
    pLoad->m_uTrack = 1;
    auto* pControl = oTCreateSerializable<oCCineControlerCineBloc>();
    pControl->m_pCineGo.SetPath(oSStringRef("level:Other"));
    pControl->m_bStretch = true;
    pControl->m_uTrack = 2;
    auto* pDelegate = oTCreateSerializable<oCCineBlocDelegate>();
    pDelegate->m_oDelegate.m_uMethodId = 0x8142731;
    pDelegate->m_oDelegate.m_pTarget.SetPath(oSStringRef("level:Count"));
    pDelegate->m_fStartTime = 1.0f;
    auto* pDuration = oTCreateSerializable<oCCineBlocDelegateDuration>();
    pDuration->m_oDelegate.m_uMethodId = 0x2522A95;
    pDuration->m_oDelegate.m_pTarget.SetPath(oSStringRef("level:Other"));
    pDuration->m_bInvokeOnUpdate = true;
    auto* pCall = oTCreateSerializable<oCCineBlocGameCall>();
    auto* pLog = oTCreateSerializable<oCLogGameCall>();
    pLog->m_sMsg = "fuzz";
    pCall->m_oGameSignal.AddCall(pLog, true);
    auto* pEvent = oTCreateSerializable<oCGoNamedEventCineBloc>();
    pEvent->m_pTarget.SetPath(oSStringRef("level:Cinematic"));
    pEvent->m_fStartTime = 2.0f;
    auto* pRamp = oTCreateSerializable<oCBasicFloatRampCineBloc>();
    for (oICineBloc* p : {static_cast<oICineBloc*>(pStick), static_cast<oICineBloc*>(pLoad),
                          static_cast<oICineBloc*>(pControl), static_cast<oICineBloc*>(pDelegate),
                          static_cast<oICineBloc*>(pDuration), static_cast<oICineBloc*>(pCall),
                          static_cast<oICineBloc*>(pEvent), static_cast<oICineBloc*>(pRamp)})
        rCine.AddBloc(p);
    oCString sText;
    if (SaveToText(pGo, sText))
        CineFuzzWriteSeed(a_pszFolder, "every-bloc-text", std::string(1, '\0') + sText.GetText());
    oCTVector<std::uint8_t> vBytes;
    if (SaveToBinaryBuffer(pGo, vBytes))
        CineFuzzWriteSeed(a_pszFolder, "every-bloc-binary",
                          std::string(1, '\2') + std::string(reinterpret_cast<const char*>(vBytes.Data()), vBytes.Count()));
    oDestroySerializable(pGo);
    auto* pPads = CineFuzzNew<oCCinematicGo>("Pads");
    pPads->m_oCinematic.m_oCinematic.SetDuration(2.0f);
    for (std::int32_t iPriority : {oCInputPadVibrationCineBloc::DefaultPriority, 3})
    {
        auto* pPad = oTCreateSerializable<oCInputPadVibrationCineBloc>();
        pPad->m_fMagnitude = 1.5f;
        pPad->SetDuration(1.5f);
        pPad->SetStepPriority(iPriority);
        pPad->m_fStartTime = iPriority == 3 ? 0.5f : 0.0f;
        pPads->m_oCinematic.m_oCinematic.AddBloc(pPad);
    }
    sText.Truncate(0);
    if (SaveToText(pPads, sText))
        CineFuzzWriteSeed(a_pszFolder, "pad-blocs-text", std::string(1, '\0') + sText.GetText());
    vBytes.Clear();
    if (SaveToBinaryBuffer(pPads, vBytes))
        CineFuzzWriteSeed(a_pszFolder, "pad-blocs-binary",
                          std::string(1, '\2') + std::string(reinterpret_cast<const char*>(vBytes.Data()), vBytes.Count()));
    oDestroySerializable(pPads);
    // A player: 4 s, three blocs (one removes itself at its start, one
    // resets the player on its update, one adds a bloc at its stop), then
    // advances, a skip and a set time.
    const std::uint8_t au8Player[] = {1,    16,  3,    4, 0,  0, 4,    8, 2,  1, 13,   4,  4, 2,
                                      0x0F, 0,   2,    0, 4,  1, 12,   2, 8,  0, 4,    3,  0};
    CineFuzzWriteSeed(a_pszFolder, "player-handlers", std::string(reinterpret_cast<const char*>(au8Player), sizeof(au8Player)));
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    oSortInitHooks();
    oRunInitHooks(true);
    // The engine's crash reporter would take the fuzzer's signals: a failed
    // check must reach libFuzzer, which keeps the input.
    oCrashHandlerHook(false);
    if (const char* pszFolder = std::getenv("KORVEL_FUZZ_SEED_FOLDER"))
        CineFuzzWriteSeeds(pszFolder);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* a_pData, std::size_t a_uSize)
{
    if (a_uSize < 1)
        return 0;
    if ((a_pData[0] & 1) == 0)
        CineFuzzObjectFile(a_pData, a_uSize);
    else
        CineFuzzPlayer(a_pData, a_uSize);
    return 0;
}
