/*
 * Decides which collision group and mask a physics object carries, names and colours the sixteen
 * flag bits, and stores filters and flag sets. Two separate tables, one for groups and one for
 * user flags, are shared by all callers through accessor functions. The user flag table also holds
 * the collision profiles, so SetProfile, and any filter read with a profile, depends on those
 * being filled in first. The debug drawing colours come from the user flag table as well.
 */
#include "Engine/Physics/oCPhysicFilter.h"

#include "Kernel/Serialize/oISerializer.h"
#include "Kernel/Threads/oSInitHook.h"

#include <algorithm>
#include <cstdio>

oMETA_CLASS_DEFINE_CONCRETE(oCPhysicFilter, oCPhysicFilter::ClassId, oCNullClass, oEMetaRoute::Static)
oMETA_CLASS_DEFINE_CONCRETE(oCPhysicFlagSet, oCPhysicFlagSet::ClassId, oCNullClass, oEMetaRoute::Static)

const oCPhysicFilter oPhysicFilterAll(oPhysicFilterAllBits, oPhysicFilterAllBits);

namespace
{
// Indexed by bit number: entry 0 colours bit 0, entry 15 colours bit 15.
constexpr oCColor s_acPhysicFlagColours[16] = {
    {0.0f, 0.0f, 1.0f, 1.0f},    {0.0f, 1.0f, 0.0f, 1.0f},    {1.0f, 0.0f, 0.0f, 1.0f},    {0.0f, 1.0f, 1.0f, 1.0f},
    {1.0f, 0.0f, 1.0f, 1.0f},    {1.0f, 1.0f, 0.0f, 1.0f},    {0.0f, 0.0f, 0.5f, 1.0f},    {0.0f, 0.5f, 0.0f, 1.0f},
    {0.5f, 0.0f, 0.0f, 1.0f},    {1.0f, 1.0f, 1.0f, 1.0f},    {0.75f, 0.75f, 0.75f, 1.0f}, {0.25f, 0.25f, 0.25f, 1.0f},
    {0.5f, 0.5f, 1.0f, 1.0f},    {0.5f, 1.0f, 0.5f, 1.0f},    {1.0f, 0.5f, 0.5f, 1.0f},    {1.0f, 0.6f, 0.0f, 1.0f},
};

void PhysicNameFlags(oSPhysicFlagNames& a_rNames)
{
    char acName[24];
    for (int i = 0; i < 16; ++i)
    {
        std::snprintf(acName, sizeof(acName), "Flag %d", i);
        a_rNames.m_asNames[i].AssignCStr(acName);
    }
}

void PhysicGroupNamesHook(bool)
{
    // The bool is ignored, so the names are set again on every call of the hook.
    oNamePhysicGroups();
}

void PhysicUserFlagNamesHook(bool a_bStart)
{
    // Acts only when a_bStart is false, so names and profiles set up in between last until then.
    if (!a_bStart)
        oClearPhysicUserFlagNames();
}

oSInitHook s_oPhysicGroupNamesHook(&PhysicGroupNamesHook, 400);
oSInitHook s_oPhysicUserFlagNamesHook(&PhysicUserFlagNamesHook, 1750);
oCPhysicUserFlagsMgr s_oPhysicUserFlagsMgr;
} // namespace

oSPhysicFlagNames::oSPhysicFlagNames()
{
    // Every table starts with all bits enabled, the default palette and the names "Flag 0" to
    // "Flag 15". The group table gets its own names later from oNamePhysicGroups.
    for (int i = 0; i < 16; ++i)
    {
        m_abEnabled[i] = true;
        m_acColours[i] = s_acPhysicFlagColours[i];
    }
    PhysicNameFlags(*this);
}

oSPhysicFlagNames& oPhysicGroupNames()
{
    // Built on the first call, so the table is ready even for code that runs during static
    // initialisation.
    static oSPhysicFlagNames s_oNames;
    return s_oNames;
}

oSPhysicFlagNames& oPhysicUserFlagNames()
{
    static oSPhysicFlagNames s_oNames;
    return s_oNames;
}

void oNamePhysicGroups()
{
    oSPhysicFlagNames& rNames = oPhysicGroupNames();
    rNames.m_asNames[0].AssignCStr("Static");
    rNames.m_asNames[1].AssignCStr("Dynamic");
    char acName[24];
    for (int i = 2; i < 16; ++i)
    {
        std::snprintf(acName, sizeof(acName), "Custom %d", i);
        rNames.m_asNames[i].AssignCStr(acName);
    }
}

void oClearPhysicUserFlagNames()
{
    oSPhysicFlagNames& rNames = oPhysicUserFlagNames();
    // Colours, enabled states and the colour callback are kept. With the profiles gone, SetProfile
    // finds no match until new ones are added.
    rNames.m_vProfiles.Clear();
    for (oCString& rName : rNames.m_asNames)
        rName.AssignCStr("");
}

void oCPhysicFilter::SetProfile(std::int32_t a_iProfile)
{
    if (a_iProfile == CustomProfile)
    {
        // Switching to custom keeps the current group and mask as the starting values.
        m_iProfile = CustomProfile;
        return;
    }
    const oCTVector<oSPhysicCollisionProfile>& rProfiles = oPhysicUserFlagNames().m_vProfiles;
    // The first profile with the identifier wins. If none matches, the filter stays as it was,
    // m_iProfile included.
    for (std::uint32_t i = 0; i < rProfiles.Count(); ++i)
    {
        if (rProfiles[i].m_iId == a_iProfile)
        {
            m_iProfile = a_iProfile;
            m_u16Group = rProfiles[i].m_u16Group;
            m_u16Mask = rProfiles[i].m_u16Mask;
            return;
        }
    }
}

bool oCPhysicFilter::Serialize(oISerializer& a_rSerializer)
{
    const bool bWriting = a_rSerializer.IsWriting();
    std::uint32_t uVersion = 1;
    if (!a_rSerializer.SerializeUInt32(&uVersion, nullptr))
        return false;
    // Version 0 data has no profile field, so m_iProfile keeps the value it had. Writing uses
    // version 1 and so includes the profile.
    if (uVersion != 0 && !a_rSerializer.SerializeInt32(&m_iProfile, nullptr))
        return false;
    std::uint32_t uGroup = m_u16Group;
    if (!a_rSerializer.SerializeUInt32(&uGroup, nullptr))
        return false;
    // Stored as 32 bits but kept as 16: a stored 0x12345 becomes 0x2345.
    m_u16Group = static_cast<std::uint16_t>(uGroup);
    std::uint32_t uMask = m_u16Mask;
    if (!a_rSerializer.SerializeUInt32(&uMask, nullptr))
        return false;
    m_u16Mask = static_cast<std::uint16_t>(uMask);
    // The profile's present group and mask override the stored ones, so an edited profile reaches
    // filters saved earlier. If the profile no longer exists, the stored values just read stay in
    // force.
    if (!bWriting && m_iProfile != CustomProfile)
        SetProfile(m_iProfile);
    return true;
}

oCColor oGetPhysicGroupColour(std::uint16_t a_u16Flags)
{
    const oSPhysicFlagNames& rNames = oPhysicUserFlagNames();
    // A callback, when set, replaces the blending below entirely.
    if (rNames.m_pfnColour)
        return rNames.m_pfnColour(a_u16Flags);
    // Opaque black is the answer when no bit is set, as the scaling is then skipped.
    oCColor cColour(0.0f, 0.0f, 0.0f, 1.0f);
    int iCount = 0;
    for (int i = 0; i < 16; ++i)
    {
        if (!((a_u16Flags >> i) & 1u))
            continue;
        const oCColor& rAdd = rNames.m_acColours[i];
        // Each sum is clamped before the division by the count. With the default palette, flags
        // 0x0005 add blue and red to (1, 0, 1, 1), and halving gives (0.5, 0, 0.5, 0.5).
        cColour.m_fR = std::min(1.0f, cColour.m_fR + rAdd.m_fR);
        cColour.m_fG = std::min(1.0f, cColour.m_fG + rAdd.m_fG);
        cColour.m_fB = std::min(1.0f, cColour.m_fB + rAdd.m_fB);
        cColour.m_fA = std::min(1.0f, cColour.m_fA + rAdd.m_fA);
        ++iCount;
    }
    if (iCount > 0)
    {
        const float fScale = 1.0f / static_cast<float>(iCount);
        cColour.m_fR = std::min(1.0f, cColour.m_fR * fScale);
        cColour.m_fG = std::min(1.0f, cColour.m_fG * fScale);
        cColour.m_fB = std::min(1.0f, cColour.m_fB * fScale);
        cColour.m_fA = std::min(1.0f, cColour.m_fA * fScale);
    }
    return cColour;
}

void oMakePhysicGroupDrawParams(std::uint16_t a_u16Flags, const oSPhysicDrawParams& a_rBase,
                                oSPhysicDrawParams& a_rOutline, oSPhysicDrawParams& a_rFill)
{
    const oCColor cColour = oGetPhysicGroupColour(a_u16Flags);
    a_rOutline = a_rBase;
    a_rOutline.m_cColour = cColour;
    a_rOutline.m_fLineWidth = 1.0f;
    // Only the outline and fill bits change here; a depth flag in a_rBase carries over to the
    // outline.
    a_rOutline.m_u8Flags = static_cast<std::uint8_t>((a_rOutline.m_u8Flags | oSPhysicDrawParams::FlagOutline) &
                                                     ~oSPhysicDrawParams::FlagFill);
    a_rFill = a_rBase;
    a_rFill.m_cColour = cColour;
    // Fixes the fill's alpha whatever the blend gave, while the outline keeps the blended alpha.
    a_rFill.m_cColour.m_fA = 0.25f;
    a_rFill.m_fLineWidth = 1.0f;
    // The fill drops the depth flag along with the outline flag, even if a_rBase sets it.
    a_rFill.m_u8Flags = static_cast<std::uint8_t>(
        (a_rFill.m_u8Flags | oSPhysicDrawParams::FlagFill) &
        ~(oSPhysicDrawParams::FlagOutline | oSPhysicDrawParams::FlagDepth));
}

bool oSerializePhysicFlagSet(oISerializer& a_rSerializer, oCPhysicFlagSet& a_rFlags)
{
    oCPhysicUserFlagsMgr* pManager = oCPhysicUserFlagsMgr::GetInstance();
    std::uint32_t uValue = a_rFlags.m_u16Flags;
    // Without a manager instance the qualified call bypasses any override and runs the base class
    // version on the local object.
    const bool bOk = pManager ? pManager->SerializeFlags(a_rSerializer, &uValue)
                              : s_oPhysicUserFlagsMgr.oIFlagsMgr::SerializeFlags(a_rSerializer, &uValue);
    // A failed call leaves a_rFlags untouched. On success only the low 16 bits are kept.
    if (bOk)
        a_rFlags.m_u16Flags = static_cast<std::uint16_t>(uValue);
    return bOk;
}
