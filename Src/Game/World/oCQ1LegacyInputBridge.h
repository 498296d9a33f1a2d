#pragma once

#include "Common/Kernel/Containers/oCTVector.h"
#include "Common/Kernel/Text/oCTString.h"
#include "Engine/Input/oSInputAction.h"

#include <cstdint>
#include <vector>

class oCQ1Game;

// The legacy game's controls on the engine's input: 83 engine input actions
// in 11 groups, one per legacy action ("Q1Game::<display name>"), each with
// the player's keyboard key for it; the legacy queries (GetValue,
// WasPressed) answered from them, with some interface and look-switch
// actions held back while a menu is open; and the legacy vibration
// requests run on the first pad's two motors at the player's vibration
// strength. Main thread only.
class oCQ1LegacyInputBridge
{
public:
    enum EGroup : std::uint32_t
    {
        Player,
        Camera,
        Interface,
        MachineGun,
        Boat,
        MessageBox,
        Cinematic,
        Group7,
        LookSwitch,
        Cheats,
        Navigation,
        GroupCount
    };
    static constexpr std::uint32_t ActionCount = 83;
    // The key code of "no key" in the legacy mappings and binding entries.
    static constexpr std::uint32_t NoKey = 263;

    // What the bridge asks of the game; tests replace it. Null entries read
    // as: the bridge's key table (SetKeyTable), vibration strength 1, scene
    // time 0, no pad, motors not driven.
    struct oSQueries
    {
        // The keyboard key of an action by flat index, in place of the
        // bridge's key table.
        std::uint32_t (*m_pfnLegacyMapping)(std::uint32_t a_uFlatIndex) = nullptr;
        float (*m_pfnVibrationStrength)() = nullptr;
        float (*m_pfnSceneTime)() = nullptr;
        bool (*m_pfnHasPad)() = nullptr;
        // The first pad's motor 0 or 1 at a speed from 0 to 1.
        void (*m_pfnSetMotor)(std::uint32_t a_uMotor, float a_fSpeed) = nullptr;
    };

    struct oSVibration
    {
        float m_fStart = 0.0f;
        std::uint8_t m_uPad = 0;
        std::uint8_t m_uMotor = 0;
        // Negative: no end.
        float m_fDuration = 0.0f;
        float m_fStrength = 0.0f;
    };

    oCQ1LegacyInputBridge();
    ~oCQ1LegacyInputBridge();
    oCQ1LegacyInputBridge(const oCQ1LegacyInputBridge&) = delete;
    oCQ1LegacyInputBridge& operator=(const oCQ1LegacyInputBridge&) = delete;

    void SetQueries(const oSQueries& a_rQueries) { m_oQueries = a_rQueries; }

    // The process-wide bridge: made by the start hook at 1750, freed when it
    // stops (null outside).
    static oCQ1LegacyInputBridge* Get();

    // The player's keyboard keys, one per slot of the key binding table
    // (oQ1KeyBindings; 0 no key, a code above 263 reads as none); a table of
    // another length leaves the keys as they were (false). The actions are
    // rebuilt. A new bridge holds the default keys.
    bool SetKeyTable(const oCTVector<std::uint32_t>& a_rvKeys);
    std::uint32_t GetTableKey(std::uint32_t a_uFlatIndex) const
    {
        return a_uFlatIndex < ActionCount ? m_auKeys[a_uFlatIndex] : 0;
    }

    static std::uint32_t GetGroupSize(std::uint32_t a_uGroup);
    // The flat index, or ActionCount outside the table.
    static std::uint32_t GetFlatIndex(std::uint32_t a_uGroup, std::uint32_t a_uIndex);
    // The display name; "KI_P<group>_A<index>" outside the table (and for
    // group 7).
    static oCString GetDisplayName(std::uint32_t a_uGroup, std::uint32_t a_uIndex);
    // The flat index whose legacy mapping an action reads: machine-gun
    // actions 0, 1, 2 read player 2, 3, 5; boat actions 0 to 4 player 0 to
    // 4; others their own.
    static std::uint32_t GetMappingIndex(std::uint32_t a_uGroup, std::uint32_t a_uIndex);
    // A legacy mapping outside 0 to 263 reads 263.
    std::uint32_t ReadLegacyMapping(std::uint32_t a_uFlatIndex) const;

    // Names, keys, descriptions and mode masks (cheats 8, interface 16,
    // navigation 2, others 4); the two category navigations get priority
    // 1000. Key slot 1 holds the keyboard key (the legacy mapping; 0 and 263
    // none), slot 0 the default pad button and slot 2 the alternative
    // binding (oQ1KeyBindings).
    void RebuildActions();
    // Null outside the table.
    oSInputAction* GetAction(std::uint32_t a_uGroup, std::uint32_t a_uIndex);
    // Every action activated above the highest active priority (each one
    // after the other); the shop, level-selector and collection modes are
    // cleared. The root game state's entry.
    void ActivateActions();
    // Every action deactivated; every vibration request ends, its motor set
    // to 0 first. The root game state's leave, and the destructor.
    void DeactivateActions();
    // Run every frame by the root game state: when the look-switch action
    // went down this frame (and is not held back), the game's smooth look
    // switch; then, unless paused, the vibrations.
    void OnLookSwitchAction(oCQ1Game& a_rGame);

    // Menu modes, set by the menus' states.
    bool m_bShopMode = false;
    bool m_bLevelSelectorMode = false;
    bool m_bCollectionMode = false;
    bool m_bCreditsMode = false;
    // Whether the action is held back by the menu modes.
    bool IsUnavailable(std::uint32_t a_uGroup, std::uint32_t a_uIndex) const;
    // 255 while the action is held and reporting, else 0 (0 also while held
    // back or outside the table).
    std::int32_t GetValue(std::uint32_t a_uGroup, std::uint32_t a_uIndex);
    // 255 when it went down this frame and reports, else 0.
    std::int32_t WasPressed(std::uint32_t a_uGroup, std::uint32_t a_uIndex);

    // A request for pad 0 at the scene's time; none without a pad.
    void StartVibration(std::uint32_t a_uMotor, float a_fDuration, float a_fStrength);
    void StartEndlessVibration(float a_fStrength);
    // Ended requests stop their motor and go; the others drive theirs at
    // the vibration strength times their strength, where the motor runs
    // slower than their strength.
    void UpdateVibrations();
    void StopAllVibrations();
    void StopPadZeroHighVibrations();
    // Every motor stops; the requests stay until LeavePause and the next
    // update restart them.
    void EnterPause();
    void LeavePause() { m_bPaused = false; }
    bool IsPaused() const { return m_bPaused; }
    const std::vector<oSVibration>& GetVibrations() const { return m_vVibrations; }
    float GetMotorSpeed(std::uint32_t a_uMotor) const { return a_uMotor < 2 ? m_afMotors[a_uMotor] : 0.0f; }

private:
    void SetMotor(std::uint32_t a_uMotor, float a_fSpeed);
    float SceneTime() const { return m_oQueries.m_pfnSceneTime ? m_oQueries.m_pfnSceneTime() : 0.0f; }

    oSQueries m_oQueries;
    std::uint32_t m_auKeys[ActionCount] = {};
    oSInputAction m_aActions[ActionCount];
    std::vector<oSVibration> m_vVibrations;
    float m_afMotors[2] = {};
    bool m_bPaused = false;
};
