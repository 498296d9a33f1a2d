#pragma once

#include "Tools/LegacyRecords/oLegacyFrameworkRecords.h"

#include <array>
#include <cstdint>
#include <vector>

// Object data (kind 0) of the legacy front end: the interface hooks' base
// record (the hook's, then the menu index and the front-end group), the
// front-end group (4, 53) and the screens' own records, each after the
// base's. References are words (oLegacyRef, oLegacyNoRef).

struct oSLegacyInterfaceBase
{
    oSLegacyHookRecord m_oHook;
    std::int32_t m_iMenuIndex = -1;
    std::uint32_t m_uFrontEnd = oLegacyNoRef;
};
std::vector<std::uint8_t> oLegacyInterfaceBaseData(const oSLegacyInterfaceBase& a_rBase);

// The group record, then the front-end sound list (9, 4).
std::vector<std::uint8_t> oLegacyFrontEndData(const oSLegacyGroupRecord& a_rGroup, std::uint32_t a_uSounds);

// The opening (2, 192).
struct oSLegacyInterfaceOpening
{
    oSLegacyInterfaceBase m_oBase;
    std::array<std::uint32_t, 5> m_auLanguageButtons{oLegacyNoRef, oLegacyNoRef, oLegacyNoRef, oLegacyNoRef, oLegacyNoRef};
    std::uint32_t m_uLanguageFrame = oLegacyNoRef;
    std::uint32_t m_uSecondPanel = oLegacyNoRef;
    std::array<std::uint8_t, 20> m_auBlock{};
    float m_fPanelTime = 0.0f;
    std::uint32_t m_uBackground = oLegacyNoRef;
    std::uint32_t m_uWord = 0;
    std::uint32_t m_uFirstPanel = oLegacyNoRef;
    std::uint32_t m_uFirstPanelText = oLegacyNoRef;
};
std::vector<std::uint8_t> oLegacyInterfaceOpeningData(const oSLegacyInterfaceOpening& a_rOpening);

// The main menu (2, 136).
struct oSLegacyInterfaceMain
{
    oSLegacyInterfaceBase m_oBase;
    std::uint32_t m_uTitleSounds = oLegacyNoRef;
    std::uint32_t m_uDecorA = oLegacyNoRef;
    std::uint32_t m_uDecorB = oLegacyNoRef;
    std::uint32_t m_uNewGameButton = oLegacyNoRef;
    std::uint32_t m_uLoadGameButton = oLegacyNoRef;
    std::uint32_t m_uOptionsButton = oLegacyNoRef;
    std::uint32_t m_uCreditsButton = oLegacyNoRef;
    std::uint32_t m_uDecorC = oLegacyNoRef;
    std::uint32_t m_uDecorD = oLegacyNoRef;
    std::uint32_t m_uPromptText = oLegacyNoRef;
    float m_fPromptBlinkSpeed = 0.0f;
    float m_fSelectionPulseSpeed = 0.0f;
    std::uint32_t m_uStartTextA = oLegacyNoRef;
    std::uint32_t m_uStartTextB = oLegacyNoRef;
    std::uint32_t m_uQuitButton = oLegacyNoRef;
    std::uint32_t m_uQuitTextId = 0;
};
std::vector<std::uint8_t> oLegacyInterfaceMainData(const oSLegacyInterfaceMain& a_rMain);

// The pause (2, 131): the five items, then the extra node.
struct oSLegacyInterfacePause
{
    oSLegacyInterfaceBase m_oBase;
    std::uint32_t m_uEvolutionItem = oLegacyNoRef;
    std::uint32_t m_uOptionsItem = oLegacyNoRef;
    std::uint32_t m_uQuitItem = oLegacyNoRef;
    std::uint32_t m_uRestartItem = oLegacyNoRef;
    std::uint32_t m_uResumeItem = oLegacyNoRef;
    std::uint32_t m_uExtra = oLegacyNoRef;
};
std::vector<std::uint8_t> oLegacyInterfacePauseData(const oSLegacyInterfacePause& a_rPause);
