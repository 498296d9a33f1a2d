#pragma once

#include "Kernel/Threads/oCSemaphore.h"
#include "Kernel/Threads/oIThread.h"
#include "Legacy/Core/CKCoreFactory.h"
#include "Legacy/Core/IKLoadingInterfaces.h"

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

class IKFile;

// The legacy engine's reader (12, 7; class word 460): level, sector, game
// and localisation files and saved object lists, the reading side of object
// references, sector unloading and the sector loader thread.
//
// Level file: a class table (capacity, level-wide count and storage mode of
// each class of each category), then 15 category blocks (order 0, 9, 1-8,
// 10-14) of class blocks of object records, each record led by the absolute
// offset of its end. Objects of storage modes 1 and 2 live in one array per
// class, made at level load with the class's capacity; sector files fill the
// slots after the level-wide objects. Storage-mode-0 objects exist elsewhere
// and are found through the registry (CKYellowPages::FindObject).
//
// Every file is outside data: each count, index, storage mode and offset is
// checked against the factory, the class capacities and the bytes of the
// file before it is used, and loops are bounded by the counts checked. A
// level or sector file that fails a check fails the whole read (0x20002 for
// a level), and what the read made is released.
//
// Threads: one sector file at a time is read on the loader thread (a named
// thread at below-normal priority) while the main thread runs frames. The
// sector states, the abort flag and the progress are atomics; the job's
// completion runs on the loader thread and reports through the level's
// callback, which must only record results. Everything else is main thread.
//
// While the manager tells its objects (Prepare after a read, Clear at an
// unload) it walks its class tables, so an object that calls back into it
// then to change them (unload a sector or the level, read or start a sector,
// import a level, release the level data) is refused: the call changes
// nothing, answers as documented below and says so on the console.
class CKLoadingManager : public IKLoadingInterfaces
{
public:
    static constexpr int Category = 12;
    static constexpr int ClassId = 7;
    static constexpr std::uint32_t ClassWord = KMakeClassWord(Category, ClassId);

    static constexpr int ErrFileNotOpened = 0x20000;
    static constexpr int ErrBadFile = 0x20002;
    static constexpr int SectorCapacity = 127;
    static constexpr int CategoryCount = 15;
    // The most objects all class arrays of a level may hold together: the
    // capacities of the class table claim memory before any object is read.
    static constexpr std::uint32_t MaxLevelObjects = 1u << 18;
    // The bytes the class arrays and object tables of a level may claim
    // together: a floor for small levels and so much per byte of the level
    // file (a level's sector objects live in its sector files, so its
    // arrays may hold more than its own bytes describe).
    static constexpr std::uint64_t ClaimFloor = 1u << 20;
    static constexpr std::uint64_t ClaimPerFileByte = 64;
    static std::uint64_t ClassTableClaimLimit(std::int64_t a_iFileSize);
    // What the class table of the loaded level claimed, in bytes.
    std::uint64_t GetClaimedBytes() const { return m_uClaimedBytes; }

    // Sector states.
    static constexpr int SectorReading = 0;
    static constexpr int SectorLoaded = 1;
    static constexpr int SectorUnloading = 2;
    static constexpr int SectorNotLoaded = 3;

    // Told (level, sector file number, result) when a sector read ends; on
    // the loader thread for an asynchronous read.
    using oFnSectorLoaded = void (*)(void* a_pLevel, int a_iSectorFile, bool a_bResult);

    // One class of the loaded level.
    struct oSClassRecord
    {
        // Modes 1 and 2: the first element of the class array. Mode 0: the
        // object when the class holds one.
        IKBaseClass* m_pObjects = nullptr;
        // Mode 0 with several objects: their table.
        IKBaseClass** m_ppTable = nullptr;
        std::uint32_t m_uElementSize = 0;
        std::uint16_t m_uCapacity = 0;
        std::uint16_t m_uLevelCount = 0;
        std::uint16_t m_uFirstIndex = 0;  // of the sector objects
        std::uint16_t m_uSectorCount = 0; // objects of the sector being read or loaded
        std::uint16_t m_uSectorRead = 0;  // of those, the ones actually read
        // Modes 1 and 2: the passes of the class the array was made by.
        CKCoreFactory::oSArrayPasses m_oPasses;
        std::uint8_t m_uMode = 0;
        bool m_bHasObjects = false;
        // Has objects and its class is registered with the factory: reference
        // words may name its objects.
        bool m_bResolvable = false;

        // The object at a slot (modes 1, 2) or table entry (mode 0); null
        // past the array.
        IKBaseClass* At(std::uint32_t a_uIndex) const
        {
            if (m_uMode != 0)
                return m_pObjects && a_uIndex < m_uCapacity
                           ? reinterpret_cast<IKBaseClass*>(reinterpret_cast<unsigned char*>(m_pObjects)
                                                            + std::size_t(a_uIndex) * m_uElementSize)
                           : nullptr;
            if (m_ppTable)
                return a_uIndex < m_uLevelCount ? m_ppTable[a_uIndex] : nullptr;
            return m_pObjects;
        }
    };

    // One category of the loaded level's class table.
    struct oSCategory
    {
        oSClassRecord* m_pClasses = nullptr;
        std::uint16_t m_uClassCount = 0;
        std::uint16_t m_uSectorBlocks = 0;
        std::uint16_t m_uLevelBlocks = 0;
        std::uint32_t m_uEndOffset = 0;
    };

    CKLoadingManager();
    ~CKLoadingManager() override;

    bool IsKindOf(std::uint32_t a_uClassWord) const override
    {
        return a_uClassWord == ClassWord || IKLoadingInterfaces::IsKindOf(a_uClassWord);
    }
    void Clear() override {}
    int GetClassCategory() const override { return Category; }
    int GetClassId() const override { return ClassId; }

    // Reading side of references.
    // Final: files read them through the reference table directly
    // (GetRefTable).
    int ReadObjectRef(IKFile* a_pFile, IKBaseClass** a_ppObject) final;
    int ReadObjectRefs(IKFile* a_pFile, IKBaseClass** a_ppObjects, int a_iCount) final;
    // A 16-bit length and the name; a name of 1-31 characters is looked up
    // in the graphics library's textures (no reference kept).
    int ReadNamedRef(IKFile* a_pFile, void** a_ppResource) override;

    // The object a reference word names: null for -1, for a class the
    // factory does not know or the level does not hold, and for an index past
    // the class's array or table (a class of one storage-mode-0 object
    // answers it whatever the index).
    IKBaseClass* ResolveObjectRef(std::uint32_t a_uWord) const { return m_oRefTable.Resolve(a_uWord); }

    // The object a saved object list names: what ResolveObjectRef answers,
    // else the registry's game manager (which no level file holds) for its
    // class word when the level does not hold its class; null otherwise.
    IKBaseClass* ResolveSavedRef(std::uint32_t a_uWord) const;

    // 1.
    virtual int Init() { return 1; }

    // Opens LVLnnn\LVLnn.KWN under the data folder and reads it (releasing
    // a level loaded before). 1; 0x20000 when it cannot be opened; 0x20002
    // when it is damaged (nothing of it is left); 0 when refused (an
    // object's Prepare or Clear asked it: the loaded level stays).
    int ImportKLevel(int a_iLevel);
    // The data-folder name of a level's file, LVLnnn\\LVLnn.KWN; empty for a
    // number outside 0-999.
    static std::string LevelFileName(int a_iLevel);
    // The same read on an open file (tests, fuzzing).
    int ImportLevelFile(IKFile* a_pFile, int a_iLevel);
    // Reads an open level (-1) or sector file; false when damaged or aborted.
    bool ReadLevelFile(IKFile* a_pFile, int a_iSectorFile);
    // GAME.KWN: creates the game manager the file names (it must be an
    // IKGameManager), initialises it, stores it in the registry and the game
    // loop, then reads the records of kind 1. 1, 0x20000 or 0x20002.
    int ReadGameFile();
    int ReadGameFileFrom(IKFile* a_pFile);
    // nnGLOC.KWN (kind 3) or LVLnnn\nnLLOCnn.KWN (kind 2). 1, 0x20000 or
    // 0x20002.
    int ReadLocalisationFile(int a_iLanguage, int a_iKind, int a_iLevel);
    // Records {category; identifier; end offset; data} read with the kind,
    // then Prepare. False when damaged or when an object refuses its data
    // (Load answers 0 or reads past its record's end).
    //
    // Both kinds of list are read in two steps: every record head is read
    // and checked (end offsets, the object it names) before any object
    // reads its data, so a list that fails its check changes nothing.
    bool ReadObjectRecords(IKFile* a_pFile, std::uint32_t a_uCount, int a_iKind);
    // A saved object list: {reference word; end offset; data} records read
    // with the kind, then Prepare. References resolve as ResolveSavedRef
    // does; records naming no object are skipped. A record may name only an
    // object that takes part in a save of the kind (what the registry's
    // saving manager lists for it, CKSavingManager::ListParticipants): any
    // other object refuses the whole list, as damage does. False then.
    bool LoadObjectList(IKFile* a_pFile, int a_iKind);

    // Clears a sector's objects (waiting while it is still being read,
    // unless a read is being aborted), or with -1 the whole level: the
    // current sector, every level-wide object, the class arrays and the
    // graphics library's level data. True; false when refused (an object's
    // Prepare or Clear asked it).
    bool UnloadSector(int a_iSectorFile);
    // UnloadSector(-1), then the game layer's level-release notification
    // (nothing when refused).
    void ReleaseLevelData();

    // Starts reading a sector file (number 0-126): refused when the sector
    // is not unloaded, a sector is current or no level is loaded.
    // Synchronous: read and completion on the calling thread. Otherwise on
    // the loader thread; a loader thread that cannot start completes at once
    // with false (the sector stays unloaded). The callback always hears the
    // result once.
    bool StartSectorLoad(int a_iSectorFile, bool a_bSynchronous, void* a_pLevel, oFnSectorLoaded a_pfnLoaded);
    // Reads an open sector file as a synchronous load would (tests,
    // fuzzing): true when it loaded.
    bool LoadSectorFile(IKFile* a_pFile, int a_iSectorFile);
    // Stops the read in flight between two objects and waits until its
    // completion has run (the objects read are cleared). Nothing when no read
    // is in flight.
    void AbortSectorLoad();
    bool IsReadInFlight() const;
    // True while an abort waits for the read in flight (object Load
    // operations on the loader thread may poll it).
    bool IsAbortRequested() const { return IsAborting(); }
    // Test switch: loader threads cannot start.
    static inline bool s_bRefuseLoaderThread = false;
    // Waits for the loader thread of an asynchronous read to end.
    void JoinLoader();

    // Percent of the file being read (0 when none).
    int GetProgress() const;
    // 3 (not loaded) for numbers out of range; -1 reads as 1.
    int GetSectorState(int a_iSectorFile) const;
    // Ignored for -1 and numbers out of range.
    void SetSectorState(int a_iSectorFile, int a_iState);
    int GetCurrentSectorFile() const { return m_iCurrentSector.load(); }

    bool IsLevelLoaded() const { return m_pClasses && m_pCategories; }
    int GetLevelNumber() const { return m_iLevel; }
    std::uint32_t GetLevelStamp() const { return m_uLevelStamp; }
    int GetSectorCount() const { return m_uSectorCount; }
    // The class of the loaded level, or null.
    const oSClassRecord* FindClass(std::uint32_t a_uCategory, std::uint32_t a_uClassId) const
    {
        if (!m_pCategories || a_uCategory >= CategoryCount)
            return nullptr;
        const oSCategory& rCategory = m_pCategories[a_uCategory];
        return a_uClassId < rCategory.m_uClassCount ? &rCategory.m_pClasses[a_uClassId] : nullptr;
    }
    int GetReadKind() const { return m_iReadKind; }

private:
    struct oSSectorJob
    {
        int m_iSector = -1;
        bool m_bOk = false;
        void* m_pLevel = nullptr;
        oFnSectorLoaded m_pfnLoaded = nullptr;
    };
    class CKSectorLoaderThread : public oIThread
    {
    public:
        explicit CKSectorLoaderThread(CKLoadingManager& a_rOwner) : m_rOwner(a_rOwner) {}
        void Run() override;
        bool CanStart() const override { return !s_bRefuseLoaderThread; }

    private:
        CKLoadingManager& m_rOwner;
    };

    // One record of an object list: the object it names and where its data
    // lies (absolute offsets).
    struct oSListRecord
    {
        IKSerializable* m_pObject = nullptr;
        std::uint32_t m_uStart = 0;
        std::uint32_t m_uEnd = 0;
    };
    // How the records of a list name their object: {category; identifier}
    // found in the registry, a reference word (ResolveSavedRef), or a class
    // pair read for its shape alone (no object looked up).
    enum class oEListNames
    {
        ByClass,
        ByRef,
        None
    };
    // The first step of a list read: the heads of a_uCount records, each
    // record's end checked and the object it names found (and refused when
    // a_pParticipants does not hold it). Records naming no object are left
    // out. The position ends after the last record; no object is touched.
    bool ReadListRecords(IKFile* a_pFile, std::uint32_t a_uCount, oEListNames a_eNames,
                         const std::vector<IKBaseClass*>* a_pParticipants, std::vector<oSListRecord>& a_rvRecords) const;
    // The second step: each object reads its record, then all Prepare.
    bool ApplyListRecords(IKFile* a_pFile, const std::vector<oSListRecord>& a_rvRecords, int a_iKind);
    // Both steps; the position ends after the list.
    bool LoadRecords(IKFile* a_pFile, std::uint32_t a_uCount, oEListNames a_eNames, int a_iKind,
                     const std::vector<IKBaseClass*>* a_pParticipants);

    // The class table of a level file, in steps: its entries are read,
    // then checked together (the factory knows each class with objects,
    // array classes are stored as listed, and what all classes claim stays
    // within ClassTableClaimLimit of the file), and only then are the
    // arrays and tables made and the reference table built.
    bool ReadClassTable(IKFile* a_pFile, std::int64_t a_iSize);
    bool ReadClassEntries(IKFile* a_pFile, std::int64_t a_iSize);
    bool CheckClassEntries(std::int64_t a_iSize);
    bool MakeClassStorage();
    bool ReadClassTableEnd(IKFile* a_pFile);
    bool ReadSectorCounts(IKFile* a_pFile, std::int64_t a_iSize);
    bool ReadCategoryBlocks(IKFile* a_pFile, std::int64_t a_iSize, bool a_bLevel);
    bool ReadClassBlock(IKFile* a_pFile, std::int64_t a_iSize, oSClassRecord& a_rClass, bool a_bLevel);
    // False when an object finds its links damaged (answers 0).
    bool PrepareObjects(bool a_bLevel);
    void ClearSectorObjects();
    void ReleaseClasses();
    void UnloadSectorNow(int a_iSectorFile);
    void RunJobWork();
    void RunJobCompletion();
    bool IsAborting() const { return m_bAbort.load(std::memory_order_acquire); }

    // The reference table (KRefTable.h), made with the class table; the
    // files this manager reads hold it (IKLoadingInterfaces::GetRefTable).
    bool MakeRefTables();

    oSCategory* m_pCategories = nullptr;
    oSClassRecord* m_pClasses = nullptr;
    KSRefTable m_oRefTable;
    KSRefClass* m_pRefClasses = nullptr;
    std::uint32_t m_uClassCount = 0;
    std::uint64_t m_uClaimedBytes = 0;
    std::uint32_t m_uLevelStamp = 0;
    std::uint8_t m_uSectorCount = 0;
    int m_iLevel = 0;
    std::atomic<int> m_iCurrentSector{-1};
    std::atomic<int> m_aSectorStates[SectorCapacity];
    int m_iReadKind = 0;

    // Shared with the loader thread.
    std::atomic<bool> m_bAbort{false};
    std::atomic<std::int64_t> m_iProgressPosition{0};
    std::atomic<std::int64_t> m_iProgressSize{0};
    mutable std::mutex m_oJobMutex; // guards m_bJobActive and the abort handshake
    bool m_bJobActive = false;
    bool m_bAbortWaiting = false;
    oCSemaphore m_oAbortSemaphore{0x0FFFFFFF};
    oSSectorJob m_oJob;
    CKSectorLoaderThread m_oLoader{*this};
};
