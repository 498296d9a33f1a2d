#pragma once

#include "Kernel/Memory/oCLifeGuard.h"
#include "Legacy/Core/IKBaseClass.h"
#include "Legacy/Core/KMath.h"

class CKSas;
class IKHook;

// A sector of a legacy level (12, 4; class word 268): the level-wide part
// (number 0) or one streamed part. It knows its scene root, its SAS
// passages, its hooks and the events raised when it starts and ends
// loading. State flags: bit 0 active, bit 1 start pending, bit 2 restart
// pending.
class CKSector : public IKSerializable
{
public:
    static constexpr std::uint32_t ClassWord = KMakeClassWord(12, 4);
    static constexpr std::uint16_t FlagActive = 1;
    static constexpr std::uint16_t FlagStartPending = 2;
    static constexpr std::uint16_t FlagRestartPending = 4;
    static constexpr int NoSector = -2;
    // Bounds the walk of a hook list whose links came from a file.
    static constexpr int MaxHooks = 65536;

    ~CKSector() override;

    bool IsKindOf(std::uint32_t a_uClassWord) const override
    {
        return a_uClassWord == ClassWord || IKSerializable::IsKindOf(a_uClassWord);
    }
    // Empties the hook list heads, clears the active bit, frees the SAS list;
    // ends a walk of the hooks in progress.
    void Clear() override;
    int GetClassCategory() const override { return 12; }
    int GetClassId() const override { return 4; }
    int DeclareSave(int) override { return 1; }
    int Save(IKFile*, int) override { return 1; }
    // The scene root, number, flags (active cleared), the SAS references
    // (a 32-bit count; references that name no SAS are kept as none), the
    // second scene object, the second list head and the first hook, the
    // bounds, and for kind 0 the loading and loaded event bits. 1.
    int Load(IKFile* a_pFile, int a_iKind) override;

    // The sector whose box holds the point: SAS entries from the last to the
    // first, box A before box B; -2 when none does.
    int FindSasTarget(const KV3d& a_rPoint) const;
    // Sets the event bit in the event service when it is 0xFFF7 or lower.
    void RaiseLoadingEvent() const;
    void RaiseLoadedEvent() const;
    // Calls each hook's per-frame operation. The walk ends when an update
    // clears the sector, leaves it (EndHookWalks) or destroys it.
    void UpdateHooks(IKTime* a_pTime) const;
    // The sector is being left: its hooks are about to be cleared in place
    // (and the loader may read another sector's objects into their storage),
    // so a walk of them in progress goes no further.
    void EndHookWalks() { m_oHooks.Invalidate(); }

    std::uint16_t m_uNumber = 0xFFFF;
    std::uint16_t m_uFlags = 2;
    IKBaseClass* m_pSceneRoot = nullptr;
    // The head of the sector's mesh-kluster list (its second scene object).
    IKBaseClass* m_pMeshKlusters = nullptr;
    CKSas** m_ppSas = nullptr;
    std::int32_t m_iSasCount = 0;
    float m_aBounds[6] = {};
    IKHook* m_pFirstHook = nullptr;
    // The head of the sector's beacon-kluster list (its second list head).
    IKBaseClass* m_pBeaconKlusters = nullptr;
    std::uint16_t m_uLoadingEvent = 0xFFFF;
    std::uint16_t m_uLoadedEvent = 0xFFFF;

private:
    static void RaiseEvent(std::uint16_t a_uEvent);

    // Ends with the sector, when it is cleared and when it is left.
    oCLifeAnchor m_oHooks;
};
