// pair: HudFeedUnchanged10000 | ImGuiHudIndicators10000 | <= 0.2
// 10,000 frames of the HUD feed with unchanged legacy values over a HUD of
// three looks (lives, collectibles, combo, potion, torch, laurels, lock,
// challenge, multiplier and interaction in each), against Dear ImGui
// building the same indicators every frame (three groups of three life
// pictures, six counters as text, four gauges as progress bars and the
// interaction text) and rendering them for a renderer that draws nothing.
// Each frame also runs the game-mode feed with no challenge running. The
// feed compares with the values it applied and touches no window.
#include "Kernel/Math/oCIntRect.h"
#include "Kernel/Threads/oSInitHook.h"
#include "Engine/Ui/Game/oC2dElementDesc.h"
#include "Engine/Ui/Game/oC2dPictureDescs.h"
#include "Engine/Ui/Game/oC2dTextDescs.h"
#include "Engine/Ui/Game/oCUIGaugeDescs.h"
#include "Game/FrontEnd/oCQ1BasicHud.h"
#include "Game/FrontEnd/oQ1HudFeed.h"
#include "Game/FrontEnd/oQ1LegacyInterface.h"

#include <benchmark/benchmark.h>
#include <imgui.h>

#include <cstdint>
#include <cstdio>

namespace
{
// One timed iteration of either benchmark runs this many frames, so the milliseconds reported are
// for 10,000 frames, not one. Both benchmark names and the pair line spell out the number and have
// to change with it.
constexpr int kiFrames = 10000;

// The cast is unchecked: it relies on the child being made from T's own meta class, so T has to be
// the element type wanted. Returning the new child lets calls nest, as the life frame below does.
template <class T> T* Add(oC2dElementDesc& a_rParent, const char* a_pName)
{
    auto* pChild = static_cast<T*>(a_rParent.AddNewChild(T::GetStaticMetaClass()));
    pChild->m_sName = oCString(a_pName);
    return pChild;
}

// Only the life frame sits deeper, under PLAYER_FRAME; the other frames, the labels and the gauges
// are all direct children of TOP.
void AddLook(oC2dElementDesc& a_rRoot, const char* a_pName)
{
    oC2dElementDesc* pLook = Add<oC2dElementDesc>(a_rRoot, a_pName);
    oC2dElementDesc* pTop = Add<oC2dElementDesc>(*pLook, "TOP");
    for (const char* pSide : {"BOTTOM", "LEFT", "RIGHT"})
        Add<oC2dElementDesc>(*pLook, pSide);
    oC2dElementDesc* pLives = Add<oC2dElementDesc>(*Add<oC2dElementDesc>(*pTop, "PLAYER_FRAME"), "LIFE_FRAME");
    oC2dElementDesc* pTemplate = Add<oC2dElementDesc>(*pLives, "LIFE_TEMPLATE");
    pTemplate->m_fWidth = 0.1f;
    for (const char* pLife : {"0_LIFE", "1_LIFE", "2_LIFE", "3_LIFE", "4_LIFE", "5_LIFE"})
        Add<oC2dPictureDesc>(*pTemplate, pLife);
    Add<oC2dElementDesc>(*pLives, "LIFE_SEPARATOR")->m_fWidth = 0.02f;
    for (const char* pFrame : {"COLLECTIBLE_FRAME", "COMBO_GAUGES_FRAME", "POTION", "TORCH", "LAUREL_FRAME",
                               "LOCK_FRAME", "CHALLENGE_FRAME", "MULTIPLIER_FRAME", "INTERACTION", "LOCK_TYPES"})
        Add<oC2dElementDesc>(*pTop, pFrame);
    for (const char* pLabel : {"COLLECTIBLE_LABEL", "LAUREL_LABEL", "LOCK_LABEL", "CHALLENGE_LABEL",
                               "COLLECTIBLE_MULTIPLIER_LABEL", "CHALLENGE_MULTIPLIER_LABEL", "INTERACTION_LABEL"})
        Add<oC2dLabelDesc>(*pTop, pLabel);
    for (const char* pGauge : {"COMBO_GAUGE_CHARGING", "COMBO_GAUGE_ACTIVATED", "POTION_GAUGE", "TORCH_GAUGE"})
        Add<oCUIGaugeDesc>(*pTop, pGauge);
}

// A hero in a chapter with every indicator shown.
oSQ1LegacyInterface Hero()
{
    oSQ1LegacyInterface oLegacy;
    oLegacy.m_bHasManager = true;
    oLegacy.m_iLevel = 1;
    oLegacy.m_bHasHeroInterface = true;
    // With at most 5 points to a life, 13 points over 3 lives split into 5, 5 and 3, so the peer's
    // loop draws two full lives and a partial one.
    oLegacy.m_iLifePoints = 13;
    oLegacy.m_iLives = 3;
    // Collectibles, challenge, multiplier, potion, lock, torch, interaction,
    // laurels shown; combo state 1 (charging).
    oLegacy.m_uInterfaceWord = 1u << 6 | 1u << 8 | 1u << 10 | 1u << 12 | 1u << 15 | 1u << 17 | 1u << 19 | 1u << 21 |
                               1u << 25;
    oLegacy.m_aiVariables[oSQ1LegacyInterface::CollectibleVariable] = 42;
    oLegacy.m_aiVariables[oSQ1LegacyInterface::ChallengeVariable] = 3;
    oLegacy.m_uChallengeTotal = 10;
    oLegacy.m_fPotion = 2.0f;
    oLegacy.m_fPotionMax = 4.0f;
    oLegacy.m_fTorchFill = 0.5f;
    oLegacy.m_iTorchStage = 3;
    oLegacy.m_uMultiplier = 2;
    oLegacy.m_uLaurels = 4;
    oLegacy.m_uLaurelTotal = 9;
    oLegacy.m_uLockCount = 2;
    oLegacy.m_fComboChargingValue = 3.0f;
    oLegacy.m_fComboChargingMax = 10.0f;
    // Puts 14 in the bits from bit 4 up and leaves the low four bits clear (224 in all).
    oLegacy.m_uInteractionWord = 14u << 4;
    return oLegacy;
}

void HudFeedUnchanged10000(benchmark::State& a_rState)
{
    // The library may enter this function several times while it settles the iteration count; the
    // static makes the hooks run once per process, sorted first.
    static const bool s_bStarted = []
    {
        oSortInitHooks();
        oRunInitHooks(true);
        return true;
    }();
    (void)s_bStarted;
    // Declared before oHud, so the tree that BindDesc is given a pointer to is destroyed after the
    // HUD.
    oC2dElementDesc oRoot;
    oRoot.m_sName = oCString("HUD");
    oC2dElementDesc* pHudRoot = Add<oC2dElementDesc>(oRoot, "HUD_ROOT");
    Add<oC2dElementDesc>(*pHudRoot, "COMMON");
    for (const char* pLook : {"ORIGINAL", "REMASTER", "ORIGINAL_FOR_TMP_VERTICAL_BLACK_BARS"})
        AddLook(*pHudRoot, pLook);
    oCQ1BasicHud oHud;
    if (!oHud.BindDesc(&oRoot, nullptr, oCIntRect(0, 0, 1280, 720), nullptr))
    {
        // SkipWithError only marks the run as failed and does not leave the function, hence the
        // return.
        a_rState.SkipWithError("the HUD does not bind");
        return;
    }
    const oSQ1LegacyInterface oLegacy = Hero();
    // One untimed feed takes in the values first, so that the feeds in the loop meet the same ones
    // again and measure the unchanged case.
    oQ1HudFeed::FeedHud(oHud, oLegacy, 1.0f / 60.0f, 0.0f, false);
    for (auto _ : a_rState)
    {
        for (int i = 0; i < kiFrames; ++i)
        {
            // The first number climbs from 0 to about 166.65 (9999 / 60) and starts again at 0
            // with each iteration, while the arguments of FeedHud stay the same.
            oQ1HudFeed::FeedGameModes(&oHud, float(i) / 60.0f, 1.0f / 60.0f, true);
            oQ1HudFeed::FeedHud(oHud, oLegacy, 1.0f / 60.0f, 0.0f, false);
        }
        benchmark::DoNotOptimize(oHud.GetDisplayedPoints());
    }
    oHud.Release();
}
BENCHMARK(HudFeedUnchanged10000)->Unit(benchmark::kMillisecond);

void ImGuiHudIndicators10000(benchmark::State& a_rState)
{
    ImGuiContext* pContext = ImGui::CreateContext();
    ImGuiIO& rIo = ImGui::GetIO();
    rIo.DisplaySize = ImVec2(1280.0f, 720.0f);
    // A null name keeps ImGui from reading or writing its settings file during the run.
    rIo.IniFilename = nullptr;
    unsigned char* pPixels = nullptr;
    int iWidth = 0, iHeight = 0;
    // Called for its side effect: it builds the font atlas, which no renderer backend is here to
    // do. The pixels themselves go unused.
    rIo.Fonts->GetTexDataAsRGBA32(&pPixels, &iWidth, &iHeight);
    const oSQ1LegacyInterface oLegacy = Hero();
    for (auto _ : a_rState)
    {
        for (int iFrame = 0; iFrame < kiFrames; ++iFrame)
        {
            // ImGui expects a positive time step on the frames after the first.
            rIo.DeltaTime = 1.0f / 60.0f;
            ImGui::NewFrame();
            // Position and size apply to the next window begun, so both calls have to precede
            // Begin.
            ImGui::SetNextWindowPos(ImVec2(0.0f, 0.0f));
            ImGui::SetNextWindowSize(ImVec2(1280.0f, 720.0f));
            ImGui::Begin("HUD", nullptr, ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoBackground);
            for (int iLook = 0; iLook < 3; ++iLook)
            {
                // The three looks submit the same labels; the look's index, and the life's index
                // below, keep their IDs apart.
                ImGui::PushID(iLook);
                std::int32_t iLeft = oLegacy.m_iLifePoints;
                for (int iLife = 0; iLife < oLegacy.m_iLives; ++iLife)
                {
                    // Takes up to 5 points for this life. From 13 points, k is 5, 5, 3 and iLeft
                    // falls to 8, 3, 0, which gives reds of 1.0, 1.0 and 0.6.
                    const std::int32_t k = iLeft < 5 ? iLeft : 5;
                    iLeft -= k;
                    ImGui::PushID(iLife);
                    ImGui::ColorButton("life", ImVec4(0.2f * float(k), 0.1f, 0.1f, 1.0f));
                    ImGui::PopID();
                    ImGui::SameLine();
                }
                // Ends the row that the last SameLine left open, so the counters start below the
                // lives.
                ImGui::NewLine();
                ImGui::Text("%d", oLegacy.m_aiVariables[oSQ1LegacyInterface::CollectibleVariable]);
                ImGui::Text("%d / %u", oLegacy.m_aiVariables[oSQ1LegacyInterface::ChallengeVariable],
                            oLegacy.m_uChallengeTotal);
                ImGui::Text("x%u", oLegacy.m_uMultiplier);
                ImGui::Text("%u / %u", oLegacy.m_uLaurels, oLegacy.m_uLaurelTotal);
                ImGui::Text("%u", oLegacy.m_uLockCount);
                ImGui::TextUnformatted("");
                // The four bars are filled to 0.3 (3 / 10), 0, 0.5 (2 / 4) and 0.5; the torch
                // value is already a fraction and needs no division.
                ImGui::ProgressBar(oLegacy.m_fComboChargingValue / oLegacy.m_fComboChargingMax, ImVec2(100.0f, 8.0f), "");
                ImGui::ProgressBar(0.0f, ImVec2(100.0f, 8.0f), "");
                ImGui::ProgressBar(oLegacy.m_fPotion / oLegacy.m_fPotionMax, ImVec2(100.0f, 8.0f), "");
                ImGui::ProgressBar(oLegacy.m_fTorchFill, ImVec2(100.0f, 8.0f), "");
                ImGui::PopID();
            }
            ImGui::End();
            // Closes the frame and builds the draw lists, so that work is timed too; the draw data
            // can be read only after this call.
            ImGui::Render();
            benchmark::DoNotOptimize(ImGui::GetDrawData());
        }
    }
    ImGui::DestroyContext(pContext);
}
BENCHMARK(ImGuiHudIndicators10000)->Unit(benchmark::kMillisecond);
} // namespace
