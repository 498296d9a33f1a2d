#pragma once

#include "Engine/Navigation/oCDetourFlagSet.h"

#include "Kernel/Math/oCBox3.h"
#include "Kernel/Math/oCMatrix4.h"
#include "Kernel/Text/oCTString.h"

#include <cstdint>

class oCGameObject;
class oISerializer;

// A box of the level whose navigation polygons get value under mask: the
// record the world keeps in its mark list and a tile build copies. The box
// is in world space while the transform is the shared identity, else in the
// frame the transform places (the transform is not owned and must outlive
// the record's use). A copy takes the box, transform, priority, area type,
// value, mask and expand switch; it has no owner and no name.
struct oSDetourAreaMark
{
    oSDetourAreaMark() = default;
    oSDetourAreaMark(const oSDetourAreaMark& a_rOther) { CopyFrom(a_rOther); }
    oSDetourAreaMark& operator=(const oSDetourAreaMark& a_rOther)
    {
        if (this != &a_rOther)
            CopyFrom(a_rOther);
        return *this;
    }

    // The identity every record starts with.
    static const oCMatrix4& SharedIdentity();
    bool IsAxisAligned() const { return m_pTransform == &SharedIdentity(); }
    // A mark that writes all six flags without the extra bit 0x40 in its
    // value leaves every polygon as it was: applications and the data
    // check skip it.
    bool ChangesNothing() const { return IsNoChange(m_oValue, m_oMask); }
    static bool IsNoChange(oCDetourFlagSet a_oValue, oCDetourFlagSet a_oMask)
    {
        return (a_oMask.m_u8Value & 0x3F) == 0x3F && (a_oValue.m_u8Value & 0x40) == 0;
    }
    // The axis-aligned box around a_rBox placed by the whole transform.
    static oCBox3 GetWorldBox(const oCBox3& a_rBox, const oCMatrix4& a_rTransform);
    oCBox3 GetWorldBox() const { return GetWorldBox(m_oBox, *m_pTransform); }

    // The record's version (4 written), the box (minimum then maximum),
    // from 4 the area type, the value (flag-set layout), from 1 the mask,
    // from 2 the priority, from 3 the expand switch. Versions above 4 fail.
    static constexpr std::uint32_t SavedVersion = 4;
    bool Serialize(oISerializer& a_rSerializer);

    oCBox3 m_oBox = oCBox3::Empty();
    const oCMatrix4* m_pTransform = &SharedIdentity();
    std::int32_t m_iPriority = 0;
    std::int32_t m_iAreaType = -1;
    oCDetourFlagSet m_oValue;
    oCDetourFlagSet m_oMask = oCDetourFlagSet(0x3F);
    bool m_bExpandByAgentRadius = true;
    oCGameObject* m_pOwner = nullptr;
    oCString m_sName;

private:
    void CopyFrom(const oSDetourAreaMark& a_rOther)
    {
        m_oBox = a_rOther.m_oBox;
        m_pTransform = a_rOther.m_pTransform;
        m_iPriority = a_rOther.m_iPriority;
        m_iAreaType = a_rOther.m_iAreaType;
        m_oValue = a_rOther.m_oValue;
        m_oMask = a_rOther.m_oMask;
        m_bExpandByAgentRadius = a_rOther.m_bExpandByAgentRadius;
        m_pOwner = nullptr;
        m_sName = oCString();
    }
};

// How an application of flags selects polygons and what it writes.
struct oSDetourFlagApplyParams
{
    // Only polygons whose every vertex lies inside the box (grown by two
    // cells on every side).
    bool m_bContainedOnly = true;
    bool m_bIncludeDisabledMeshes = false;
    // The box grown by the mesh's walkable radius on every side.
    bool m_bExpandByAgentRadius = true;
    oCDetourFlagSet m_oValue;
    oCDetourFlagSet m_oMask = oCDetourFlagSet(0x3F);
};
