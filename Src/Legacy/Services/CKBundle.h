#pragma once

#include "Kernel/Memory/oCLifeGuard.h"
#include "Legacy/Services/IKLife.h"

#include <cstdint>

// A bundle of lives (12, 3; class words 204, 1022, 12): at most one group
// life and two lists of hook lives, the awake lives, which it updates, and
// the sleeping lives, which it keeps, resets and saves but never updates.
// The life service keeps the bundles of a level in one list by decreasing
// priority (m_pNextBundle, m_u8Priority).
//
// Record (every kind alike, 17 bytes): next bundle, priority (1 byte), group
// life, first awake life, first sleeping life (references, -1 for none). A
// record cut short, or a reference of another kind (the group life must be
// a group life, category 5; the lists' heads hook lives, category 3; the next
// bundle a bundle), fails the load.
//
// The life cycle calls and the update walk each list as it was when the walk
// reached it: a life destroyed by a call (another built in its storage too)
// is passed over, a life linked in meanwhile waits for the next walk, and
// the walk ends at once when a call empties the bundle (Clear, as the life
// service's DestroyBundle does) or destroys it.
class CKBundle : public IKUpdatable
{
public:
    static constexpr int Category = 12;
    static constexpr int ClassId = 3;
    static constexpr std::uint32_t ClassWord = KMakeClassWord(Category, ClassId);
    static constexpr int RecordSize = 17;
    // The class words of the lives its fields hold.
    static constexpr std::uint32_t HookLifeWord = 3;
    static constexpr std::uint32_t GroupLifeWord = 5;

    bool IsKindOf(std::uint32_t a_uClassWord) const override
    {
        return a_uClassWord == ClassWord || IKUpdatable::IsKindOf(a_uClassWord);
    }
    // Empties both hook life lists (the lives are not touched; the group
    // life stays); walks in progress end.
    void Clear() override;
    int GetClassCategory() const override { return Category; }
    int GetClassId() const override { return ClassId; }
    // Kinds other than 4-6 register the bundle with the saving manager
    // first; every kind then reaches the group life, every awake and every
    // sleeping life, in that order. 1.
    int DeclareSave(int a_iKind) override;
    // The record through the file's writer. 1; 0 when the file takes fewer
    // bytes.
    int Save(IKFile* a_pFile, int a_iKind) override;
    // 1; 0 when the record is cut short or holds a reference of another
    // kind.
    int Load(IKFile* a_pFile, int a_iKind) override;
    // 0 when the bundle list or a life list loops, or when two lists join:
    // its awake and sleeping lists, or one of them and a list of a bundle
    // after it in the bundle list (a life belongs to one list only).
    int Prepare(int a_iKind) override;
    std::uint8_t GetStorageMode() const override { return KStorageSectorsFollow; }
    // The group life, then every awake life in list order, whatever their
    // flags; sleeping lives are not told.
    void Start() override;
    void Restart() override;
    void Stop() override;
    void Pause() override;
    void Resume() override;
    // The group life (unless its bit 0 or 1 is set), then each awake life
    // whose bit 1 is clear, in list order.
    void Update(IKTime* a_pTime) override;
    void SetPriority(std::uint8_t a_uPriority) { m_u8Priority = a_uPriority; }

    // Whether either list holds the life (the awake list first).
    bool HoldsLife(const IKLife* a_pLife) const;

    CKBundle* m_pNextBundle = nullptr;
    std::uint8_t m_u8Priority = 127;
    IKLife* m_pGroupLife = nullptr;
    IKLife* m_pFirstLife = nullptr;
    IKLife* m_pFirstSleepingLife = nullptr;

private:
    // Calls a_fnCall(IKLife*) on the group life when given, then on the awake
    // lives, then (a_bSleeping) on the sleeping lives, each list walked as it
    // stands when the walk reaches it.
    template<class TCall>
    void ForLives(IKLife* a_pGroupLife, bool a_bSleeping, TCall a_fnCall);

    // Ends with the bundle and when its lists are emptied.
    oCLifeAnchor m_oLists;
};
