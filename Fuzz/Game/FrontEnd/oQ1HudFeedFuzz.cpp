// The HUD feed over arbitrary legacy interface records: the bytes fill the
// record's words, counts, floats (any bit pattern: not finite ones too),
// variables and text entries, then some frames of the feed run on a HUD of
// three looks, each frame with the next byte as its frame time (and a
// byte that may change the record), and the HUD's copy is fed once. The
// game-mode feed runs each frame; with bit 7 of the first byte a stele
// challenge record filled from the bytes after the interface record runs
// through it (its phase, times and counts any values), gains counts and
// seconds, and ends with a fuzzed result (inputs without that bit read as
// they did before the challenges). The HUD must keep its
// invariants: lives between 0 and 64 copies per look, the displayed points
// finite and not negative, the combo fill finite, the death-screen hold
// finite, the panels' holds finite and within their lengths.
#include "Kernel/Math/oCIntRect.h"
#include "Kernel/Threads/oSInitHook.h"
#include "Kernel/Threads/oThread.h"
#include "Engine/Ui/Game/oC2dElementDesc.h"
#include "Engine/Ui/Game/oC2dPictureDescs.h"
#include "Engine/Ui/Game/oC2dTextDescs.h"
#include "Engine/Ui/Game/oCUIGaugeDescs.h"
#include "Game/FrontEnd/oCQ1BasicHud.h"
#include "Game/FrontEnd/oQ1HudFeed.h"
#include "Game/FrontEnd/oQ1LegacyInterface.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace
{
// The test is a plain branch, so it works in builds that define NDEBUG too, where an assert would
// vanish.
void FeedFuzzCheck(bool a_bCondition)
{
    if (!a_bCondition)
        std::abort();
}

// The class is fixed by T twice: the metaclass of T makes the child, so the unchecked static_cast
// back to T holds. Asking for one class and casting to another would break it.
template <class T> T* Add(oC2dElementDesc& a_rParent, const char* a_pName)
{
    auto* pChild = static_cast<T*>(a_rParent.AddNewChild(T::GetStaticMetaClass()));
    pChild->m_sName = oCString(a_pName);
    return pChild;
}

// The HUD's elements in each look, as the HUD level lays them out.
void AddLook(oC2dElementDesc& a_rRoot, const char* a_pName)
{
    // The lives sit deep in the look (TOP, PLAYER_FRAME, LIFE_FRAME, LIFE_TEMPLATE), while the
    // other parts lie flat under TOP.
    oC2dElementDesc* pLook = Add<oC2dElementDesc>(a_rRoot, a_pName);
    oC2dElementDesc* pTop = Add<oC2dElementDesc>(*pLook, "TOP");
    for (const char* pSide : {"BOTTOM", "LEFT", "RIGHT"})
        Add<oC2dElementDesc>(*pLook, pSide);
    oC2dElementDesc* pPlayer = Add<oC2dElementDesc>(*pTop, "PLAYER_FRAME");
    oC2dElementDesc* pLives = Add<oC2dElementDesc>(*pPlayer, "LIFE_FRAME");
    oC2dElementDesc* pTemplate = Add<oC2dElementDesc>(*pLives, "LIFE_TEMPLATE");
    // The template and the separator are the only elements of the tree that get a width here; the
    // rest keep their default.
    pTemplate->m_fWidth = 0.1f;
    for (const char* pLife : {"0_LIFE", "1_LIFE", "2_LIFE", "3_LIFE", "4_LIFE", "5_LIFE"})
        Add<oC2dPictureDesc>(*pTemplate, pLife);
    Add<oC2dElementDesc>(*pLives, "LIFE_SEPARATOR")->m_fWidth = 0.02f;
    for (const char* pFrame : {"COLLECTIBLE_FRAME", "COMBO_GAUGES_FRAME", "POTION", "TORCH", "LAUREL_FRAME",
                               "LOCK_FRAME", "CHALLENGE_FRAME", "MULTIPLIER_FRAME", "INTERACTION", "LOCK_TYPES"})
        Add<oC2dElementDesc>(*pTop, pFrame);
    // The class matters as much as the name: texts are made as label descriptors, gauges as gauge
    // descriptors and the life pictures as picture descriptors.
    for (const char* pLabel : {"COLLECTIBLE_LABEL", "LAUREL_LABEL", "LOCK_LABEL", "CHALLENGE_LABEL",
                               "COLLECTIBLE_MULTIPLIER_LABEL", "CHALLENGE_MULTIPLIER_LABEL", "INTERACTION_LABEL"})
        Add<oC2dLabelDesc>(*pTop, pLabel);
    for (const char* pGauge : {"COMBO_GAUGE_CHARGING", "COMBO_GAUGE_ACTIVATED", "POTION_GAUGE", "TORCH_GAUGE"})
        Add<oCUIGaugeDesc>(*pTop, pGauge);
    for (const char* pOther : {"FX_CHARGING", "FX_ACTIVATED", "COMBO_BEARING_1", "COMBO_BEARING_2",
                               "COMBO_BEARING_3", "FX_COMBO_BEARING_1", "TORCH_VFX_1", "TORCH_VFX_2", "TORCH_VFX_3",
                               "LOCK_DEFAULT", "LOCK_ROMAIN", "COMBO_TEXT", "LAUREL_SPARKLE"})
        Add<oC2dElementDesc>(*pTop, pOther);
    for (const char* pLabel :
         {"GAME_MODES_READY_GO", "GAME_MODES_TIME_COUNTER_PARKOUR", "GAME_MODES_TIME_COUNTER_PARKOUR_HURRY",
          "GAME_MODES_COLLECTIBLES_COUNTER_PARKOUR_CURRENT", "GAME_MODES_TIME_COUNTER_TIME_ATTACK_FROZEN",
          "GAME_MODES_TIME_COUNTER_TIME_ATTACK", "GAME_MODES_STELE_NAME", "GAME_MODES_STELE_GOLD_TIME",
          "GAME_MODES_STELE_BEST_TIME", "GAME_MODES_VICTORY_TIME", "GAME_MODES_VICTORY_BRONZE_TIME"})
        Add<oC2dLabelDesc>(*pTop, pLabel);
    Add<oCUIGaugeDesc>(*pTop, "GAME_MODES_TIME_COUNTER_TIME_ATTACK_FROZEN_GAUGE");
    for (const char* pOther :
         {"GAME_MODES_GO", "GAME_MODES_COUNTER_FRAME", "GAME_MODES_COUNTER_PARKOUR_FRAME",
          "GAME_MODES_COUNTER_TIME_ATTACK_FRAME_FROZEN", "GAME_MODES_STELE_FRAME", "MEDALS", "SILVER_WIN",
          "GAME_MODES_VICTORY_FRAME", "VICTORY_GOLD_MEDAL_WON", "NO_MEDAL", "GAME_MODES_GAME_OVER_FRAME",
          "GAME_MODES_TIME_S_UP", "GAME_MODES_LOCK_FRAME", "GAME_MODES_UNLOCK_FRAME"})
        Add<oC2dElementDesc>(*pTop, pOther);
}

oC2dElementDesc* NewHudDesc()
{
    // Made with plain new and kept in s_pDesc; nothing here deletes it, so it lasts as long as the
    // process.
    auto* pRoot = new oC2dElementDesc();
    pRoot->m_sName = oCString("HUD");
    oC2dElementDesc* pHudRoot = Add<oC2dElementDesc>(*pRoot, "HUD_ROOT");
    oC2dElementDesc* pCommon = Add<oC2dElementDesc>(*pHudRoot, "COMMON");
    Add<oC2dElementDesc>(*pCommon, "DEATH_SCREEN_FRAME");
    // The inner Add returns the new frame, which is at once the parent of the label:
    // SPEEDRUN_FRAME holds TIMER_LABEL.
    Add<oC2dLabelDesc>(*Add<oC2dElementDesc>(*pCommon, "SPEEDRUN_FRAME"), "TIMER_LABEL");
    Add<oC2dLabelDesc>(*Add<oC2dElementDesc>(*pCommon, "MSG_SUBTITLE"), "MSG_SUBTITLE_TEXT");
    Add<oC2dLabelDesc>(*pCommon, "GAME_MODE_NAME");
    Add<oC2dLabelDesc>(*pCommon, "GAME_MODE_ACTIVATED_MSG");
    for (const char* pOther : {"ICON_ATTACK", "ICON_PARKOUR", "GAME_MODE_FROZEN_SCREEN", "VFX_CHALLENGE_SUCCESS"})
        Add<oC2dElementDesc>(*pCommon, pOther);
    // CheckHud walks LookCount looks, so each of these names gets a full set of parts.
    for (const char* pLook : {"ORIGINAL", "REMASTER", "ORIGINAL_FOR_TMP_VERTICAL_BLACK_BARS"})
        AddLook(*pHudRoot, pLook);
    return pRoot;
}

// Shared by every input: built once in LLVMFuzzerInitialize, then bound by each run's own HUD. A
// change made to it by one input would show in the next.
oC2dElementDesc* s_pDesc = nullptr;

// A cursor over the input: bytes past the end read 0.
struct oSReader
{
    const std::uint8_t* m_pData;
    std::size_t m_uSize;
    std::size_t m_uAt = 0;
    // The bytes are copied with memcpy, so any bit pattern can become a float, NaN and infinities
    // included. A value cut off by the end of the input keeps the bytes it got: with 01 02 left, a
    // 32-bit read gives 0x0201 (513) on a little-endian machine, and the reads after it give 0.
    template <class T> T Read()
    {
        T oValue{};
        std::uint8_t aBytes[sizeof(T)] = {};
        for (std::size_t u = 0; u < sizeof(T) && m_uAt < m_uSize; ++u)
            aBytes[u] = m_pData[m_uAt++];
        std::memcpy(&oValue, aBytes, sizeof(T));
        return oValue;
    }
};

// The order of the reads is the input format: a read added, removed or moved here shifts the
// meaning of all bytes after it, also for inputs already stored.
void Fill(oSReader& a_rReader, oSQ1LegacyInterface& a_rOut)
{
    // The flag is off only when all three low bits are 0, so 0x08 gives no manager and 0x01 gives
    // one. Bit 7 of this same byte is looked at again by LLVMFuzzerTestOneInput to choose a
    // challenge.
    a_rOut.m_bHasManager = (a_rReader.Read<std::uint8_t>() & 7u) != 0;
    a_rOut.m_bHasHeroInterface = (a_rReader.Read<std::uint8_t>() & 3u) != 0;
    a_rOut.m_uFlags = a_rReader.Read<std::uint32_t>();
    a_rOut.m_uOptionFlags = a_rReader.Read<std::uint32_t>();
    a_rOut.m_iLevel = a_rReader.Read<std::int32_t>();
    a_rOut.m_iLifePoints = a_rReader.Read<std::int32_t>();
    a_rOut.m_iLives = a_rReader.Read<std::int32_t>();
    a_rOut.m_fPotion = a_rReader.Read<float>();
    a_rOut.m_fPotionMax = a_rReader.Read<float>();
    a_rOut.m_uMultiplier = a_rReader.Read<std::uint32_t>();
    a_rOut.m_uLockCount = a_rReader.Read<std::uint32_t>();
    a_rOut.m_uChallengeTotal = a_rReader.Read<std::uint32_t>();
    a_rOut.m_uInteractionWord = a_rReader.Read<std::uint32_t>();
    a_rOut.m_uLaurels = a_rReader.Read<std::uint32_t>();
    a_rOut.m_uLaurelTotal = a_rReader.Read<std::uint32_t>();
    a_rOut.m_fBlinkScale = a_rReader.Read<float>();
    a_rOut.m_fBlinkLimit = a_rReader.Read<float>();
    a_rOut.m_fTorchFill = a_rReader.Read<float>();
    a_rOut.m_iTorchStage = a_rReader.Read<std::int32_t>();
    a_rOut.m_uInterfaceWord = a_rReader.Read<std::uint32_t>();
    // One signed byte per entry, widened with its sign: 0xFF becomes -1, and the range is -128 to
    // 127.
    for (std::int32_t& riEntry : a_rOut.m_aiTextEntries)
        riEntry = a_rReader.Read<std::int8_t>();
    // Only these two variables come from the input; the others keep the record's initial values.
    a_rOut.m_aiVariables[oSQ1LegacyInterface::CollectibleVariable] = a_rReader.Read<std::int32_t>();
    a_rOut.m_aiVariables[oSQ1LegacyInterface::ChallengeVariable] = a_rReader.Read<std::int32_t>();
    a_rOut.m_uComboCount = a_rReader.Read<std::uint32_t>();
    // Thresholds stay within 0 to 255 while the combo count above takes a full 32-bit word, so the
    // count can lie far past all of them.
    for (std::uint32_t& ruThreshold : a_rOut.m_auComboThresholds)
        ruThreshold = a_rReader.Read<std::uint8_t>();
    a_rOut.m_fComboChargingValue = a_rReader.Read<float>();
    a_rOut.m_fComboChargingMax = a_rReader.Read<float>();
    a_rOut.m_fComboActivatedValue = a_rReader.Read<float>();
    a_rOut.m_fComboActivatedMax = a_rReader.Read<float>();
    a_rOut.m_bComboTextShown = (a_rReader.Read<std::uint8_t>() & 1u) != 0;
    a_rOut.m_uLockSlot = a_rReader.Read<std::uint8_t>() & 15u;
    a_rOut.m_sLockClassName = oCString(
        (a_rReader.Read<std::uint8_t>() & 1u) ? "MEC_VERROU_TORTUE" : "MEC_UNKNOWN");
    a_rOut.m_fBlinkValue = a_rReader.Read<float>();
    a_rOut.m_fBlinkPeriod = a_rReader.Read<float>();
}

// The first byte packs three fields. For 0x1A, bit 0 is clear (no time attack), bits 1 to 3 hold 5
// and give state 4, and bits 4 and 5 give hook flags 1. The state therefore runs from -1 to 6.
void FillMode(oSReader& a_rReader, oSQ1GameMode& a_rOut)
{
    const std::uint8_t uBits = a_rReader.Read<std::uint8_t>();
    a_rOut.m_bTimeAttack = (uBits & 1u) != 0;
    a_rOut.m_iState = std::int32_t((uBits >> 1) & 7u) - 1;
    a_rOut.m_uHookFlags = (uBits >> 4) & 3u;
    a_rOut.m_uSteleIndex = a_rReader.Read<std::uint8_t>();
    a_rOut.m_fCountdown = a_rReader.Read<float>();
    a_rOut.m_fCountdownLength = a_rReader.Read<float>();
    a_rOut.m_fElapsed = a_rReader.Read<float>();
    a_rOut.m_fTimeLimit = a_rReader.Read<float>();
    a_rOut.m_fFreeze = a_rReader.Read<float>();
    a_rOut.m_fFreezeGranted = a_rReader.Read<float>();
    a_rOut.m_uBonusTaken = a_rReader.Read<std::uint32_t>();
    a_rOut.m_uBonusTotal = a_rReader.Read<std::uint32_t>();
    a_rOut.m_fGoldTime = a_rReader.Read<float>();
    a_rOut.m_fSilverTime = a_rReader.Read<float>();
    a_rOut.m_fBronzeTime = a_rReader.Read<float>();
    a_rOut.m_fBestTime = a_rReader.Read<float>();
    a_rOut.m_fLastTime = a_rReader.Read<float>();
}

// Both ends of the range are allowed. A NaN or an infinity fails at the first test.
void CheckHold(float a_fHold, float a_fLength) { FeedFuzzCheck(std::isfinite(a_fHold) && a_fHold >= 0.0f && a_fHold <= a_fLength); }

void CheckHud(const oCQ1BasicHud& a_rHud)
{
    CheckHold(a_rHud.GetReadyHold(), oCQ1BasicHud::GoSeconds);
    CheckHold(a_rHud.GetResultsHold(), oCQ1BasicHud::ResultsSeconds);
    CheckHold(a_rHud.GetLockHold(), oCQ1BasicHud::LockMessageSeconds);
    // This time belongs to the feed and not to a HUD, so it is the same value whichever HUD is
    // passed in.
    CheckHold(oQ1HudFeed::GetGameModeInfoTime(), oQ1HudFeed::GameModeInfoSeconds);
    for (std::uint32_t u = 0; u < oCQ1BasicHud::LookCount; ++u)
        FeedFuzzCheck(a_rHud.GetLook(u).m_vpLives.Count() <= 64);
    FeedFuzzCheck(std::isfinite(a_rHud.GetDisplayedPoints()) && a_rHud.GetDisplayedPoints() >= 0.0f);
    // The combo fill has no lower bound here, unlike the points and the death-screen time.
    FeedFuzzCheck(std::isfinite(a_rHud.GetDisplayedCombo()));
    FeedFuzzCheck(std::isfinite(a_rHud.GetDeathScreenTime()) && a_rHud.GetDeathScreenTime() >= 0.0f);
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // The order counts: the hooks are sorted before they run, and the tree, which is made through
    // metaclasses, is built after both.
    oSortInitHooks();
    oRunInitHooks(true);
    oSetMainThreadId(oGetCurrentThreadId());
    s_pDesc = NewHudDesc();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* a_pData, std::size_t a_uSize)
{
    // An empty input is let through: the reader then gives zeros, and the size test further down
    // guards the direct look at a_pData[0].
    if (a_uSize > 4096)
        return 0;
    oCQ1BasicHud oHud;
    FeedFuzzCheck(oHud.BindDesc(s_pDesc, nullptr, oCIntRect(0, 0, 640, 360), nullptr));
    oSReader oReader{a_pData, a_uSize};
    oSQ1LegacyInterface oLegacy;
    Fill(oReader, oLegacy);
    oQ1LegacyInterface::SetCurrent(oLegacy);
    // Fill has already used this byte for the manager flag, but from its low three bits, so the
    // two choices don't disturb each other.
    const bool bChallenge = a_uSize > 0 && (a_pData[0] & 0x80u) != 0;
    oSQ1GameMode oMode;
    std::uint8_t uModeUse = 0;
    if (bChallenge)
    {
        FillMode(oReader, oMode);
        uModeUse = oReader.Read<std::uint8_t>();
    }
    // Without a challenge uModeUse is 0 and both calls get null. With bits 0 and 1 both set, the
    // same record serves as game mode and as parkour stele.
    oQ1HudFeed::SetGameMode((uModeUse & 1u) ? &oMode : nullptr);
    oQ1HudFeed::SetParkourStele((uModeUse & 2u) ? &oMode : nullptr);
    oCQ1BasicHud::SetCurrent(&oHud);
    if (uModeUse & 4u)
        oQ1HudFeed::ShowGameModeInfo(&oMode);
    // Eight frames at most, fewer when the input runs out. A frame that starts on the last byte
    // still completes, its further reads giving 0.
    for (int iFrame = 0; iFrame < 8 && oReader.m_uAt < a_uSize; ++iFrame)
    {
        const std::uint8_t uStep = oReader.Read<std::uint8_t>();
        if (uStep & 0x80u)
            oLegacy.m_uInterfaceWord ^= oReader.Read<std::uint32_t>();
        if (uStep & 0x40u)
            oLegacy.m_iLifePoints = oReader.Read<std::int8_t>();
        // The low six bits give 0 to 3.9375 in steps of a sixteenth: 0x30 is 48, so 3.0. These
        // bits also act as switches, so a challenge frame with bit 5 set lasts at least 2.0.
        const float fFrame = float(uStep & 0x3Fu) / 16.0f;
        if (bChallenge && (uStep & 0x20u))
        {
            oQ1HudFeed::AddGameModeCount();
            oQ1HudFeed::AddGameModeTime(oReader.Read<float>());
            // The state is changed in the very record whose address was given to the feed.
            oMode.m_iState = std::int32_t(oReader.Read<std::uint8_t>() & 3u);
        }
        // In a challenge, bit 1 replaces the tame frame time with a raw float, which may be
        // negative, huge or NaN.
        oQ1HudFeed::FeedGameModes(&oHud, float(iFrame), bChallenge && (uStep & 2u) ? oReader.Read<float>() : fFrame,
                                  true);
        oQ1HudFeed::FeedHud(oHud, oLegacy, fFrame, oReader.Read<float>(), (uStep & 1u) != 0);
        CheckHud(oHud);
    }
    // Stays 0 without a challenge, so the ending is skipped. With 0xC1 the mode ends with the flag
    // set and a third argument of -1; that argument runs from -2 to 5.
    const std::uint8_t uEnd = bChallenge ? oReader.Read<std::uint8_t>() : 0;
    if (uEnd & 0x80u)
    {
        oQ1HudFeed::EndGameMode(&oHud, (uEnd & 0x40u) != 0, std::int32_t(uEnd & 7u) - 2, true);
        // The loop passes times 0 to 7, so 9 keeps the clock moving forward.
        oQ1HudFeed::FeedGameModes(&oHud, 9.0f, oReader.Read<float>(), true);
        CheckHud(oHud);
    }
    // These links point at oMode and oHud, which die with this call, so they must be cleared
    // before it returns or the next input would start with dangling pointers.
    oQ1HudFeed::SetGameMode(nullptr);
    oQ1HudFeed::SetParkourStele(nullptr);
    oQ1HudFeed::ShowGameModeInfo(nullptr);
    oCQ1BasicHud::SetCurrent(nullptr);
    // The copy is fed and released while the original still lives; releasing it must leave the
    // original bound, which the check after it asks.
    oCQ1BasicHud oCopy(oHud);
    oQ1HudFeed::FeedHud(oCopy, oLegacy, 0.5f, 0.0f, false);
    CheckHud(oCopy);
    oCopy.Release();
    FeedFuzzCheck(oHud.IsBound());
    oHud.Release();
    // A default record replaces this input's figures, so that the next run doesn't depend on them.
    oQ1LegacyInterface::SetCurrent(oSQ1LegacyInterface());
    return 0;
}
