#pragma once

#include "Kernel/Memory/oCLifeGuard.h"
#include "Legacy/Core/IKBaseClass.h"
#include "Legacy/Core/IKLevelSectors.h"

#include <atomic>
#include <cstdint>

class CKSector;

// A legacy level (12, 5; class word 332): its sectors (index 0 the
// level-wide one), the objects told when a sector becomes active (0x1202)
// or inactive (0x1203), the start sector of each entry point. It keeps one
// sector streamed at a time: each frame the tracked position's SAS boxes
// choose the sector, and a switch unloads the current one and reads the new
// one on the loader thread.
//
// The sector-loaded callback runs on the loader thread: it only writes the
// atomic fields below (current, requested, loading and unloading sectors,
// activation pending, the loaded event to raise); Update consumes them on
// the main thread, where every scene change and message happens.
//
// An object told of a sector, or a hook updated by Update, may switch
// sectors (a nested notice), clear the level (its tables go: the notice and
// the update end there) or destroy it (they end and touch nothing of it).
class CKLevel : public IKUpdatable, public IKLevelSectors
{
public:
    static constexpr int Category = 12;
    static constexpr int ClassId = 5;
    static constexpr std::uint32_t ClassWord = KMakeClassWord(Category, ClassId);
    static constexpr int MessageFamily = 18;
    static constexpr int MessageActivated = 0x1202;
    static constexpr int MessageDeactivated = 0x1203;
    static constexpr int EntryCount = 20;
    static constexpr int TextSize = 256;
    static constexpr int NoSector = -2;

    ~CKLevel() override;

    bool IsKindOf(std::uint32_t a_uClassWord) const override
    {
        return a_uClassWord == ClassWord || IKUpdatable::IsKindOf(a_uClassWord);
    }
    // Clears the registry's first-sector scene root and frees both arrays.
    void Clear() override;
    int GetClassCategory() const override { return Category; }
    int GetClassId() const override { return ClassId; }
    std::uint8_t GetStorageMode() const override { return KStorageFoundByQuery; }
    // Family 18: low-byte bits 5-7 = 0 switch to the sector in bits 0-4, = 1
    // switch and wait; 0 when handled, 1 otherwise.
    int OnMessage(int a_iMessage, void* a_pParameter) override;
    int DeclareSave(int) override { return 1; }
    int Save(IKFile*, int) override { return 1; }
    // Kind 0: the level word, N sector references, M notified-object
    // references, the 20 start sectors, the 20 entry names, the first
    // sector file number and the trailing word. Counts are checked against
    // the bytes left.
    int Load(IKFile* a_pFile, int a_iKind) override;
    // The level-wide sector becomes active. 1.
    int Prepare(int a_iKind) override;
    void Start() override;
    void Restart() override;
    void Stop() override;
    void Pause() override {}
    void Resume() override {}
    void Update(IKTime* a_pTime) override;

    void SwitchToSector(int a_iIndex, bool a_bSynchronous);
    void LoadSector(int a_iIndex, bool a_bSynchronous);
    // False when a told object cleared or destroyed the level: the caller
    // then touches nothing of it.
    [[nodiscard]] bool UnloadCurrentSector();
    // Switches and queues the sector-switch call, which keeps the legacy
    // frame waiting (idle frames) until the sector is current or its read
    // has failed (the level then stays on sector 0).
    void RequestSector(int a_iIndex);
    // -2: the game's current entry point (0 here).
    void LoadStartSector(int a_iEntry);
    // -2: the start sector of the game's entry point; another sector past
    // the level-wide one is loaded (synchronously).
    void EnterSector(int a_iSector) override;
    // Tells the notified objects, from the last to the first. False when one
    // cleared the level (the table went) or destroyed it: the caller then
    // touches nothing of it.
    [[nodiscard]] bool Broadcast(int a_iMessage, int a_iParameter);

    // The sector file number of a sector index, or -1 when the index or the
    // number is out of range.
    int GetSectorFile(int a_iIndex) const;
    CKSector* GetSector(int a_iIndex) const;
    int GetSectorCount() const override { return m_iSectorCount; }
    int GetCurrentSector() const override { return m_iCurrentSector.load(); }
    // Number, loaded flag (the active bit), bounds, flags and the heads of
    // the mesh-kluster and beacon-kluster lists.
    bool GetSectorView(int a_iIndex, KLevelSectorView& a_rView) const override;
    int GetLoadingSector() const override { return m_iLoadingSector.load(); }
    int GetUnloadingSector() const { return m_iUnloadingSector.load(); }
    int GetReleasingSector() const override { return m_iUnloadingSector.load(); }
    int GetRequestedSector() const { return m_iRequestedSector.load(); }
    int GetStartSector(int a_iEntry) const;
    const char* GetEntryName(int a_iEntry) const;
    std::uint8_t GetUpdateFlags() const override { return m_uUpdateFlags; }
    void SetUpdateFlags(std::uint8_t a_uFlags) override { m_uUpdateFlags = a_uFlags; }

    // The loading manager's callback.
    static void SectorLoaded(void* a_pLevel, int a_iSectorFile, bool a_bResult);
    // The sector switch call's test: the sector is current, or its read
    // failed and nothing is loading.
    static bool SwitchDone(void* a_pLevel, int a_iId, int a_iSector);

private:
    // False as Broadcast.
    [[nodiscard]] bool ActivateSector(CKSector* a_pSector, int a_iIndex);

    CKSector** m_ppSectors = nullptr;
    int m_iSectorCapacity = 0;
    int m_iSectorCount = 0;
    IKBaseClass** m_ppNotified = nullptr;
    int m_iNotifiedCount = 0;
    std::uint32_t m_uLevelWord = 0;
    std::uint32_t m_uStoredSectorCount = 0;
    std::atomic<int> m_iCurrentSector{0};
    std::int32_t m_aStartSectors[EntryCount] = {};
    char m_aEntryNames[EntryCount][TextSize] = {};
    std::atomic<int> m_iLoadingSector{NoSector};
    std::atomic<int> m_iUnloadingSector{NoSector};
    std::atomic<int> m_iRequestedSector{NoSector};
    std::atomic<int> m_iFailedSector{NoSector};
    std::atomic<int> m_iLoadedEventSector{NoSector};
    std::uint8_t m_uFirstSectorFile = 0;
    std::atomic<bool> m_bActivationPending{false};
    bool m_bLevelActivationPending = false;
    std::uint8_t m_uUpdateFlags = 0;
    std::uint32_t m_uTrailingWord = 0;
    // The notified table's life ends when Clear drops it; the level's with
    // it.
    oCLifeAnchor m_oNotified;
    oCLifeAnchor m_oLife;
};
