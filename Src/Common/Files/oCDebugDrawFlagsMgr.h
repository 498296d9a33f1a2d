#pragma once

#include "Common/Files/oISerializable.h"
#include "Kernel/Containers/oCTVector.h"
#include "Kernel/Memory/oCTSingleton.h"
#include "Kernel/Text/oCTString.h"
#include "Kernel/Math/oContainerElements.h"

#include <cstdint>

// One debug-draw switch: on or off, with the name and icon an editor shows.
// Only the on/off state is ever stored.
class oCDebugDrawFlag : public oISerializable
{
    oMETA_CLASS_DECLARE(oCDebugDrawFlag);

public:
    static constexpr std::uint32_t ClassId = 264420754;
    static constexpr std::uint32_t ActiveMemberId = 0xFC2BE03;

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    bool Serialize(oISerializer& a_rSerializer) override;

    bool m_bActive = false;
    oCString m_sName;
    oCString m_sIconPath; // relative to the resource root, e.g. "Editor\\Icon\\icon_vfx.png"; may be empty
};

// The process-wide registry of debug-draw switches. Subsystems register
// their switches when they start; drawing code asks IsFlagEnabled before it
// draws its debug shapes. Switches start off and change through the
// reflected flag list (an editor's property view) or by loading stored
// states: the stored form keeps identifiers and states only.
//
// Identifiers are unique and keep the order of their first registration.
// Each flag lives at a fixed address from its registration until Clear
// (the stop hook), so the reference RegisterFlag answers stays valid while
// later registrations grow the registry.
//
// Main thread only: a registration must not run while another thread asks.
class oCDebugDrawFlagsMgr : public oISerializable, public oCTSingleton<oCDebugDrawFlagsMgr>
{
    oMETA_CLASS_DECLARE(oCDebugDrawFlagsMgr);

public:
    static constexpr std::uint32_t ClassId = 264420752;
    static constexpr std::uint32_t FlagsMemberId = 0xFC40393;

    // What an editor binds to hear of edits of the flag list.
    struct oSFlagsChanged
    {
        void* m_pObject = nullptr;
        void (*m_pfnChanged)(void* a_pObject, oCDebugDrawFlagsMgr& a_rManager) = nullptr;
    };

    oCDebugDrawFlagsMgr() = default;
    oCDebugDrawFlagsMgr(const oCDebugDrawFlagsMgr&) = delete;
    oCDebugDrawFlagsMgr& operator=(const oCDebugDrawFlagsMgr&) = delete;
    ~oCDebugDrawFlagsMgr() override;

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    // Adds the identifier (off) when it is new, then gives the flag the name
    // and icon path; the on/off state of a flag already present is kept.
    oCDebugDrawFlag& RegisterFlag(std::uint32_t a_uId, const char* a_pName, const char* a_pIconPath);
    // What a subsystem registers when its scene context starts: nothing when
    // a flag of that identifier already has a name (another subsystem owns
    // it), else RegisterFlag.
    oCDebugDrawFlag& RegisterFlagUnlessNamed(std::uint32_t a_uId, const char* a_pName, const char* a_pIconPath);

    // The state of the flag in the live registry; false when there is no
    // registry or no flag of that identifier.
    static bool IsFlagEnabled(std::uint32_t a_uId);
    // False when the identifier is not registered.
    bool SetFlagEnabled(std::uint32_t a_uId, bool a_bActive);
    // Null when the identifier is not registered.
    oCDebugDrawFlag* FindFlag(std::uint32_t a_uId);
    const oCDebugDrawFlag* FindFlag(std::uint32_t a_uId) const;

    std::uint32_t GetFlagCount() const { return m_vIds.Count(); }
    std::uint32_t GetFlagId(std::uint32_t a_uIndex) const { return m_vIds[a_uIndex]; }
    const oCDebugDrawFlag& GetFlag(std::uint32_t a_uIndex) const { return *m_vpFlags[a_uIndex]; }
    oCDebugDrawFlag& GetFlag(std::uint32_t a_uIndex) { return *m_vpFlags[a_uIndex]; }

    // Destroys every flag (the stop hook); later queries answer false.
    void Clear();

    // Writing: the identifiers, then the flags (their states). Reading: both
    // into temporaries; when either fails, false and the registry is
    // unchanged. Otherwise the complete pairs are merged in order: a known
    // identifier takes the stored state only, an unknown one is added as a
    // nameless flag with it. Flags the stream does not mention keep theirs.
    bool Serialize(oISerializer& a_rSerializer) override;

    // Called by the reflected flag list's change notification.
    void NotifyFlagsChanged();
    oSFlagsChanged m_oFlagsChanged;

private:
    static std::uint32_t SlotOf(std::uint32_t a_uId, std::uint32_t a_uMask)
    {
        return (a_uId * 2654435761u >> 7) & a_uMask;
    }
    std::int32_t FindIndex(std::uint32_t a_uId) const;
    // Appends a new identifier with its flag and indexes it.
    oCDebugDrawFlag& Append(std::uint32_t a_uId);
    void IndexAll();

    oCTVector<std::uint32_t> m_vIds;
    // Drawing code asks every frame: an open-addressing index from
    // identifier to position (slot value: position + 1, 0 for none), a power
    // of two at least twice the count.
    oCTVector<std::uint32_t> m_vSlots;
    // Parallel to m_vIds; owned, one allocation per flag so addresses hold.
    oCTVector<oCDebugDrawFlag*> m_vpFlags;
};

// Asked by drawing code every frame: kept inline.
inline std::int32_t oCDebugDrawFlagsMgr::FindIndex(std::uint32_t a_uId) const
{
    const std::uint32_t uSlots = m_vSlots.Count();
    if (uSlots == 0)
        return -1;
    const std::uint32_t* pSlots = m_vSlots.Data();
    const std::uint32_t* pIds = m_vIds.Data();
    for (std::uint32_t uSlot = SlotOf(a_uId, uSlots - 1);; uSlot = (uSlot + 1) & (uSlots - 1))
    {
        const std::uint32_t uEntry = pSlots[uSlot];
        if (uEntry == 0)
            return -1;
        if (pIds[uEntry - 1] == a_uId)
            return std::int32_t(uEntry - 1);
    }
}

inline bool oCDebugDrawFlagsMgr::IsFlagEnabled(std::uint32_t a_uId)
{
    const oCDebugDrawFlagsMgr* pManager = GetInstance();
    if (!pManager)
        return false;
    const std::int32_t iIndex = pManager->FindIndex(a_uId);
    return iIndex >= 0 && pManager->m_vpFlags.Data()[iIndex]->m_bActive;
}

oCONTAINER_EMBEDDED_OBJECT(oCDebugDrawFlag);
oCONTAINER_OBJECT_POINTER(oCDebugDrawFlag);
