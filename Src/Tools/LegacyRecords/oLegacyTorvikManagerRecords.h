#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// Records of this game's manager (12, 51), each after the base manager's
// part: the level record (kind 0, the level's four groups first), the game
// record (kind 1, the next level first) and the settings record (kind 6, the
// language first). Fields not given take the values the manager's Init
// sets; references are words (oLegacyRef, oLegacyNoRef), 2D resources
// texture names (empty: none).

struct oSLegacyTorvikManagerLevel
{
    std::array<std::uint32_t, 4> m_auGroups = {0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu};
    std::uint32_t m_uFadeNode = 0xFFFFFFFFu;
    std::array<std::uint16_t, 3> m_auStartSounds = {};
    std::array<std::uint16_t, 100> m_auValues = {};
    std::uint32_t m_uSoundList = 0xFFFFFFFFu;
    std::uint32_t m_uInterfaceCamera = 0xFFFFFFFFu;
    std::uint16_t m_uValue8 = 0;
    std::array<std::uint32_t, 2> m_auFrontEndScenes = {0xFFFFFFFFu, 0xFFFFFFFFu};
    std::uint32_t m_uCreditsText = 0xFFFFFFFFu;
    float m_fCreditsPageTime = 3.0f;
    std::int32_t m_iCreditsMenu = -1;
    std::uint16_t m_uCreditsEndEvent = 0xFFFF;
    std::uint8_t m_uCreditsPages = 0;
    std::uint32_t m_uValue16 = 0;
    std::uint16_t m_uGameOverEvent = 0xFFFF;
    std::uint32_t m_uFurtherRef = 0xFFFFFFFFu;
    std::array<std::uint16_t, 2> m_auValues19 = {};
    // Display record A: two words, eight bytes, a resource, a word.
    std::array<std::uint32_t, 2> m_auDisplayA = {};
    std::array<std::uint8_t, 8> m_auDisplayABytes = {};
    std::string m_sDisplayAResource;
    std::uint32_t m_uDisplayALast = 0;
    // Display record B: a resource, three words, two bytes, two words.
    std::string m_sDisplayBResource;
    std::array<std::uint32_t, 3> m_auDisplayB = {};
    std::array<std::uint8_t, 2> m_auDisplayBBytes = {};
    std::array<std::uint32_t, 2> m_auDisplayBLast = {};
    std::uint8_t m_uValue23 = 0;
    std::array<float, 2> m_afValues24 = {15.0f, 6.0f};
    std::uint32_t m_uInterfaceMarker = 0xFFFFFFFFu;
    // Display record D: three words, a resource, a byte.
    std::array<std::uint32_t, 3> m_auDisplayD = {};
    std::string m_sDisplayDResource;
    std::uint8_t m_uDisplayDByte = 0;
    std::array<float, 2> m_afValues29 = {0.0f, 0.2f};
    std::array<std::uint32_t, 2> m_auRefs31 = {0xFFFFFFFFu, 0xFFFFFFFFu};
    std::uint32_t m_uValue33 = 0;
};
std::vector<std::uint8_t> oLegacyTorvikManagerLevelData(const oSLegacyTorvikManagerLevel& a_rLevel);

struct oSLegacyTorvikManagerGame
{
    std::int32_t m_iNextLevel = -1;
    std::array<std::uint32_t, 2> m_auHeroPowers = {};
    std::array<std::uint8_t, 8> m_auBytes3 = {};
    std::array<std::uint8_t, 3> m_auHeroBytes = {0, 9, 18};
    std::uint8_t m_uByte5 = 27;
    std::uint8_t m_uModeBit8 = 0;
    std::uint8_t m_uChapterSelectRun = 1; // flag bit 8
    std::uint8_t m_uEverythingOpen = 1;   // flag bit 7
    std::array<std::uint8_t, 8> m_auCameraEffect = {};
    std::array<std::uint8_t, 21> m_auLevelSectors = {};
    std::array<std::int32_t, 2> m_aiValues11 = {-1, -1};
    float m_fValue12 = 20.0f;
};
std::vector<std::uint8_t> oLegacyTorvikManagerGameData(const oSLegacyTorvikManagerGame& a_rGame);

struct oSLegacyTorvikManagerSettings
{
    std::int32_t m_iLanguage = 0;
    std::uint8_t m_uFlag4 = 1;
    std::uint8_t m_uVibration = 0;
    std::uint8_t m_uSoundMode = 0;
    float m_fEffectsVolume = 0.5f;
    float m_fMusicVolume = 0.5f;
    float m_fThirdVolume = 0.5f;
    std::array<std::uint32_t, 3> m_auDisplay = {640, 480, 16};
    std::uint32_t m_uDisplayPending = 0;
};
std::vector<std::uint8_t> oLegacyTorvikManagerSettingsData(const oSLegacyTorvikManagerSettings& a_rSettings);
