/*
 * Keeps debug-draw flags in two parallel arrays, ids and owned flag pointers, plus a hash table
 * from id to position. Append extends them together and Clear empties them together; lookups go
 * through the hash table. Registration and loading may come in either order, because each finds or
 * appends the flag and then sets only its own part: name and icon, or state.
 */
#include "Common/Files/oCDebugDrawFlagsMgr.h"

#include "Kernel/Serialize/oISerializer.h"
#include "Kernel/Serialize/oTSerializeVector.h"
#include "Common/Reflection/oCFuncMemberNotificationAccess.h"
#include "Common/Reflection/oCMetaClass.h"
#include "Common/Reflection/oCTVectorMetaClass.h"
#include "Common/Reflection/oMetaMemberRegistration.h"

oMETA_CLASS_DEFINE_CONCRETE(oCDebugDrawFlag, oCDebugDrawFlag::ClassId, oISerializable, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCDebugDrawFlagsMgr, oCDebugDrawFlagsMgr::ClassId, oISerializable, oEMetaRoute::Virtual)
oMETA_COLLECTION_DEFINE(oCDebugDrawFlag*)

void oCDebugDrawFlag::RegisterMembers(oCMetaClass* a_pClass)
{
    using C = oCDebugDrawFlag;
    a_pClass->SetLabel(oSStringRef("DebugDraw Flag"));
    oCreateMetaAttribute<bool, C>(ActiveMemberId, "m_bActive", oMETA_OFFSETOF(C, m_bActive));
}

bool oCDebugDrawFlag::Serialize(oISerializer& a_rSerializer)
{
    // Name and icon are left out; they come from RegisterFlag at run time.
    return a_rSerializer.SerializeBool(&m_bActive, nullptr);
}

namespace
{
// The flag list's change notification: the first word is the manager.
std::uintptr_t oDebugDrawFlagsEdited(std::uintptr_t a_uObject, std::uintptr_t, std::uintptr_t)
{
    // The cast requires the word to be the address of the manager itself, not of the edited list.
    if (a_uObject != 0)
        reinterpret_cast<oCDebugDrawFlagsMgr*>(a_uObject)->NotifyFlagsChanged();
    return 0;
}
} // namespace

void oCDebugDrawFlagsMgr::RegisterMembers(oCMetaClass* a_pClass)
{
    using C = oCDebugDrawFlagsMgr;
    a_pClass->SetLabel(oSStringRef("Debug Draw flag manager"));
    oIMetaMember* pFlags = oCreateMetaAttribute<oCTVector<oCDebugDrawFlag*>, C>(FlagsMemberId, "m_vFlags",
                                                                                oMETA_OFFSETOF(C, m_vpFlags));
    oSetMemberNotification(pFlags, &oDebugDrawFlagsEdited);
}

oCDebugDrawFlagsMgr::~oCDebugDrawFlagsMgr()
{
    Clear();
}

void oCDebugDrawFlagsMgr::IndexAll()
{
    // Picks the smallest power of two from 16 up that is at least twice the count: 8 ids give 16
    // slots, 9 give 32. The power of two lets a mask wrap the probe, and the free half guarantees
    // that probing meets an empty slot.
    std::uint32_t uSlots = 16;
    while (uSlots < 2 * m_vIds.Count())
        uSlots *= 2;
    m_vSlots.Clear();
    m_vSlots.Resize(uSlots);
    for (std::uint32_t u = 0; u < m_vIds.Count(); ++u)
    {
        std::uint32_t uSlot = SlotOf(m_vIds[u], uSlots - 1);
        while (m_vSlots[uSlot] != 0)
            uSlot = (uSlot + 1) & (uSlots - 1);
        // Stored as position + 1, because 0 marks a free slot.
        m_vSlots[uSlot] = u + 1;
    }
}

// The id must not be present yet; callers look it up first. A duplicate would get a second flag
// that lookups never reach.
oCDebugDrawFlag& oCDebugDrawFlagsMgr::Append(std::uint32_t a_uId)
{
    oCDebugDrawFlag* pFlag = new oCDebugDrawFlag();
    m_vIds.Add(a_uId);
    m_vpFlags.Add(pFlag);
    // The first append finds no slots (2 > 0) and builds 16; the ninth (18 > 16) rebuilds to 32.
    // The other branch therefore never computes a mask from an empty table. The id is already in
    // m_vIds, so IndexAll covers it too.
    if (2 * m_vIds.Count() > m_vSlots.Count())
        IndexAll();
    else
    {
        const std::uint32_t uMask = m_vSlots.Count() - 1;
        std::uint32_t uSlot = SlotOf(a_uId, uMask);
        while (m_vSlots[uSlot] != 0)
            uSlot = (uSlot + 1) & uMask;
        // The count after the add equals the new position + 1.
        m_vSlots[uSlot] = m_vIds.Count();
    }
    return *pFlag;
}

oCDebugDrawFlag* oCDebugDrawFlagsMgr::FindFlag(std::uint32_t a_uId)
{
    const std::int32_t iIndex = FindIndex(a_uId);
    return iIndex < 0 ? nullptr : m_vpFlags[std::uint32_t(iIndex)];
}

const oCDebugDrawFlag* oCDebugDrawFlagsMgr::FindFlag(std::uint32_t a_uId) const
{
    const std::int32_t iIndex = FindIndex(a_uId);
    return iIndex < 0 ? nullptr : m_vpFlags[std::uint32_t(iIndex)];
}

oCDebugDrawFlag& oCDebugDrawFlagsMgr::RegisterFlag(std::uint32_t a_uId, const char* a_pName, const char* a_pIconPath)
{
    oCDebugDrawFlag* pFlag = FindFlag(a_uId);
    if (!pFlag)
        pFlag = &Append(a_uId);
    pFlag->m_sName = a_pName ? a_pName : "";
    pFlag->m_sIconPath = a_pIconPath ? a_pIconPath : "";
    return *pFlag;
}

oCDebugDrawFlag& oCDebugDrawFlagsMgr::RegisterFlagUnlessNamed(std::uint32_t a_uId, const char* a_pName,
                                                              const char* a_pIconPath)
{
    // A flag that loading added has no name yet, so it falls through and gets one, keeping its
    // loaded state.
    if (oCDebugDrawFlag* pFlag = FindFlag(a_uId); pFlag && pFlag->m_sName.Length() != 0)
        return *pFlag;
    return RegisterFlag(a_uId, a_pName, a_pIconPath);
}

bool oCDebugDrawFlagsMgr::SetFlagEnabled(std::uint32_t a_uId, bool a_bActive)
{
    oCDebugDrawFlag* pFlag = FindFlag(a_uId);
    if (!pFlag)
        return false;
    pFlag->m_bActive = a_bActive;
    return true;
}

// Ends the life of every reference handed out by RegisterFlag. With no slots left, FindIndex
// answers -1 at once.
void oCDebugDrawFlagsMgr::Clear()
{
    for (oCDebugDrawFlag* pFlag : m_vpFlags)
        delete pFlag;
    m_vpFlags.Clear();
    m_vpFlags.SetCapacity(0);
    m_vIds.Clear();
    m_vIds.SetCapacity(0);
    m_vSlots.Clear();
    m_vSlots.SetCapacity(0);
}

// Does nothing while no callback is bound. SetFlagEnabled and Serialize change states without
// coming through here.
void oCDebugDrawFlagsMgr::NotifyFlagsChanged()
{
    if (m_oFlagsChanged.m_pfnChanged)
        m_oFlagsChanged.m_pfnChanged(m_oFlagsChanged.m_pObject, *this);
}

bool oCDebugDrawFlagsMgr::Serialize(oISerializer& a_rSerializer)
{
    if (a_rSerializer.IsWriting())
    {
        // The stored form holds the flags by value, as embedded objects.
        oCTVector<oCDebugDrawFlag> vStates;
        vStates.SetCapacity(m_vpFlags.Count());
        for (const oCDebugDrawFlag* pFlag : m_vpFlags)
        {
            oCDebugDrawFlag oState;
            oState.m_bActive = pFlag->m_bActive;
            vStates.Add(oState);
        }
        // Ids and states go out in the same order, which is how reading pairs them again.
        return oTSerializeVector(a_rSerializer, m_vIds, nullptr) && oTSerializeVector(a_rSerializer, vStates, nullptr);
    }

    oCTVector<std::uint32_t> vIds;
    oCTVector<oCDebugDrawFlag> vStates;
    if (!oTSerializeVector(a_rSerializer, vIds, nullptr) || !oTSerializeVector(a_rSerializer, vStates, nullptr))
        return false;
    // The two lists may differ in length: 5 ids with 3 states merge 3 pairs and ignore the last 2
    // ids.
    const std::uint32_t uPairs = vIds.Count() < vStates.Count() ? vIds.Count() : vStates.Count();
    for (std::uint32_t u = 0; u < uPairs; ++u)
    {
        // An id repeated in the stream is found the second time, so its last state wins.
        oCDebugDrawFlag* pFlag = FindFlag(vIds[u]);
        if (!pFlag)
            pFlag = &Append(vIds[u]);
        pFlag->m_bActive = vStates[u].m_bActive;
    }
    return true;
}
