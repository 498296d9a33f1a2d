#pragma once

#include "Legacy/Services/GameManager/CKGameStorm.h"
#include "Legacy/Services/GameManager/KGameTimers.h"

#include <cstdint>

class CKInput;
class IKBaseClass;
class IKTime;

// What the in-game state reaches of the game manager's other parts: the
// current interface hook and its steps, the game-state object's pause and
// two further requests, the state switch and the zadudeor service. Every
// entry may be null; the game manager's own code (the hooks, the game-state
// object) supplies them once it exists.
struct KInGameLinks
{
    // The current interface hook (none: null) and its kind.
    IKBaseClass* m_pInterfaceHook = nullptr;
    int m_iInterfaceKind = 0;
    IKBaseClass* m_pSoundHook = nullptr;
    void (*m_pfnHookUpdate)(void* a_pContext, IKTime* a_pTime) = nullptr;
    void (*m_pfnHookStop)(void* a_pContext) = nullptr;
    void (*m_pfnHookPause)(void* a_pContext) = nullptr;
    void (*m_pfnHookResume)(void* a_pContext) = nullptr;
    // The two further steps of a kind-9 hook, for the second request.
    void (*m_pfnHookEnter)(void* a_pContext) = nullptr;
    void (*m_pfnHookLeave)(void* a_pContext) = nullptr;
    // The game-state object's pause and the two further requests.
    bool (*m_pfnPaused)(void* a_pContext) = nullptr;
    bool (*m_pfnRequestA)(void* a_pContext) = nullptr;
    bool (*m_pfnRequestB)(void* a_pContext) = nullptr;
    void (*m_pfnSwitchState)(void* a_pContext, int a_iState) = nullptr;
    void (*m_pfnZadudeor)(void* a_pContext, std::uint8_t a_uValue) = nullptr;
    void* m_pContext = nullptr;
};

// The settings record's parts the in-game state reads: two countdowns with
// their running bytes, the mode byte and byte 10.
struct KInGameSettings
{
    float m_afCountdowns[2] = {};
    std::uint8_t m_auRunning[2] = {};
    std::uint8_t m_uMode = 0;
    std::uint8_t m_uByte10 = 0;
};

// The game manager's in-game state callback with the storm and the timers
// it runs. Code 0 every frame, code 1 when leaving; other codes do nothing.
struct KGameInGameState
{
    static constexpr int MessageLeave = 0x4F00;
    static constexpr std::uint32_t FlagCountdownTick = 1u << 9;
    static constexpr std::uint32_t FlagFrame = 1u << 19;
    static constexpr std::uint32_t FlagHeld = 1u << 20;
    static constexpr std::uint32_t FlagPaused = 1u << 22;
    // The two further requests (set and cleared by others) and the bits
    // that follow them.
    static constexpr std::uint32_t FlagRequestA = 1u << 23;
    static constexpr std::uint32_t FlagFollowedA = 1u << 25;
    static constexpr std::uint32_t FlagMenuAction = 1u << 24;
    static constexpr std::uint32_t FlagRequestB = 1u << 26;
    static constexpr std::uint32_t FlagFollowedB = 1u << 27;
    // The screen number message 0x4F00 carries (a pointer to its byte).
    static const std::uint8_t s_uInGameScreen;
    static constexpr int InterfaceKindMenu = 9;
    static constexpr int ActionMenu = 15;
    static constexpr int ActionPause = 12;

    void InGameState(int a_iCode, IKTime* a_pTime);

    KInGameLinks m_oLinks;
    CKGameStorm m_oStorm;
    KGameTimers m_oTimers;
    KInGameSettings m_oSettings;
    // The flag word: m_uFlags, or the game manager's when it points to it.
    std::uint32_t m_uFlags = 0;
    std::uint32_t* m_puFlags = nullptr;
    std::uint32_t m_uState = 0; // bit 0 read
    std::uint8_t m_uPending = 0;
    float m_fPlayTime = 0.0f;
    // The name of the heroes' action map (the input module's dictionary).
    const char* m_pHeroMapName = "Heroes";

private:
    void FollowRequests();
    void Pause();
    std::uint32_t& Flags() { return m_puFlags ? *m_puFlags : m_uFlags; }
    bool IsMenuHook() const { return m_oLinks.m_pInterfaceHook && m_oLinks.m_iInterfaceKind == InterfaceKindMenu; }
};
