#pragma once

#include "Tools/LegacyRecords/oLegacyInterfaceRecords.h"

#include <array>
#include <cstdint>
#include <vector>

// Object data (kind 0) of the in-game display (2, 132), after the
// interface base's record. References are words (oLegacyRef, oLegacyNoRef);
// the tuning blocks are floats in the order the display reads them.
struct oSLegacyInterfaceInGame
{
    oSLegacyInterfaceBase m_oBase;
    std::array<std::uint32_t, 30> m_auLifeIcons = Refs<30>();
    std::uint32_t m_uLifeLossFx = oLegacyNoRef;
    std::uint32_t m_uMoneyIcon = oLegacyNoRef;
    std::uint32_t m_uEnergyBar = oLegacyNoRef;
    std::uint32_t m_uLevelItemIcon = oLegacyNoRef;
    std::uint32_t m_uSpinner = oLegacyNoRef;
    std::uint32_t m_uSpinnerFx = oLegacyNoRef;
    std::uint32_t m_uPowerFrame = oLegacyNoRef;
    std::uint32_t m_uPowerFrameFx = oLegacyNoRef;
    std::array<std::uint32_t, 15> m_auSelectIcons = Refs<15>();
    std::uint32_t m_uSelectHalo = oLegacyNoRef;
    std::uint32_t m_uSelectFx = oLegacyNoRef;
    std::uint32_t m_uHeroPowerPanel = oLegacyNoRef;
    std::array<std::uint32_t, 4> m_auHeroPowerFx = Refs<4>();
    // Money, collectibles, timer, hint, selection, level items, message.
    std::array<std::uint32_t, 7> m_auTexts = Refs<7>();
    std::uint32_t m_uSounds = oLegacyNoRef;
    std::array<std::int32_t, 13> m_aiTextVars{};
    std::array<std::int32_t, 13> m_aiHintValues{};
    std::uint32_t m_uKeptA = 0;
    std::array<float, 9> m_afGeneral{};
    std::array<float, 11> m_afHealth{};
    std::array<float, 5> m_afEnergy{};
    std::array<float, 6> m_afPower{};
    std::uint8_t m_uShakeCount = 0;
    std::array<float, 2> m_afSpinner{};
    std::array<float, 11> m_afCounters{};
    std::array<float, 2> m_afHint{};
    std::array<float, 5> m_afSelect{};
    std::array<float, 2> m_afHeroPowers{};
    std::array<float, 5> m_afLevelItem{};
    std::uint32_t m_uPowerGauge = oLegacyNoRef;
    std::uint32_t m_uPowerGaugeAnim = oLegacyNoRef;
    std::uint32_t m_uPowerGauge2 = oLegacyNoRef;
    std::uint32_t m_uPowerGauge2Anim = oLegacyNoRef;
    // The boxes behind the first six texts, then the hero powers' box.
    std::array<std::uint32_t, 7> m_auBoxes = Refs<7>();
    std::uint32_t m_uCollectIcon = oLegacyNoRef;
    std::uint32_t m_uTimerIcon = oLegacyNoRef;
    float m_fCollectWobbleAmplitude = 0.0f;
    float m_fCollectWobbleSpeed = 0.0f;
    std::uint32_t m_uKeptB = 0;
    float m_fCollectBoxX = 0.0f;
    float m_fTimerBoxX = 0.0f;

    template<std::size_t N>
    static std::array<std::uint32_t, N> Refs()
    {
        std::array<std::uint32_t, N> a{};
        a.fill(oLegacyNoRef);
        return a;
    }
};
std::vector<std::uint8_t> oLegacyInterfaceInGameData(const oSLegacyInterfaceInGame& a_rDisplay);

// This game's simpler in-game display life (3, 100): its members after the
// hook life's record (kind 0 writes that record first; other kinds, the
// save image's, the members alone).
struct oSLegacyTrioInGameLife
{
    std::uint32_t m_uHook = oLegacyNoRef;
    std::uint32_t m_uNextLife = oLegacyNoRef;
    std::uint32_t m_uFlags = 0;
    std::uint32_t m_uSpare = oLegacyNoRef;
    std::uint32_t m_uHealthIcons = oLegacyNoRef;
    std::array<float, 2> m_afHealthPos{};
    std::uint32_t m_uMoneyIcon = oLegacyNoRef;
    std::array<float, 2> m_afMoneyIconPos{};
    std::uint32_t m_uEnergyMarker = oLegacyNoRef;
    std::array<float, 2> m_afEnergyPos{};
    std::uint32_t m_uMoneyText = oLegacyNoRef;
    std::array<float, 2> m_afMoneyTextPos{};
    std::uint32_t m_uCounterText = oLegacyNoRef;
    std::array<float, 2> m_afCounterPos{};
    // Hide delay, countdown, slide-in speed, slide-out speed.
    std::array<float, 4> m_afHealth{};
    std::uint8_t m_uHealthShown = 0;
    std::uint8_t m_uHealthDirty = 0;
    // Hide delay, countdown, slide-in factor, slide-out speed.
    std::array<float, 4> m_afMoney{};
    std::uint8_t m_uMoneyShown = 0;
    std::uint8_t m_uMoneyDirty = 0;
    float m_fStepInterval = 0.0f;
    float m_fStepCountdown = 0.0f;
    std::array<std::uint32_t, 6> m_auStepSizes{};
    std::uint32_t m_uTicksPerSpeed = 0;
    std::uint32_t m_uStepIndex = 0;
    std::uint32_t m_uTicks = 0;
    std::uint8_t m_uKept = 0;
    std::uint32_t m_uMoneyMax = 0;
    float m_fBounceSpeed = 0.0f;
    float m_fBounceAmplitude = 0.0f;
    std::uint8_t m_uBounceDir = 1;
    std::uint32_t m_uLastHealth = 0;
    std::uint32_t m_uShownMoney = 0;
};
std::vector<std::uint8_t> oLegacyTrioInGameLifeData(const oSLegacyTrioInGameLife& a_rLife, bool a_bLevel);
