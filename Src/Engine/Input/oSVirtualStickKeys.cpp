/*
 * Gives a direction from an override, from bound keys or from a pad stick. Two routes lead to the
 * stick: SetSource resolves a pointer once, which GetValue and GetFlickDirection read, while
 * GetSourcePadState and GetSourceStick look up the pad source anew on each call. Serialize
 * restores the keys and then calls SetSource, because the pointer itself is not stored.
 * NavigationDirection uses neither route nor the bound keys and reads the first pad directly.
 */
#include "Engine/Input/oSVirtualStickKeys.h"

#include "Kernel/Serialize/oISerializer.h"
#include "Engine/Input/oInputKeys.h"
#include "Engine/Input/oSInputPadSet.h"

#include <cmath>

namespace
{
bool VirtualStickHeld(uint32_t a_uCode)
{
    // Code 0 means no key and does not reach the key query, as unused alternates hold 0.
    return a_uCode != 0 && oIsInputKeyEvent(a_uCode, oSInputKeyEventKind::Pressed);
}

bool VirtualStickStruck(uint32_t a_uCode)
{
    return a_uCode != 0 && oIsInputKeyEvent(a_uCode, oSInputKeyEventKind::JustStroke);
}

const oSInputPadState& VirtualStickFirstOrNeutral()
{
    return oSInputPadSet::Get().GetFirstPadState();
}

// Stored keys in the order of the stored form: up, down, left, right, then
// the alternates.
constexpr uint32_t s_auVirtualStickStoredOrder[8] = {0, 2, 4, 6, 1, 3, 5, 7};
} // namespace

// Only the pointer is resolved; m_iPadSource stays 1, which GetSourcePadState reads as slot 1.
oSVirtualStickKeys::oSVirtualStickKeys() : m_pStick(&VirtualStickFirstOrNeutral().m_oLeftStick)
{
}

oSVirtualStickKeys::oSVirtualStickKeys(bool a_bLeftStick)
{
    SetSource(a_bLeftStick, true, SourceFirstPad);
}

void oSVirtualStickKeys::SetSource(bool a_bLeftStick, bool a_bPreferFirstPad, int32_t a_iSource)
{
    m_bLeftStick = a_bLeftStick;
    m_bPreferFirstPad = a_bPreferFirstPad;
    m_iPadSource = a_iSource;
    const oSInputPadSet& rPads = oSInputPadSet::Get();
    // a_iSource has no part in this choice; it only steers GetSourcePadState.
    const oSInputPadState& rState = a_bPreferFirstPad ? rPads.GetFirstPadState() : rPads.GetToolPadState();
    m_pStick = a_bLeftStick ? &rState.m_oLeftStick : &rState.m_oRightStick;
}

void oSVirtualStickKeys::GetValue(float& a_rfX, float& a_rfY) const
{
    if (m_bOverride)
    {
        a_rfX = m_afOverride[0];
        a_rfY = m_afOverride[1];
        return;
    }
    bool bAny = false;
    // One held key shuts the stick out completely: up and down together give (0, 0), not the
    // stick's value.
    for (uint32_t uCode : m_auKeys)
        bAny = bAny || VirtualStickHeld(uCode);
    if (!bAny)
    {
        a_rfX = m_pStick ? m_pStick->m_fX : 0.0f;
        a_rfY = m_pStick ? m_pStick->m_fY : 0.0f;
        return;
    }
    float fY = (VirtualStickHeld(m_auKeys[0]) || VirtualStickHeld(m_auKeys[1])) ? -1.0f : 0.0f;
    if (VirtualStickHeld(m_auKeys[2]) || VirtualStickHeld(m_auKeys[3]))
        fY += 1.0f;
    float fX = (VirtualStickHeld(m_auKeys[4]) || VirtualStickHeld(m_auKeys[5])) ? -1.0f : 0.0f;
    if (VirtualStickHeld(m_auKeys[6]) || VirtualStickHeld(m_auKeys[7]))
        fX += 1.0f;
    // Up and right give (1, -1) with a squared length of 2, shortened to about (0.707, -0.707). A
    // single direction has length 1 and skips the root.
    const float fLength2 = fX * fX + fY * fY;
    if (fLength2 > 1.0f)
    {
        const float fLength = std::sqrt(fLength2);
        fX /= fLength;
        fY /= fLength;
    }
    a_rfX = fX;
    a_rfY = fY;
}

const oSInputPadState* oSVirtualStickKeys::GetSourcePadState() const
{
    const oSInputPadSet& rPads = oSInputPadSet::Get();
    const auto Record = [&rPads](int32_t a_iSlot) -> const oSInputPadState*
    {
        const oSInputPadSet::oSRecord* pRecord = a_iSlot >= 0 ? rPads.GetRecordBySlot(uint32_t(a_iSlot)) : nullptr;
        return pRecord ? &pRecord->m_oState : nullptr;
    };
    switch (m_iPadSource)
    {
    case SourceNone:
        return nullptr;
    case SourceFirstPad:
        return Record(rPads.GetFirstPadSlot());
    case SourceToolPad:
        return rPads.GetToolPadSlot() >= 0 ? Record(rPads.GetToolPadSlot()) : Record(rPads.GetFirstPadSlot());
    default:
        // Other negative values give null here, and slots past the last give null in
        // GetRecordBySlot.
        return m_iPadSource >= 0 ? Record(m_iPadSource) : nullptr;
    }
}

const oSInputPadStick* oSVirtualStickKeys::GetSourceStick() const
{
    const oSInputPadState* pState = GetSourcePadState();
    if (pState == nullptr)
        return nullptr;
    return m_bLeftStick ? &pState->m_oLeftStick : &pState->m_oRightStick;
}

void oSVirtualStickKeys::GetSourceStick(float& a_rfX, float& a_rfY) const
{
    const oSInputPadStick* pStick = GetSourceStick();
    a_rfX = pStick ? pStick->m_fX : 0.0f;
    a_rfY = pStick ? pStick->m_fY : 0.0f;
}

void oSVirtualStickKeys::GetFlickDirection(float& a_rfX, float& a_rfY)
{
    struct oSFlick
    {
        uint32_t m_uKey;
        float m_fX;
        float m_fY;
    };
    const oSFlick aFlicks[4] = {{0, 0.0f, -1.0f}, {2, 0.0f, 1.0f}, {4, -1.0f, 0.0f}, {6, 1.0f, 0.0f}};
    // A struck key returns before the latch is looked at, so m_bFlickEngaged keeps its value.
    for (const oSFlick& rFlick : aFlicks)
        if (VirtualStickStruck(m_auKeys[rFlick.m_uKey]) || VirtualStickStruck(m_auKeys[rFlick.m_uKey + 1]))
        {
            a_rfX = rFlick.m_fX;
            a_rfY = rFlick.m_fY;
            return;
        }
    a_rfX = 0.0f;
    a_rfY = 0.0f;
    const float fX = m_pStick ? m_pStick->m_fX : 0.0f;
    const float fY = m_pStick ? m_pStick->m_fY : 0.0f;
    const float fLength2 = fX * fX + fY * fY;
    // The limits are squared: 0.04 stands for 0.2 and 0.36 for 0.6. A push to 0.7 (0.49) fires and
    // engages, 0.3 (0.09) stays engaged, and 0.1 (0.01) releases, with (0, 0) still given by the
    // releasing call.
    if (m_bFlickEngaged)
    {
        if (fLength2 < 0.04f)
            m_bFlickEngaged = false;
        return;
    }
    if (fLength2 > 0.36f)
    {
        m_bFlickEngaged = true;
        const float fLength = std::sqrt(fLength2);
        a_rfX = fX / fLength;
        a_rfY = fY / fLength;
    }
}

void oSVirtualStickKeys::NavigationDirection(float& a_rfX, float& a_rfY)
{
    const oSInputPadState& rPad = VirtualStickFirstOrNeutral();
    a_rfX = rPad.m_oLeftStick.m_fX;
    a_rfY = rPad.m_oLeftStick.m_fY;
    // Left is tested first and wins over right when both are down, as up does over down. The
    // result is not shortened: left and up give (-1, -1).
    if (rPad.IsButtonDown(oEInputPadButton_DirectionalLeft) || VirtualStickHeld(oEInputKey_Left))
        a_rfX = -1.0f;
    else if (rPad.IsButtonDown(oEInputPadButton_DirectionalRight) || VirtualStickHeld(oEInputKey_Right))
        a_rfX = 1.0f;
    if (rPad.IsButtonDown(oEInputPadButton_DirectionalUp) || VirtualStickHeld(oEInputKey_Up))
        a_rfY = -1.0f;
    else if (rPad.IsButtonDown(oEInputPadButton_DirectionalDown) || VirtualStickHeld(oEInputKey_Down))
        a_rfY = 1.0f;
}

bool oSVirtualStickKeys::Serialize(oISerializer& a_rSerializer)
{
    if (!a_rSerializer.SerializeBool(&m_bLeftStick, nullptr))
        return false;
    for (uint32_t uIndex : s_auVirtualStickStoredOrder)
    {
        // The local starts with the current code so that writing sends it out; reading replaces
        // it.
        int32_t iCode = int32_t(m_auKeys[uIndex]);
        if (!a_rSerializer.SerializeInt32(&iCode, nullptr))
            return false;
        // A stored code outside the key table is no key.
        m_auKeys[uIndex] = iCode > 0 && iCode < int32_t(oInputKeyCount) ? uint32_t(iCode) : 0u;
    }
    // Runs only after a full read; a failed one returns earlier, with the keys read so far already
    // replaced and m_pStick unchanged.
    if (!a_rSerializer.IsWriting())
        SetSource(m_bLeftStick, true, SourceFirstPad);
    return true;
}
