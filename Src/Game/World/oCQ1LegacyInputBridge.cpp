#include "Game/World/oCQ1LegacyInputBridge.h"

#include "Common/Kernel/Threads/oSInitHook.h"
#include "Game/World/oCQ1Game.h"
#include "Game/World/oQ1KeyBindings.h"

#include <cmath>
#include <initializer_list>
#include <cstdio>

namespace
{
constexpr std::uint32_t s_auGroupSizes[oCQ1LegacyInputBridge::GroupCount] = {16, 8, 20, 3, 5, 5, 1, 1, 1, 13, 10};
static_assert(16 + 8 + 20 + 3 + 5 + 5 + 1 + 1 + 1 + 13 + 10 == oCQ1LegacyInputBridge::ActionCount);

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
} // namespace

namespace
{
oCQ1LegacyInputBridge* s_pQ1InputBridge = nullptr;

// The legacy game's controls exist from here to the end of the run.
constexpr std::uint32_t s_uQ1InputBridgeHookPriority = 1750;
void Q1InputBridgeHook(bool a_bStart)
{
    delete s_pQ1InputBridge;
    s_pQ1InputBridge = nullptr;
    if (!a_bStart)
        return;
    s_pQ1InputBridge = new oCQ1LegacyInputBridge();
}
oSInitHook s_oQ1InputBridgeHook(&Q1InputBridgeHook, s_uQ1InputBridgeHookPriority);
} // namespace

oCQ1LegacyInputBridge::oCQ1LegacyInputBridge()
{
    oCTVector<std::uint32_t> vDefaults;
    oQ1KeyBindings::ResetKeyBindings(vDefaults);
    for (std::uint32_t u = 0; u < ActionCount; ++u)
        m_auKeys[u] = vDefaults[u];
}

bool oCQ1LegacyInputBridge::SetKeyTable(const oCTVector<std::uint32_t>& a_rvKeys)
{
    if (a_rvKeys.Count() != ActionCount)
        return false;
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

void oCQ1LegacyInputBridge::ActivateActions()
{
    for (oSInputAction& rAction : m_aActions)
        rAction.ActivateOnTop();
    m_bShopMode = false;
    m_bLevelSelectorMode = false;
    m_bCollectionMode = false;
}

void oCQ1LegacyInputBridge::DeactivateActions()
{
    for (oSInputAction& rAction : m_aActions)
        if (rAction.IsActive())
            rAction.Deactivate();
    StopAllVibrations();
}

void oCQ1LegacyInputBridge::OnLookSwitchAction(oCQ1Game& a_rGame)
{
    if (WasPressed(LookSwitch, 0))
        a_rGame.ToggleLook(false);
    if (!m_bPaused)
        UpdateVibrations();
}

std::uint32_t oCQ1LegacyInputBridge::GetGroupSize(std::uint32_t a_uGroup)
{
    return a_uGroup < GroupCount ? s_auGroupSizes[a_uGroup] : 0;
}

std::uint32_t oCQ1LegacyInputBridge::GetFlatIndex(std::uint32_t a_uGroup, std::uint32_t a_uIndex)
{
    if (a_uGroup >= GroupCount || a_uIndex >= s_auGroupSizes[a_uGroup])
        return ActionCount;
    std::uint32_t uFlat = a_uIndex;
    for (std::uint32_t g = 0; g < a_uGroup; ++g)
        uFlat += s_auGroupSizes[g];
    return uFlat;
}

oCString oCQ1LegacyInputBridge::GetDisplayName(std::uint32_t a_uGroup, std::uint32_t a_uIndex)
{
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
    for (std::uint32_t g = 0; g < GroupCount; ++g)
        for (std::uint32_t i = 0; i < s_auGroupSizes[g]; ++i)
        {
            oSInputAction& rAction = m_aActions[GetFlatIndex(g, i)];
            rAction.m_sName = oCString("Q1Game::");
            rAction.m_sName.AppendCStr(GetDisplayName(g, i).GetText());
            rAction.m_sGroup = oCString(g == Cheats ? "Game cheat" : "Game play");
            const std::uint32_t uMapping = ReadLegacyMapping(GetMappingIndex(g, i));
            if (uMapping >= 1 && uMapping <= oSInputAction::LastKeyCode)
                rAction.SetKey(1, std::uint16_t(uMapping), uMapping == 75, uMapping == 76, uMapping == 77);
            else
                rAction.ClearKey(1);
            const std::uint32_t uPad = oQ1KeyBindings::DefaultPadButton(g, i);
            const std::uint32_t uAlternative = oQ1KeyBindings::AlternativeBinding(g, i);
            if (uPad != 0)
                rAction.SetKey(0, std::uint16_t(uPad), false, false, false);
            else
                rAction.ClearKey(0);
            if (uAlternative != 0)
                rAction.SetKey(2, std::uint16_t(uAlternative), false, false, false);
            else
                rAction.ClearKey(2);
            rAction.SetModeMask(ModeMaskOf(g));
            if (g == Navigation && (i == 4 || i == 5))
                rAction.SetPriority(1000);
        }
}

oSInputAction* oCQ1LegacyInputBridge::GetAction(std::uint32_t a_uGroup, std::uint32_t a_uIndex)
{
    const std::uint32_t uFlat = GetFlatIndex(a_uGroup, a_uIndex);
    return uFlat < ActionCount ? &m_aActions[uFlat] : nullptr;
}

bool oCQ1LegacyInputBridge::IsUnavailable(std::uint32_t a_uGroup, std::uint32_t a_uIndex) const
{
    if (a_uGroup == Interface)
    {
        if (m_bShopMode)
            return !IndexIn(a_uIndex, {0, 1, 4, 5, 16, 17});
        if (m_bLevelSelectorMode)
            return !IndexIn(a_uIndex, {2, 3, 4, 8, 10, 18, 19});
        if (m_bCollectionMode)
            return (a_uIndex >= 6 && a_uIndex <= 15) || a_uIndex >= 20;
        return false;
    }
    return a_uGroup == LookSwitch && (m_bLevelSelectorMode || m_bCreditsMode);
}

std::int32_t oCQ1LegacyInputBridge::GetValue(std::uint32_t a_uGroup, std::uint32_t a_uIndex)
{
    const oSInputAction* pAction = GetAction(a_uGroup, a_uIndex);
    if (!pAction || IsUnavailable(a_uGroup, a_uIndex))
        return 0;
    return pAction->IsPressed() ? 255 : 0;
}

std::int32_t oCQ1LegacyInputBridge::WasPressed(std::uint32_t a_uGroup, std::uint32_t a_uIndex)
{
    const oSInputAction* pAction = GetAction(a_uGroup, a_uIndex);
    if (!pAction || IsUnavailable(a_uGroup, a_uIndex))
        return 0;
    return pAction->IsJustStroke() ? 255 : 0;
}

void oCQ1LegacyInputBridge::SetMotor(std::uint32_t a_uMotor, float a_fSpeed)
{
    if (a_uMotor >= 2)
        return;
    m_afMotors[a_uMotor] = a_fSpeed;
    if (m_oQueries.m_pfnSetMotor)
        m_oQueries.m_pfnSetMotor(a_uMotor, a_fSpeed);
}

void oCQ1LegacyInputBridge::StartVibration(std::uint32_t a_uMotor, float a_fDuration, float a_fStrength)
{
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
    StartVibration(1, -1.0f, a_fStrength);
}

void oCQ1LegacyInputBridge::UpdateVibrations()
{
    const float fNow = SceneTime();
    for (std::size_t i = m_vVibrations.size(); i-- > 0;)
    {
        const oSVibration& r = m_vVibrations[i];
        if (r.m_fDuration >= 0.0f && !(r.m_fStart + r.m_fDuration > fNow))
        {
            SetMotor(r.m_uMotor, 0.0f);
            m_vVibrations.erase(m_vVibrations.begin() + std::ptrdiff_t(i));
        }
    }
    float fStrength = m_oQueries.m_pfnVibrationStrength ? m_oQueries.m_pfnVibrationStrength() : 1.0f;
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
    for (const oSVibration& r : m_vVibrations)
        SetMotor(r.m_uMotor, 0.0f);
}
