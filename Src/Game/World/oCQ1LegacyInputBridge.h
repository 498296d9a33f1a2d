#pragma once

#include "Kernel/Containers/oCTVector.h"
#include "Kernel/Text/oCTString.h"
#include "Engine/Input/oSInputAction.h"
#include "Engine/Input/oSVirtualStickKeys.h"
#include "Legacy/Core/KLegacyGameLayer.h"

#include <cstdint>
#include <vector>

class oCQ1Game;
class oCQ1GameScene;

// The legacy game's controls on the engine's input: 83 engine input actions
// in 11 groups, one per legacy action ("Q1Game::<display name>"), each with
// the player's keyboard key for it; the legacy queries (GetValue,
// WasPressed) answered from them, with some interface and look-switch
// actions held back while a menu is open; and the legacy vibration
// requests run on the first pad's two motors at the player's vibration
// strength. The legacy input reads it through its bridge interface (context
// = group, position = index). Main thread only.
class oCQ1LegacyInputBridge : public IKInputBridge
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
    // time 0, no pad, motors not driven, no legacy dictionaries. The start
    // hook's bridge reads the engine's pads, the legacy input module and the
    // vibration force of the settings profile its scene's saves context
    // holds.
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
        // The index of the legacy input's action dictionary of that name,
        // -1 when it has none.
        int (*m_pfnFindDictionary)(const char* a_pName) = nullptr;
        // The pad model of the pad in use ("PAD_XONE", ...), "" without one.
        const char* (*m_pfnPadModel)() = nullptr;
        // Looks for pads again (every 60th call) and drops those beyond
        // the allowed count.
        void (*m_pfnRefreshPads)() = nullptr;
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

    // The legacy services that have an input context, in context order.
    static constexpr std::uint32_t ServiceCount = 8;

    oCQ1LegacyInputBridge();
    ~oCQ1LegacyInputBridge() override;
    oCQ1LegacyInputBridge(const oCQ1LegacyInputBridge&) = delete;
    oCQ1LegacyInputBridge& operator=(const oCQ1LegacyInputBridge&) = delete;

    void SetQueries(const oSQueries& a_rQueries) { m_oQueries = a_rQueries; }

    // The process-wide bridge: made by the start hook at 1750, freed when it
    // stops (null outside).
    static oCQ1LegacyInputBridge* Get();
    // The engine's pad queries, the legacy input module's dictionaries and
    // the settings profile's vibration force; the keyboard keys stay the
    // bridge's key table.
    static oSQueries DefaultQueries();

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
    // The default pad button (table 0) or the alternative binding (table 1)
    // of an action from the key binding tables (oQ1KeyBindings): a pad key
    // code of the first pad (94-117), or Return for the cinematic skip's
    // alternative; NoKey where the action has none. Machine-gun and boat
    // actions read as the player actions of GetMappingIndex.
    static std::uint32_t GetDefaultPadButton(std::uint32_t a_uGroup, std::uint32_t a_uIndex, std::uint32_t a_uTable);
    // The input context of a legacy service by its dictionary index: 0
    // "Torvik Trio", 1 "Camera", 2 "Torvik Trio Interface", 3 "Torvik
    // Baliste", 4 "Torvik Bateau", 5 "MessageBox", 6 "Dovizivo", 7 "Service
    // Cinématique"; -1 for any other dictionary.
    int GetServiceId(int a_iDictionaryIndex) const;
    static const char* GetServiceName(std::uint32_t a_uService);

    // Between the scene's contexts' creation and release: the actions are
    // rebuilt, the interface actions' mode is let through, and the four
    // six-axis flags are read from the engine settings' "Korvel1" section.
    void Attach(oCQ1Game* a_pGame, oCQ1GameScene* a_pScene);
    // Forgets both and empties the key-binding table.
    void Detach();
    oCQ1Game* GetGame() const { return m_pGame; }
    oCQ1GameScene* GetScene() const { return m_pScene; }
    bool m_bSlideSixAxisEnabled = false;
    bool m_bSlideSixAxisDebugVisible = false;
    bool m_bBoatSixAxisEnabled = false;
    bool m_bBoatSixAxisDebugVisible = false;

    // The two virtual sticks (the first pad's left stick with the player's
    // direction keys, its right stick with the camera's); then per action
    // its name, keys (slot 0 the default pad button, slot 1 the keyboard
    // key of the legacy mapping, 0 and 263 none, slot 2 the alternative
    // binding), description and mode mask (cheats 8, interface 16,
    // navigation 2, others 4); the first six navigations get a dead zone of
    // 0.2, the two category navigations priority 1000.
    void RebuildActions();
    // The pads looked for again; the key-binding table gets the pad models
    // in use, is marked ready and takes every action's keys (SyncBindings).
    void RefreshDevices();
    // One key-binding entry per action with a legacy mapping or a default
    // pad button, named by its display name: replaced when the table holds
    // that name, else appended.
    void SyncBindings();
    bool HasPad() const { return m_bHasPad; }
    // 0 the first (player) stick, 1 the second (camera) stick.
    oSVirtualStickKeys& GetStick(std::uint32_t a_uStick) { return a_uStick ? m_oSecondStick : m_oFirstStick; }
    float GetDeadZone(std::uint32_t a_uGroup, std::uint32_t a_uIndex) const;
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
    // Whether the action is held back by the menu modes (false outside the
    // table). Interface actions pass only while the shop, the level
    // selector, the collection or the credits hand them to the legacy
    // interface.
    bool IsHeldBack(std::uint32_t a_uGroup, std::uint32_t a_uIndex) const;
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

    // What the legacy input asks (context = group, position = index).
    int GetContext(int a_iDictionaryIndex) override { return GetServiceId(a_iDictionaryIndex); }
    bool IsUnavailable(int a_iContext, int a_iPosition) override;
    // 255 while the action is held and reporting, else 0 (0 also while held
    // back or outside the table). Before the key-binding table is ready,
    // actions whose default pad button is a stick direction read that
    // direction of a virtual stick, 0 to 255.
    int GetValue(int a_iContext, int a_iPosition) override;
    int IsPressed(int a_iContext, int a_iPosition) override;
    // Seconds since the held action went down or last repeated; 0 while it
    // is not held.
    float GetTimeSincePress(int a_iContext, int a_iPosition) override;
    void QueueVibration(int a_iMotor, float a_fDuration, float a_fStrength) override;
    // The legacy input's requests (pad 0, motor 1) end and that motor stops.
    void DropVibration() override { StopPadZeroHighVibrations(); }
    // The first pad's left stick (forwards is y > 0), while a pad is there.
    bool GetPadStick(KPadStick& a_rStick) override;

private:
    void SetMotor(std::uint32_t a_uMotor, float a_fSpeed);
    float SceneTime() const { return m_oQueries.m_pfnSceneTime ? m_oQueries.m_pfnSceneTime() : 0.0f; }

    oSQueries m_oQueries;
    oSVirtualStickKeys m_oSecondStick;
    oSVirtualStickKeys m_oFirstStick;
    std::uint32_t m_auKeys[ActionCount] = {};
    oSInputAction m_aActions[ActionCount];
    float m_afDeadZones[ActionCount] = {};
    bool m_bHasPad = false;
    oCQ1Game* m_pGame = nullptr;
    oCQ1GameScene* m_pScene = nullptr;
    std::vector<oSVibration> m_vVibrations;
    float m_afMotors[2] = {};
    bool m_bPaused = false;
};
