/*
 * Feeds the legacy game's controls from the engine's input actions, and sends its vibration
 * requests to the pad's motors. A start hook owns the single bridge and publishes it in the legacy
 * layer, which then asks it for action values by context and position. Each such pair becomes a
 * flat index into parallel tables of keys, actions and dead zones. RebuildActions turns the key
 * table into engine actions, so it must run, through Attach or SetKeyTable, before ActivateActions
 * can put usable actions on the active list. Access to pads, scene time and dictionaries goes
 * through replaceable query functions. Vibrations wait in a list that OnLookSwitchAction advances
 * while the game is not paused.
 */
#include "Game/World/oCQ1LegacyInputBridge.h"

#include "Common/Files/oSIniFile.h"
#include "Kernel/Threads/oSInitHook.h"
#include "Engine/Application/oCEngineSettings.h"
#include "Engine/Game/Saves/oCSavesSceneContext.h"
#include "Engine/Input/oCInputKeyBindingTable.h"
#include "Engine/Input/oSInputPadSet.h"
#include "Game/World/oCQ1Game.h"
#include "Game/World/oCQ1GameScene.h"
#include "Game/World/oQ1KeyBindings.h"
#include "Legacy/Core/CKInput.h"
#include "Legacy/Core/CKYellowPages.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <initializer_list>

namespace
{
// Entry g is the number of actions in group g. GetFlatIndex adds up the entries before a group to
// find its first action, so changing one size moves the flat index of every later group, and with
// it the meaning of a stored key table.
constexpr std::uint32_t s_auGroupSizes[oCQ1LegacyInputBridge::GroupCount] = {16, 8, 20, 3, 5, 5, 1, 1, 1, 13, 10};
// The sizes add up to 83. An entry left out of the initialiser would silently become 0, and this
// check catches it.
static_assert(16 + 8 + 20 + 3 + 5 + 5 + 1 + 1 + 1 + 13 + 10 == oCQ1LegacyInputBridge::ActionCount);

// The position in each name table is the action's index in its group. GetDisplayName checks an
// index against the group size and not against the table, so a table must have at least as many
// names as its group has actions. The first four player and camera names are up, down, left and
// right, the order RebuildActions relies on for the sticks.
const char* const s_apPlayerNames[] = {"Player Up",    "Player Down",   "Player Left",        "Player Right",
                                       "Player Jump",  "Player Punch",  "Player Grab",        "Player Dash",
                                       "Player Launch", "Player Teleport AI", "Player Wuffel", "Player Change Leader",
                                       "Player Pause", "Player Save",   "Player Respawn",     "Player Show/Hide HUD"};
const char* const s_apCameraNames[] = {"Camera Up",      "Camera Down",     "Camera Left",     "Camera Right",
                                       "Camera Align",   "Camera Zoom In",  "Camera Zoom Out", "Camera Align"};
const char* const s_apMachineGunNames[] = {"Machine Gun Move Left", "Machine Gun Move Right", "Machine Gun Shoot"};
const char* const s_apBoatNames[] = {"Boat Move Up", "Boat Move Down", "Boat Move Left", "Boat Move Right",
                                     "Boat Move Jump"};
const char* const s_apMessageBoxNames[] = {"K MsgBox Left", "K MsgBox Right", "K MsgBox Validate",
                                           "K MsgBox Cross Left", "K MsgBox Cross Right"};
const char* const s_apNavigationNames[] = {"Navigate Up",          "Navigate Down",    "Navigate Left",
                                           "Navigate Right",       "Navigate Categ Right", "Navigate Categ Left",
                                           "Navigate Validate",    "Navigate Cancel",  "Option Reset",
                                           "Navigate Start"};

bool IndexIn(std::uint32_t a_uIndex, std::initializer_list<std::uint32_t> a_lIndices)
{
    for (std::uint32_t u : a_lIndices)
        if (u == a_uIndex)
            return true;
    return false;
}

// The mode bit that RebuildActions gives each action of the group. Attach switches bit 16, the
// Interface one, on in the active action list if it is not on yet.
std::uint32_t ModeMaskOf(std::uint32_t a_uGroup)
{
    switch (a_uGroup)
    {
    case oCQ1LegacyInputBridge::Cheats: return 8;
    case oCQ1LegacyInputBridge::Interface: return 16;
    case oCQ1LegacyInputBridge::Navigation: return 2;
    default: return 4;
    }
}

// The legacy services with an input context, by context.
const char* const s_apServiceNames[oCQ1LegacyInputBridge::ServiceCount] = {
    "Torvik Trio", "Camera", "Torvik Trio Interface", "Torvik Baliste", "Torvik Bateau", "MessageBox", "Dovizivo",
    "Service Cin\xE9matique"};
// The order the dictionaries are compared in.
constexpr std::uint32_t s_auServiceTestOrder[oCQ1LegacyInputBridge::ServiceCount] = {0, 1, 2, 5, 4, 3, 6, 7};

// A pad key of a stick direction (any pad block): 0-7 for left up, down,
// left, right, right up, down, left, right; -1 otherwise.
int StickDirectionOf(std::uint32_t a_uPadKey)
{
    // Pad keys come in blocks of 24 starting at 94, seven blocks up to 261, and the last eight of
    // a block are the stick directions. Key 110 gives (110 - 94) % 24 = 16, so direction 0; key
    // 134, one block later, gives 0 too; key 109 gives 15 and is no direction.
    if (a_uPadKey < 94 || a_uPadKey > 261)
        return -1;
    const std::uint32_t uButton = (a_uPadKey - 94) % 24;
    return uButton >= 16 ? int(uButton - 16) : -1;
}

// Turns a code outside 1 to LastKeyCode into 0, before the narrowing to 16 bits could make another
// key of it.
std::uint16_t KeyOrNone(std::uint32_t a_uKey)
{
    return a_uKey >= 1 && a_uKey <= oSInputAction::LastKeyCode ? std::uint16_t(a_uKey) : 0;
}

// A code that KeyOrNone refuses clears the slot, so a rebuild leaves no key behind from the
// previous table.
void SetActionKey(oSInputAction& a_rAction, std::uint32_t a_uSlot, std::uint32_t a_uKey)
{
    if (const std::uint16_t uKey = KeyOrNone(a_uKey))
        a_rAction.SetKey(a_uSlot, uKey, uKey == 75, uKey == 76, uKey == 77);
    else
        a_rAction.ClearKey(a_uSlot);
}

// The engine's side of the start hook's bridge.
int DefaultFindDictionary(const char* a_pName)
{
    const auto* pInput = KFindInPages<const CKInput>(&CKYellowPages::GetInputModule);
    // -1 stands for no dictionary, also while the legacy input module is not there. GetServiceId
    // turns negative indices away first, so that this answer never matches a service.
    return pInput ? pInput->FindActionByName(a_pName) : -1;
}
bool DefaultHasPad()
{
    return oSInputPadSet::Get().GetConnectedCount() > 0;
}
// Gives a state in every case: without a pad in the first slot, or without a record for it,
// callers write to the shared neutral state and need no check of their own.
oSInputPadState& FirstPadOrNeutral()
{
    oSInputPadSet& rPads = oSInputPadSet::Get();
    const std::int32_t iSlot = rPads.GetFirstPadSlot();
    oSInputPadSet::oSRecord* pRecord = iSlot >= 0 ? rPads.GetRecordBySlot(std::uint32_t(iSlot)) : nullptr;
    return pRecord ? pRecord->m_oState : oGetSharedNeutralPadState();
}
void DefaultSetMotor(std::uint32_t a_uMotor, float a_fSpeed)
{
    FirstPadOrNeutral().SetMotor(a_uMotor, a_fSpeed);
}
void SetPadMotorForLegacy(int a_iMotor, float a_fValue)
{
    // The test comes before the cast, since a negative motor number would become a huge unsigned
    // one.
    if (a_iMotor == 0 || a_iMotor == 1)
        FirstPadOrNeutral().SetMotor(std::uint32_t(a_iMotor), a_fValue);
}
const char* DefaultPadModel()
{
    const oSInputPadState& rState = oSInputPadSet::Get().GetFirstPadState();
    return rState.m_pDriver ? rState.m_pDriver->m_sModelId.GetText() : "";
}
void DefaultRefreshPads()
{
    oSInputPadSet::Get().Scan(false);
    oSInputPadSet::Get().Trim();
}
float DefaultSceneTime()
{
    // The scene is reached through the registered bridge, so the time is 0 before the start hook
    // has run and after Detach has dropped the scene.
    const oCQ1LegacyInputBridge* pBridge = oCQ1LegacyInputBridge::Get();
    const oCQ1GameScene* pScene = pBridge ? pBridge->GetScene() : nullptr;
    return pScene ? pScene->GetGameTime().m_fTotal : 0.0f;
}
// The player's vibration force, from the settings profile of the saves
// context of the scene the bridge follows; 1 while there is none.
float DefaultVibrationStrength()
{
    const oCQ1LegacyInputBridge* pBridge = oCQ1LegacyInputBridge::Get();
    const oCQ1GameScene* pScene = pBridge ? pBridge->GetScene() : nullptr;
    const oCSavesSceneContext* pSaves = pScene ? pScene->GetSavesContext() : nullptr;
    // The settings object may be of another type; the cast then gives null and the force stays 1.
    const auto* pOptions = pSaves ? dynamic_cast<const oIQ1SettingsOptions*>(pSaves->GetSettings()) : nullptr;
    return pOptions ? pOptions->GetVibrationForce() : 1.0f;
}
} // namespace

namespace
{
oCQ1LegacyInputBridge* s_pQ1InputBridge = nullptr;

// The legacy game's controls exist from here to the end of the run.
constexpr std::uint32_t s_uQ1InputBridgeHookPriority = 1750;
// Runs for the start and for the end. Both first tear down an earlier bridge, so a second start
// does not leak one.
void Q1InputBridgeHook(bool a_bStart)
{
    KLegacyGameLayer& rLayer = KGetLegacyGameLayer();
    // The layer lets go of the bridge before it is deleted, but only if it still points at this
    // one: a bridge that something else installed stays in place.
    if (rLayer.m_pInputBridge == s_pQ1InputBridge)
        rLayer.m_pInputBridge = nullptr;
    rLayer.m_pfnSetPadMotor = nullptr;
    // The destructor deactivates the actions and stops the motors, so the input services it uses
    // must still be alive here.
    delete s_pQ1InputBridge;
    s_pQ1InputBridge = nullptr;
    if (!a_bStart)
        return;
    s_pQ1InputBridge = new oCQ1LegacyInputBridge();
    // The queries are set before the layer learns of the bridge, so the legacy game does not meet
    // one without its pad and dictionary access.
    s_pQ1InputBridge->SetQueries(oCQ1LegacyInputBridge::DefaultQueries());
    // The legacy input reads its actions and drives the pad through it.
    rLayer.m_pInputBridge = s_pQ1InputBridge;
    rLayer.m_pfnSetPadMotor = &SetPadMotorForLegacy;
}
oSInitHook s_oQ1InputBridgeHook(&Q1InputBridgeHook, s_uQ1InputBridgeHookPriority);
} // namespace

// Fills the key table with the default bindings but builds no action yet; Attach or SetKeyTable
// does that. ResetKeyBindings has to give at least ActionCount entries, as the copy does not check
// the count.
oCQ1LegacyInputBridge::oCQ1LegacyInputBridge()
{
    oCTVector<std::uint32_t> vDefaults;
    oQ1KeyBindings::ResetKeyBindings(vDefaults);
    for (std::uint32_t u = 0; u < ActionCount; ++u)
        m_auKeys[u] = vDefaults[u];
}

bool oCQ1LegacyInputBridge::SetKeyTable(const oCTVector<std::uint32_t>& a_rvKeys)
{
    // A table of another length is refused whole and the current keys stay, because its flat
    // indices would not line up with the groups.
    if (a_rvKeys.Count() != ActionCount)
        return false;
    // NoKey itself is kept, while a larger code is stored as 0. Both end up as no key, since
    // SyncBindings turns 0 into NoKey.
    for (std::uint32_t u = 0; u < ActionCount; ++u)
        m_auKeys[u] = a_rvKeys[u] <= NoKey ? a_rvKeys[u] : 0;
    RebuildActions();
    return true;
}

oCQ1LegacyInputBridge::~oCQ1LegacyInputBridge()
{
    DeactivateActions();
}

oCQ1LegacyInputBridge* oCQ1LegacyInputBridge::Get()
{
    return s_pQ1InputBridge;
}

// m_pfnLegacyMapping is not assigned here; without that query ReadLegacyMapping answers from the
// bridge's own key table.
oCQ1LegacyInputBridge::oSQueries oCQ1LegacyInputBridge::DefaultQueries()
{
    oSQueries oQueries;
    oQueries.m_pfnVibrationStrength = &DefaultVibrationStrength;
    oQueries.m_pfnSceneTime = &DefaultSceneTime;
    oQueries.m_pfnHasPad = &DefaultHasPad;
    oQueries.m_pfnSetMotor = &DefaultSetMotor;
    oQueries.m_pfnFindDictionary = &DefaultFindDictionary;
    oQueries.m_pfnPadModel = &DefaultPadModel;
    oQueries.m_pfnRefreshPads = &DefaultRefreshPads;
    return oQueries;
}

void oCQ1LegacyInputBridge::Attach(oCQ1Game* a_pGame, oCQ1GameScene* a_pScene)
{
    m_pGame = a_pGame;
    m_pScene = a_pScene;
    RebuildActions();
    oSInputActionList& rActive = oGetActiveInputActions();
    if ((rActive.m_uModeMask & 16u) == 0)
        rActive.SetModeBits(16, true);
    const oSIniFile& rSettings = oCEngineSettings::Get().GetSettingsFilePath();
    const struct
    {
        const char* m_pKey;
        bool* m_pbFlag;
    } aFlags[] = {{"SixAxisSlideEnabled", &m_bSlideSixAxisEnabled},
                  {"SixAxisSlideDebugVisible", &m_bSlideSixAxisDebugVisible},
                  {"SixAxisBoatEnabled", &m_bBoatSixAxisEnabled},
                  {"SixAxisBoatDebugVisible", &m_bBoatSixAxisDebugVisible}};
    for (const auto& rFlag : aFlags)
    {
        int iValue = 0;
        // A setting that cannot be read leaves its flag as it was; one that is read counts as on
        // for any value but 0.
        if (rSettings.GetInt("Korvel1", rFlag.m_pKey, &iValue))
            *rFlag.m_pbFlag = iValue != 0;
    }
}

// The actions stay active and the vibrations stay queued; DeactivateActions ends those.
void oCQ1LegacyInputBridge::Detach()
{
    m_pGame = nullptr;
    m_pScene = nullptr;
    oCInputKeyBindingTable::Get().Clear();
}

void oCQ1LegacyInputBridge::RefreshDevices()
{
    // The pads are scanned before they are counted, so m_bHasPad and the model below describe the
    // devices of this moment.
    if (m_oQueries.m_pfnRefreshPads)
        m_oQueries.m_pfnRefreshPads();
    m_bHasPad = m_oQueries.m_pfnHasPad && m_oQueries.m_pfnHasPad();
    oCInputKeyBindingTable& rTable = oCInputKeyBindingTable::Get();
    const char* pModel = m_oQueries.m_pfnPadModel ? m_oQueries.m_pfnPadModel() : "";
    // A query may answer null, which strcmp must not be given.
    pModel = pModel ? pModel : "";
    for (const char* pKnown : {"PAD_XONE", "PAD_X360"})
        if (std::strcmp(pModel, pKnown) == 0)
            rTable.RegisterPadModel(pKnown);
    for (const char* pAlways : {"PAD_DS4", "PAD_NSNP", ""})
        rTable.RegisterPadModel(pAlways);
    // While the table is ready, GetValue reads stick directions as plain presses, 0 or 255,
    // instead of measuring how far the stick is pushed.
    rTable.SetReady(true);
    SyncBindings();
}

void oCQ1LegacyInputBridge::SyncBindings()
{
    oCInputKeyBindingTable& rTable = oCInputKeyBindingTable::Get();
    for (std::uint32_t g = 0; g < GroupCount; ++g)
        for (std::uint32_t i = 0; i < s_auGroupSizes[g]; ++i)
        {
            // The key table writes 0 for no key, the binding entries 263.
            const std::uint32_t uRead = ReadLegacyMapping(GetMappingIndex(g, i));
            const std::uint32_t uMapping = uRead == 0 ? NoKey : uRead;
            // An action with neither a key nor a pad button gets no entry. The machine-gun and
            // boat actions are listed under their own names but with the player's keys, through
            // GetMappingIndex.
            const std::uint32_t uPad = GetDefaultPadButton(g, i, 0);
            if (uMapping == NoKey && uPad == NoKey)
                continue;
            oCInputKeyBindingTable::oSEntry oEntry;
            oEntry.m_sName = GetDisplayName(g, i).GetText();
            oEntry.m_auPadKeys[0] = std::uint16_t(uPad);
            oEntry.m_auKeyboardKeys[0] = std::uint16_t(uMapping);
            rTable.Set(oEntry);
        }
}

std::uint32_t oCQ1LegacyInputBridge::GetDefaultPadButton(std::uint32_t a_uGroup, std::uint32_t a_uIndex,
                                                          std::uint32_t a_uTable)
{
    // Table 0 holds the default buttons and table 1 the alternative ones. Another table, or a pair
    // outside the groups, answers NoKey, as does a 0 from either table.
    if (GetFlatIndex(a_uGroup, a_uIndex) >= ActionCount || a_uTable >= 2)
        return NoKey;
    // Both tables redirect the machine-gun and boat actions to the player's.
    const std::uint32_t uButton = a_uTable == 0 ? oQ1KeyBindings::DefaultPadButton(a_uGroup, a_uIndex)
                                                : oQ1KeyBindings::AlternativeBinding(a_uGroup, a_uIndex);
    return uButton == 0 ? NoKey : uButton;
}

const char* oCQ1LegacyInputBridge::GetServiceName(std::uint32_t a_uService)
{
    return a_uService < ServiceCount ? s_apServiceNames[a_uService] : nullptr;
}

int oCQ1LegacyInputBridge::GetServiceId(int a_iDictionaryIndex) const
{
    if (a_iDictionaryIndex < 0 || !m_oQueries.m_pfnFindDictionary)
        return -1;
    // The first service whose dictionary has the index wins, in the test order, but the result is
    // the service's own number: a match on the fourth try returns 5, not 3.
    for (std::uint32_t uService : s_auServiceTestOrder)
        if (m_oQueries.m_pfnFindDictionary(s_apServiceNames[uService]) == a_iDictionaryIndex)
            return int(uService);
    return -1;
}

float oCQ1LegacyInputBridge::GetDeadZone(std::uint32_t a_uGroup, std::uint32_t a_uIndex) const
{
    const std::uint32_t uFlat = GetFlatIndex(a_uGroup, a_uIndex);
    return uFlat < ActionCount ? m_afDeadZones[uFlat] : 0.0f;
}

void oCQ1LegacyInputBridge::ActivateActions()
{
    // The binding table is filled before the actions go live, then the three menu modes are reset
    // so that IsHeldBack starts without their filters.
    RefreshDevices();
    for (oSInputAction& rAction : m_aActions)
        rAction.ActivateOnTop();
    m_bShopMode = false;
    m_bLevelSelectorMode = false;
    m_bCollectionMode = false;
}

void oCQ1LegacyInputBridge::DeactivateActions()
{
    // Only active actions are taken off, so this may run twice, as it does when the destructor
    // follows an explicit call.
    for (oSInputAction& rAction : m_aActions)
        if (rAction.IsActive())
            rAction.Deactivate();
    StopAllVibrations();
    oCInputKeyBindingTable::Get().Clear();
}

void oCQ1LegacyInputBridge::OnLookSwitchAction(oCQ1Game& a_rGame)
{
    if (WasPressed(LookSwitch, 0))
        a_rGame.ToggleLook(false);
    // This call is also what ends timed vibrations and restarts motors, so it has to come
    // regularly while the game runs.
    if (!m_bPaused)
        UpdateVibrations();
}

std::uint32_t oCQ1LegacyInputBridge::GetGroupSize(std::uint32_t a_uGroup)
{
    return a_uGroup < GroupCount ? s_auGroupSizes[a_uGroup] : 0;
}

std::uint32_t oCQ1LegacyInputBridge::GetFlatIndex(std::uint32_t a_uGroup, std::uint32_t a_uIndex)
{
    // ActionCount is the answer for a pair that does not exist; callers compare with it before
    // they index a table. Otherwise group 3, index 2 gives 2 + 16 + 8 + 20 = 46.
    if (a_uGroup >= GroupCount || a_uIndex >= s_auGroupSizes[a_uGroup])
        return ActionCount;
    std::uint32_t uFlat = a_uIndex;
    for (std::uint32_t g = 0; g < a_uGroup; ++g)
        uFlat += s_auGroupSizes[g];
    return uFlat;
}

oCString oCQ1LegacyInputBridge::GetDisplayName(std::uint32_t a_uGroup, std::uint32_t a_uIndex)
{
    // Declared outside the switch because pName may still point into it when the string is built
    // at the end.
    char acName[48];
    const char* pName = nullptr;
    if (GetFlatIndex(a_uGroup, a_uIndex) < ActionCount)
        switch (a_uGroup)
        {
        case Player: pName = s_apPlayerNames[a_uIndex]; break;
        case Camera: pName = s_apCameraNames[a_uIndex]; break;
        case MachineGun: pName = s_apMachineGunNames[a_uIndex]; break;
        case Boat: pName = s_apBoatNames[a_uIndex]; break;
        case MessageBox: pName = s_apMessageBoxNames[a_uIndex]; break;
        case Cinematic: pName = "K Cinematic Skip"; break;
        case LookSwitch: pName = "O Render Switch"; break;
        case Navigation: pName = s_apNavigationNames[a_uIndex]; break;
        case Interface:
            std::snprintf(acName, sizeof(acName), "K Interface %u", a_uIndex);
            pName = acName;
            break;
        case Cheats:
            std::snprintf(acName, sizeof(acName), "O Cheat %u", a_uIndex);
            pName = acName;
            break;
        default: break;
        }
    // Reached by pairs outside the groups and by a group that has no case above: group 99, index 1
    // is named KI_P99_A1.
    if (!pName)
    {
        std::snprintf(acName, sizeof(acName), "KI_P%u_A%u", a_uGroup, a_uIndex);
        pName = acName;
    }
    return oCString(pName);
}

std::uint32_t oCQ1LegacyInputBridge::GetMappingIndex(std::uint32_t a_uGroup, std::uint32_t a_uIndex)
{
    if (a_uGroup == MachineGun && a_uIndex < 3)
    {
        // Moving left, moving right and shooting use the keys of Player Left, Player Right and
        // Player Punch. The boat's five actions match the player's first five one to one.
        constexpr std::uint32_t auPlayer[3] = {2, 3, 5};
        return GetFlatIndex(Player, auPlayer[a_uIndex]);
    }
    if (a_uGroup == Boat && a_uIndex < 5)
        return GetFlatIndex(Player, a_uIndex);
    return GetFlatIndex(a_uGroup, a_uIndex);
}

std::uint32_t oCQ1LegacyInputBridge::ReadLegacyMapping(std::uint32_t a_uFlatIndex) const
{
    if (a_uFlatIndex >= ActionCount)
        return NoKey;
    const std::uint32_t uMapping =
        m_oQueries.m_pfnLegacyMapping ? m_oQueries.m_pfnLegacyMapping(a_uFlatIndex) : m_auKeys[a_uFlatIndex];
    // The profile's table is outside data: a code past it binds nothing.
    return uMapping <= NoKey ? uMapping : NoKey;
}

void oCQ1LegacyInputBridge::RebuildActions()
{
    // The player's directions move the first stick, the camera's the
    // second: the first pad's left and right sticks.
    oSVirtualStickKeys* apSticks[2] = {&m_oFirstStick, &m_oSecondStick};
    for (std::uint32_t s = 0; s < 2; ++s)
    {
        apSticks[s]->SetSource(s == 0, true, oSVirtualStickKeys::SourceFirstPad);
        for (std::uint32_t d = 0; d < 4; ++d)
        {
            // Each direction has two key places. Left, d = 2, puts its mapped key in place 4 and
            // empties place 5.
            apSticks[s]->m_auKeys[2 * d] = KeyOrNone(ReadLegacyMapping(GetMappingIndex(s == 0 ? Player : Camera, d)));
            apSticks[s]->m_auKeys[2 * d + 1] = 0;
        }
    }
    for (std::uint32_t g = 0; g < GroupCount; ++g)
        for (std::uint32_t i = 0; i < s_auGroupSizes[g]; ++i)
        {
            const std::uint32_t uFlat = GetFlatIndex(g, i);
            oSInputAction& rAction = m_aActions[uFlat];
            rAction.m_sName = oCString("Q1Game::");
            rAction.m_sName.AppendCStr(GetDisplayName(g, i).GetText());
            rAction.m_sGroup = oCString(g == Cheats ? "Game cheat" : "Game play");
            // Slot 0 is the default pad button, slot 1 the mapped key and slot 2 the alternative
            // pad button. Any of them triggers the action.
            SetActionKey(rAction, 0, GetDefaultPadButton(g, i, 0));
            SetActionKey(rAction, 1, ReadLegacyMapping(GetMappingIndex(g, i)));
            SetActionKey(rAction, 2, GetDefaultPadButton(g, i, 1));
            rAction.SetModeMask(ModeMaskOf(g));
            // The first six navigation actions, the four directions and the two category changes,
            // get a dead zone of 0.2; the category changes also get a raised priority.
            m_afDeadZones[uFlat] = g == Navigation && i < 6 ? 0.2f : 0.0f;
            if (g == Navigation && (i == 4 || i == 5))
                rAction.SetPriority(1000);
        }
}

oSInputAction* oCQ1LegacyInputBridge::GetAction(std::uint32_t a_uGroup, std::uint32_t a_uIndex)
{
    const std::uint32_t uFlat = GetFlatIndex(a_uGroup, a_uIndex);
    return uFlat < ActionCount ? &m_aActions[uFlat] : nullptr;
}

bool oCQ1LegacyInputBridge::IsHeldBack(std::uint32_t a_uGroup, std::uint32_t a_uIndex) const
{
    // The modes are tested in a fixed order, so shop mode decides even if another flag is set. In
    // shop mode index 16 passes and index 2 is held back; in collection mode 0 to 5 and 16 to 19
    // pass.
    if (a_uGroup == Interface)
    {
        if (m_bShopMode)
            return !IndexIn(a_uIndex, {0, 1, 4, 5, 16, 17});
        if (m_bLevelSelectorMode)
            return !IndexIn(a_uIndex, {2, 3, 4, 8, 10, 18, 19});
        if (m_bCollectionMode)
            return (a_uIndex >= 6 && a_uIndex <= 15) || a_uIndex >= 20;
        // Without a menu that hands the legacy interface its keys, the
        // engine's own menus take them: the legacy front-end screens behind
        // them (the opening's language choice, the main menu) must not act
        // on the same presses.
        return !m_bCreditsMode;
    }
    return a_uGroup == LookSwitch && (m_bLevelSelectorMode || m_bCreditsMode);
}

bool oCQ1LegacyInputBridge::IsUnavailable(int a_iContext, int a_iPosition)
{
    // A negative context or position is not reported as unavailable; GetValue and IsPressed answer
    // 0 for it.
    return a_iContext >= 0 && a_iPosition >= 0 && IsHeldBack(std::uint32_t(a_iContext), std::uint32_t(a_iPosition));
}

int oCQ1LegacyInputBridge::GetValue(int a_iContext, int a_iPosition)
{
    if (a_iContext < 0 || a_iPosition < 0)
        return 0;
    const std::uint32_t uGroup = std::uint32_t(a_iContext), uIndex = std::uint32_t(a_iPosition);
    const oSInputAction* pAction = GetAction(uGroup, uIndex);
    if (!pAction || IsHeldBack(uGroup, uIndex))
        return 0;
    const bool bStickGroup = uGroup == Player || uGroup == Camera || uGroup == MachineGun || uGroup == Boat;
    // The direction comes from the default pad button, not from the player's mapping; it picks the
    // stick and the axis, while the value comes from the virtual stick.
    const int iDirection = StickDirectionOf(GetDefaultPadButton(uGroup, uIndex, 0));
    if (bStickGroup && iDirection >= 0 && !oCInputKeyBindingTable::Get().IsReady())
    {
        float fX = 0.0f, fY = 0.0f;
        (iDirection < 4 ? m_oFirstStick : m_oSecondStick).GetValue(fX, fY);
        // Up is a negative y.
        const float afPush[4] = {-fY, fY, -fX, fX};
        float fPush = afPush[iDirection % 4];
        // A push the other way, or one that is not a number, gives 0. With y = -0.5, up reads
        // int(127.5) = 127 and down reads 0.
        fPush = fPush > 0.0f ? (fPush < 1.0f ? fPush : 1.0f) : 0.0f;
        return int(fPush * 255.0f);
    }
    return pAction->IsPressed() ? 255 : 0;
}

int oCQ1LegacyInputBridge::IsPressed(int a_iContext, int a_iPosition)
{
    // Answers for the stroke itself, where GetValue stays at 255 for as long as the action is
    // held.
    return a_iContext < 0 || a_iPosition < 0 ? 0 : WasPressed(std::uint32_t(a_iContext), std::uint32_t(a_iPosition));
}

float oCQ1LegacyInputBridge::GetTimeSincePress(int a_iContext, int a_iPosition)
{
    const oSInputAction* pAction =
        a_iContext < 0 || a_iPosition < 0 ? nullptr : GetAction(std::uint32_t(a_iContext), std::uint32_t(a_iPosition));
    // The legacy combos read 0 as "not pressed": a released action (whose
    // engine time is stale, or unset before its first press) reads 0.
    if (!pAction || !pAction->m_bHeld)
        return 0.0f;
    return pAction->m_fTimeSincePress > 0.0f ? pAction->m_fTimeSincePress : 0.0f;
}

void oCQ1LegacyInputBridge::QueueVibration(int a_iMotor, float a_fDuration, float a_fStrength)
{
    if (a_iMotor == 0 || a_iMotor == 1)
        StartVibration(std::uint32_t(a_iMotor), a_fDuration, a_fStrength);
}

bool oCQ1LegacyInputBridge::GetPadStick(KPadStick& a_rStick)
{
    // Without a pad the caller's stick is left untouched. With one, y changes sign on the way to
    // the legacy game.
    if (!m_oQueries.m_pfnHasPad || !m_oQueries.m_pfnHasPad())
        return false;
    const oSInputPadStick& rStick = oSInputPadSet::Get().GetFirstPadState().m_oLeftStick;
    a_rStick.m_fX = rStick.m_fX;
    a_rStick.m_fY = -rStick.m_fY;
    return true;
}

std::int32_t oCQ1LegacyInputBridge::WasPressed(std::uint32_t a_uGroup, std::uint32_t a_uIndex)
{
    const oSInputAction* pAction = GetAction(a_uGroup, a_uIndex);
    if (!pAction || IsHeldBack(a_uGroup, a_uIndex))
        return 0;
    return pAction->IsJustStroke() ? 255 : 0;
}

void oCQ1LegacyInputBridge::SetMotor(std::uint32_t a_uMotor, float a_fSpeed)
{
    if (a_uMotor >= 2)
        return;
    // The speed is remembered even without a motor query, because UpdateVibrations compares it
    // with the strength of the requests.
    m_afMotors[a_uMotor] = a_fSpeed;
    if (m_oQueries.m_pfnSetMotor)
        m_oQueries.m_pfnSetMotor(a_uMotor, a_fSpeed);
}

void oCQ1LegacyInputBridge::StartVibration(std::uint32_t a_uMotor, float a_fDuration, float a_fStrength)
{
    // A request made without a pad is dropped, not kept for later. An accepted one moves no motor
    // until the next UpdateVibrations.
    if (!m_oQueries.m_pfnHasPad || !m_oQueries.m_pfnHasPad() || a_uMotor >= 2)
        return;
    oSVibration oRequest;
    oRequest.m_fStart = SceneTime();
    oRequest.m_uMotor = std::uint8_t(a_uMotor);
    oRequest.m_fDuration = a_fDuration;
    oRequest.m_fStrength = a_fStrength;
    m_vVibrations.push_back(oRequest);
}

void oCQ1LegacyInputBridge::StartEndlessVibration(float a_fStrength)
{
    // The negative duration fails the expiry test in UpdateVibrations, so motor 1 keeps running
    // until the request is removed by one of the stop methods.
    StartVibration(1, -1.0f, a_fStrength);
}

void oCQ1LegacyInputBridge::UpdateVibrations()
{
    const float fNow = SceneTime();
    // Walks backwards so that erasing an entry does not make the loop skip the one after it.
    for (std::size_t i = m_vVibrations.size(); i-- > 0;)
    {
        const oSVibration& r = m_vVibrations[i];
        // A request started at 10 for 0.5 ends at the first update where the time is 10.5 or more;
        // one with duration 0 ends at its first update.
        if (r.m_fDuration >= 0.0f && !(r.m_fStart + r.m_fDuration > fNow))
        {
            // Must come before the erase, as r refers to the entry being removed. It stops the
            // motor even if another request still uses it; the last loop then starts it again in
            // the same call.
            SetMotor(r.m_uMotor, 0.0f);
            m_vVibrations.erase(m_vVibrations.begin() + std::ptrdiff_t(i));
        }
    }
    float fStrength = m_oQueries.m_pfnVibrationStrength ? m_oQueries.m_pfnVibrationStrength() : 1.0f;
    // Written as a negation so that a force that is not a number becomes 0 as well.
    if (!(fStrength >= 0.0f))
        fStrength = 0.0f;
    else if (fStrength > 1.0f)
        fStrength = 1.0f;
    for (const oSVibration& r : m_vVibrations)
        if (m_afMotors[r.m_uMotor] < r.m_fStrength)
            SetMotor(r.m_uMotor, fStrength * r.m_fStrength);
}

void oCQ1LegacyInputBridge::StopAllVibrations()
{
    // The motors are stopped while the list still tells which ones were in use.
    for (const oSVibration& r : m_vVibrations)
        SetMotor(r.m_uMotor, 0.0f);
    m_vVibrations.clear();
}

void oCQ1LegacyInputBridge::StopPadZeroHighVibrations()
{
    for (std::size_t i = m_vVibrations.size(); i-- > 0;)
        if (m_vVibrations[i].m_uPad == 0 && m_vVibrations[i].m_uMotor == 1)
            m_vVibrations.erase(m_vVibrations.begin() + std::ptrdiff_t(i));
    SetMotor(1, 0.0f);
}

void oCQ1LegacyInputBridge::EnterPause()
{
    m_bPaused = true;
    // The requests stay queued. With the motors remembered at 0, the first UpdateVibrations after
    // the pause starts those that have not run out.
    for (const oSVibration& r : m_vVibrations)
        SetMotor(r.m_uMotor, 0.0f);
}
