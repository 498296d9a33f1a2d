/*
 * Loads the level, sector, game and text files into the legacy objects and takes a level down
 * again. A level read builds the class table, makes or finds the objects, sets up the reference
 * tables, reads the category blocks and then prepares the objects; a sector read needs that level
 * and fills the array slots behind its objects. A sector is read on the caller's thread or the
 * loader's, which meet in the job record, the atomic sector states and the abort flag. Lists of
 * records, as in game files and saves, are walked whole before the first object loads.
 */
#include "Legacy/Core/CKLoadingManager.h"

#include "Kernel/Diagnostics/oConsole.h"
#include "Kernel/Time/oIClock.h"
#include "Legacy/Core/CFileIOManager.h"
#include "Legacy/Core/CKError.h"
#include "Legacy/Core/CKCoreFactory.h"
#include "Legacy/Core/CKSavingManager.h"
#include "Legacy/Core/CKTClassRegistration.h"
#include "Legacy/Core/CKYellowPages.h"
#include "Legacy/Core/IKFile.h"
#include "Legacy/Core/IKGameLoop.h"
#include "Legacy/Core/IKGameManager.h"
#include "Legacy/Core/KLegacyGameLayer.h"
#include "Legacy/Core/KObjectRefs.h"
#include "Legacy/Graphics/Textures/GfxTexture.h"
#include "Legacy/Graphics/Toolkit2D/Gfx2dFont.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <new>
#include <vector>

namespace
{
const CKTClassRegistration<CKLoadingManager> s_oLoadingManagerRegistration(12, 7);

// The order of the category blocks in level and sector files.
constexpr int s_aLoadCategoryOrder[CKLoadingManager::CategoryCount] = {0, 9, 1, 2, 3, 4, 5, 6, 7, 8, 10, 11, 12, 13, 14};

// Texture lookups from the loader thread and the main thread take turns.
std::mutex s_oLoadTextureMutex;

bool LoadReadU8(IKFile* a_pFile, std::uint8_t& a_ru)
{
    return a_pFile->ReadRaw(&a_ru, 1) == 1;
}
// Puts the bytes together low byte first, so the result does not depend on the machine's byte
// order: hex 34 then 12 gives 0x1234. On a short read a_ru keeps its old value.
bool LoadReadU16(IKFile* a_pFile, std::uint16_t& a_ru)
{
    std::uint8_t a[2];
    if (a_pFile->ReadRaw(a, 2) != 2)
        return false;
    a_ru = std::uint16_t(a[0] | (a[1] << 8));
    return true;
}
__attribute__((always_inline)) inline bool LoadReadU32(IKFile* a_pFile, std::uint32_t& a_ru)
{
    std::uint8_t a[4];
    if (a_pFile->ReadRaw(a, 4) != 4)
        return false;
    a_ru = std::uint32_t(a[0]) | (std::uint32_t(a[1]) << 8) | (std::uint32_t(a[2]) << 16) | (std::uint32_t(a[3]) << 24);
    return true;
}

// The file's position, or -1.
__attribute__((always_inline)) inline std::int64_t LoadTell(IKFile* a_pFile)
{
    const int iPosition = a_pFile->TellRaw();
    return iPosition < 0 ? -1 : iPosition;
}

// Leaves the file alone when it already stands at the offset. Otherwise the offset has to fit the
// int that Seek takes, so one past 0x7FFFFFFF fails without a seek.
bool LoadSeekTo(IKFile* a_pFile, std::int64_t a_iOffset)
{
    if (LoadTell(a_pFile) == a_iOffset)
        return true;
    return a_iOffset >= 0 && a_iOffset <= 0x7FFFFFFF && a_pFile->Seek(int(a_iOffset), 0) == 0;
}

// An end offset read at the current position: it must lie after the
// position and not past the limit.
__attribute__((always_inline)) inline bool LoadReadEnd(IKFile* a_pFile, std::int64_t a_iLimit, std::uint32_t& a_ruEnd)
{
    if (!LoadReadU32(a_pFile, a_ruEnd))
        return false;
    const std::int64_t iPosition = LoadTell(a_pFile);
    // The position is taken after the word itself. At position 100 with a limit of 200, ends from
    // 100 to 200 pass while 99 and 201 fail; an end equal to the position is an empty record.
    return iPosition >= 0 && std::int64_t(a_ruEnd) >= iPosition && std::int64_t(a_ruEnd) <= a_iLimit;
}

// LoadReadEnd of an object record whose start the caller knows (a_riPosition,
// the file's position), which moves to the position after the word. A memory
// file's word is read from its record: the next record's start then waits on
// that word alone, not on the position the last object's Load left.
__attribute__((always_inline)) inline bool LoadReadRecordEnd(IKFile* a_pFile, std::int64_t& a_riPosition,
                                                             std::int64_t a_iLimit, std::uint32_t& a_ruEnd)
{
    const CFileInMem* pMem = a_pFile->GetMemRecord();
    // The word's four bytes must lie in the used part of the memory record. If they do not, or the
    // file is not in memory, the path below reads from the file's own position instead of
    // a_riPosition.
    if (pMem && a_riPosition >= 0 && a_riPosition + 4 <= pMem->m_iUsed) [[likely]]
    {
        const std::uint8_t* a = pMem->m_pData + a_riPosition;
        a_ruEnd = std::uint32_t(a[0]) | (std::uint32_t(a[1]) << 8) | (std::uint32_t(a[2]) << 16) | (std::uint32_t(a[3]) << 24);
        a_riPosition += 4;
        // This path goes past ReadRaw, so the file has to be told its new position; the object's
        // Load reads from there.
        a_pFile->SetMemPosition(int(a_riPosition));
        return std::int64_t(a_ruEnd) >= a_riPosition && std::int64_t(a_ruEnd) <= a_iLimit;
    }
    if (!LoadReadEnd(a_pFile, a_iLimit, a_ruEnd))
        return false;
    a_riPosition = LoadTell(a_pFile);
    return true;
}

// The line that says an object read less of its record than the record holds.
__attribute__((noinline, cold)) void LoadWarnUnreadBytes(IKSerializable* a_pObject, std::uint32_t a_uIndex,
                                                         std::int64_t a_iRead, std::int64_t a_iSize)
{
    char acLine[160];
    std::snprintf(acLine, sizeof acLine,
                  "Warning: object %u of class (%d, %d) read %lld of its record's %lld bytes; the rest is skipped\n",
                  a_uIndex, a_pObject->GetClassCategory(), a_pObject->GetClassId(), static_cast<long long>(a_iRead),
                  static_cast<long long>(a_iSize));
    oConsolePrint(acLine);
}

// The walks of a loader's class tables running on this thread, innermost
// first: an object's Prepare or Clear may call back into its loader, which
// must then leave the tables as they are until the walk is over.
struct KSTableWalk
{
    // Puts this walk at the head of the thread's list; the destructor puts the outer one back.
    // Walks therefore have to end in the reverse order of their start, which holds as long as they
    // are local variables.
    explicit KSTableWalk(const CKLoadingManager* a_pLoader) : m_pLoader(a_pLoader), m_pOuter(t_pTableWalks)
    {
        t_pTableWalks = this;
    }
    ~KSTableWalk() { t_pTableWalks = m_pOuter; }
    KSTableWalk(const KSTableWalk&) = delete;
    KSTableWalk& operator=(const KSTableWalk&) = delete;

    // The whole chain is searched, because a walk of another loader may lie on top of this
    // loader's. Walks on other threads are not seen, the list being thread-local.
    static bool IsWalking(const CKLoadingManager* a_pLoader)
    {
        for (const KSTableWalk* pWalk = t_pTableWalks; pWalk; pWalk = pWalk->m_pOuter)
            if (pWalk->m_pLoader == a_pLoader)
                return true;
        return false;
    }

    const CKLoadingManager* m_pLoader;
    const KSTableWalk* m_pOuter;
    static thread_local const KSTableWalk* t_pTableWalks;
};
thread_local const KSTableWalk* KSTableWalk::t_pTableWalks = nullptr;

// True (and said on the console) when a change of the class tables is asked
// from within a walk of them.
__attribute__((noinline)) bool LoadRefuseWithinWalk(const CKLoadingManager* a_pLoader, const char* a_pWhat)
{
    // Example: an object's Prepare asks for UnloadSector(-1) while PrepareObjects loops over the
    // classes. Carrying on would free the class records that the loop still reads, so the caller
    // gets true and gives up.
    if (!KSTableWalk::IsWalking(a_pLoader))
        return false;
    char acLine[160];
    std::snprintf(acLine, sizeof acLine,
                  "Warning: %s is refused while the loader tells its objects (Prepare or Clear); nothing changes\n",
                  a_pWhat);
    oConsolePrint(acLine);
    return true;
}

IKSerializable* LoadSerializable(IKBaseClass* a_pObject)
{
    // Class by class: one cast per class run, not per object.
    return KCastRef<IKSerializable>(a_pObject);
}

// A class array's objects as serializable objects: all of one class, they
// hold that part at one offset, found once.
struct oSArrayCast
{
    unsigned char* m_pFirst = nullptr; // null: not a class array
    std::uint32_t m_uElementSize = 0;
    std::uint32_t m_uCapacity = 0;
    bool m_bSerializable = false;
    std::ptrdiff_t m_iOffset = 0;
};
// Casts the first element once and keeps the byte distance from its IKBaseClass part to its
// IKSerializable part. A class found by query, or one without objects, leaves m_pFirst null, which
// sends ClassObject to the cast per object.
oSArrayCast ArrayCast(const CKLoadingManager::oSClassRecord& a_rClass)
{
    oSArrayCast oCast;
    if (a_rClass.m_uMode == 0 || !a_rClass.m_bHasObjects || !a_rClass.m_pObjects)
        return oCast;
    oCast.m_pFirst = reinterpret_cast<unsigned char*>(a_rClass.m_pObjects);
    oCast.m_uElementSize = a_rClass.m_uElementSize;
    oCast.m_uCapacity = a_rClass.m_uCapacity;
    IKSerializable* pFirst = LoadSerializable(a_rClass.m_pObjects);
    oCast.m_bSerializable = pFirst != nullptr;
    if (pFirst)
        oCast.m_iOffset = reinterpret_cast<char*>(pFirst) - reinterpret_cast<char*>(a_rClass.m_pObjects);
    return oCast;
}
// The object of a class at a slot or table entry as a serializable object,
// or null (none there, or a class without objects).
inline IKSerializable* ClassObject(const CKLoadingManager::oSClassRecord& a_rClass, const oSArrayCast& a_rCast,
                                   std::uint32_t a_uIndex)
{
    // The address is first + index * element size + offset: slot 3 of 64-byte elements with the
    // part at offset 8 lies 200 bytes in. An index at or past the capacity gives null, not an
    // address behind the array.
    if (a_rCast.m_pFirst)
        return a_rCast.m_bSerializable && a_uIndex < a_rCast.m_uCapacity
                   ? reinterpret_cast<IKSerializable*>(a_rCast.m_pFirst + std::size_t(a_uIndex) * a_rCast.m_uElementSize
                                                       + a_rCast.m_iOffset)
                   : nullptr;
    return a_rClass.m_bHasObjects ? LoadSerializable(a_rClass.At(a_uIndex)) : nullptr;
}

// A format may use fewer than the four numbers, since printf-style formatting ignores surplus
// arguments. The buffer holds names of up to 63 characters; snprintf cuts a longer one.
std::string LoadFileName(const char* a_pFormat, int a_iA, int a_iB, int a_iC = 0, int a_iD = 0)
{
    char aName[64];
    std::snprintf(aName, sizeof(aName), a_pFormat, a_iA, a_iB, a_iC, a_iD);
    return aName;
}
// The level's textures go with it: every texture dictionary still alive
// (each releases its textures) but the one the 2D toolkit's fonts own, and
// no dictionary stays current.
void ReleaseLevelTextures()
{
    GfxTexDictionaryForAll(
        [](GfxTexDictionary* a_pDictionary, void*) {
            return Gfx2dFontsIsOwnTexDictionary(a_pDictionary) ? 1 : GfxTexDictionaryDestroy(a_pDictionary);
        },
        nullptr);
    GfxTexDictionarySetCurrent(nullptr);
}
} // namespace

CKLoadingManager::CKLoadingManager()
{
    // MakeRefTables fills the categories of this table and ReleaseClasses empties them, both in
    // place, so the pointer set here need not change from level to level.
    m_pRefTable = &m_oRefTable;
    for (std::atomic<int>& rState : m_aSectorStates)
        rState.store(SectorNotLoaded);
}

// The read is aborted and the thread joined first, because the loader thread works on the tables
// that UnloadSector frees. The registry's pointers are cleared only where they name this loader,
// so another one registered in the meantime stays.
CKLoadingManager::~CKLoadingManager()
{
    AbortSectorLoad();
    JoinLoader();
    UnloadSector(-1);
    if (CKYellowPages* pPages = oGetLegacyYellowPages())
    {
        if (pPages->GetCurrentLoadingManager() == this)
            pPages->SetCurrentLoadingManager(nullptr);
        if (pPages->GetLoadingManager() == this)
            pPages->SetLoadingManager(nullptr);
    }
}

// Reads one reference word and resolves it to an object. The result counts bytes and says nothing
// about the object: 4 with a null object means the word was read but names nothing, 0 means there
// was no whole word to read.
int CKLoadingManager::ReadObjectRef(IKFile* a_pFile, IKBaseClass** a_ppObject)
{
    std::uint32_t uWord = KNoObjectRef;
    const bool bRead = a_pFile && LoadReadU32(a_pFile, uWord);
    if (a_ppObject)
        *a_ppObject = bRead ? ResolveObjectRef(uWord) : nullptr;
    return bRead ? 4 : 0;
}

// Stops at the first word that cannot be read. With three references asked for and two in the file
// the result is 8, the third object is null, and any entries after it keep what the caller had in
// them.
int CKLoadingManager::ReadObjectRefs(IKFile* a_pFile, IKBaseClass** a_ppObjects, int a_iCount)
{
    int iTotal = 0;
    for (int i = 0; i < a_iCount; ++i)
    {
        const int iRead = ReadObjectRef(a_pFile, a_ppObjects ? &a_ppObjects[i] : nullptr);
        if (iRead != 4)
            break;
        iTotal += iRead;
    }
    return iTotal;
}

// Reads a 16-bit length and a texture name, then looks the texture up. The result is the number of
// bytes accounted for: 2 when there is no name (length 0 or 0xFFFF) or the name runs past the
// bytes left, else 2 plus the length. A missing texture gives null with the same count.
int CKLoadingManager::ReadNamedRef(IKFile* a_pFile, void** a_ppResource)
{
    if (a_ppResource)
        *a_ppResource = nullptr;
    std::uint16_t uLength = 0;
    if (!a_pFile || !LoadReadU16(a_pFile, uLength))
        return 0;
    if (uLength == 0xFFFF || uLength == 0)
        return 2;
    const std::int64_t iLeft = a_pFile->BytesLeft();
    if (iLeft < uLength)
        return 2;
    // The name buffer has room for 31 characters and the closing zero. A longer name gets no
    // texture, but its bytes are still passed over so that the next field is read from the right
    // place.
    if (uLength > 31)
        return a_pFile->Seek(uLength, 1) == 0 ? 2 + uLength : 2;
    char aName[32] = {};
    if (a_pFile->Read(aName, uLength) != uLength)
        return 2;
    std::lock_guard<std::mutex> oLock(s_oLoadTextureMutex);
    GfxTexture* pTexture = GfxTextureRead(aName, nullptr);
    // The count is lowered after the lookup, so the pointer handed out holds no reference of its
    // own. A count of 2 becomes 1 and the texture is returned; a count of 1 becomes 0, which means
    // no one else holds it, so it is destroyed and null is returned in place of a dangling
    // pointer.
    if (pTexture && --pTexture->m_iRefCount <= 0)
    {
        GfxTextureDestroy(pTexture);
        pTexture = nullptr;
    }
    if (a_ppResource)
        *a_ppResource = pTexture;
    return 2 + uLength;
}

// Percent of the current file: position 300 of 1200 gives 25. A size of 0 marks that nothing is
// being measured and also keeps the division below from dividing by zero.
int CKLoadingManager::GetProgress() const
{
    const std::int64_t iSize = m_iProgressSize.load();
    if (iSize <= 0)
        return 0;
    return int(m_iProgressPosition.load() * 100 / iSize);
}

// The level file, -1, is answered as loaded without a look at the table. The acquire load pairs
// with the release store in SetSectorState: a thread that sees SectorLoaded also sees the object
// data written before it.
int CKLoadingManager::GetSectorState(int a_iSectorFile) const
{
    if (a_iSectorFile == -1)
        return SectorLoaded;
    if (a_iSectorFile < 0 || a_iSectorFile >= SectorCapacity)
        return SectorNotLoaded;
    return m_aSectorStates[a_iSectorFile].load(std::memory_order_acquire);
}

void CKLoadingManager::SetSectorState(int a_iSectorFile, int a_iState)
{
    if (a_iSectorFile >= 0 && a_iSectorFile < SectorCapacity)
        m_aSectorStates[a_iSectorFile].store(a_iState, std::memory_order_release);
}

// ---------------------------------------------------------------- levels

std::string CKLoadingManager::LevelFileName(int a_iLevel)
{
    if (a_iLevel < 0 || a_iLevel > 999)
        return {};
    // Level 7 gives LVL007\LVL07.KWN and level 123 gives LVL123\LVL123.KWN: the two-digit format
    // pads short numbers but does not cut long ones.
    return LoadFileName("LVL%03d\\LVL%02d.KWN", a_iLevel, a_iLevel);
}

int CKLoadingManager::ImportKLevel(int a_iLevel)
{
    if (a_iLevel < 0 || a_iLevel > 999)
        return ErrFileNotOpened;
    if (LoadRefuseWithinWalk(this, "a level import"))
        return 0;
    const KLegacyGameLayer& rLayer = KGetLegacyGameLayer();
    if (rLayer.m_pfnLevelImport)
        rLayer.m_pfnLevelImport(a_iLevel);
    if (CKYellowPages* pPages = oGetLegacyYellowPages())
        pPages->SetCurrentLoadingManager(this);
    CFileIOManager* pFiles = oGetLegacyFileIOManager();
    const std::string sName = LevelFileName(a_iLevel);
    IKFile* pFile = pFiles ? pFiles->Open(sName.c_str(), 0, CFileIOManager::KindDisk, 1, false, 0) : nullptr;
    // The after-call comes whatever the outcome, so that the two calls stay
    // paired; the hook asks whether the level is loaded.
    const int iResult = pFile ? ImportLevelFile(pFile, a_iLevel) : ErrFileNotOpened;
    if (pFile)
        pFiles->CloseFile(pFile);
    if (rLayer.m_pfnLevelImport)
        rLayer.m_pfnLevelImport(a_iLevel);
    return iResult;
}

int CKLoadingManager::ImportLevelFile(IKFile* a_pFile, int a_iLevel)
{
    if (LoadRefuseWithinWalk(this, "a level import"))
        return 0;
    // A loader holds one level at a time. The old tables have to go first, as ReadClassEntries
    // overwrites the pointers to them.
    if (IsLevelLoaded())
        UnloadSector(-1);
    m_iLevel = a_iLevel;
    m_iCurrentSector.store(-1);
    m_iReadKind = 0;
    if (a_pFile && a_pFile->GetReader() != this)
        a_pFile->SetReader(this);
    if (!a_pFile || !ReadLevelFile(a_pFile, -1))
    {
        // A failed read can leave tables half built and some objects already loaded; the full
        // unload takes down both. It is not refused here, because the walk inside PrepareObjects
        // ended with that call.
        UnloadSector(-1);
        return ErrBadFile;
    }
    return 1;
}

// The common path of level (-1) and sector reads: class table or sector counts, then the category
// blocks, then Prepare. Preparing waits until all blocks are in, so an object's Prepare can use
// objects that come later in the file. The abort flag is looked at between the stages and once
// more at the end, so a late request still makes the read fail.
bool CKLoadingManager::ReadLevelFile(IKFile* a_pFile, int a_iSectorFile)
{
    if (!a_pFile || LoadRefuseWithinWalk(this, "a level or sector read"))
        return false;
    // From here on StartSectorLoad and LoadSectorFile refuse another sector, until UnloadSectorNow
    // or ReleaseClasses puts -1 back.
    if (a_iSectorFile != -1)
        m_iCurrentSector.store(a_iSectorFile);
    if (IsAborting())
        return false;
    const bool bLevel = a_iSectorFile == -1;
    const int iSize = a_pFile->GetSize();
    if (iSize < 0 || a_pFile->Seek(0, 0) != 0)
        return false;
    m_iProgressSize.store(iSize);
    m_iProgressPosition.store(0);
    if (bLevel ? !ReadClassTable(a_pFile, iSize) : !ReadSectorCounts(a_pFile, iSize))
        return false;
    if (!ReadCategoryBlocks(a_pFile, iSize, bLevel) || IsAborting())
        return false;
    const bool bPrepared = PrepareObjects(bLevel);
    m_iProgressSize.store(0);
    return bPrepared && !IsAborting();
}

// The order matters: the entries are copied from the file, checked before the big allocations,
// then given storage, whose addresses the reference tables take. The first step that fails ends
// the chain; what was made by then stays in the members until ReleaseClasses frees it.
bool CKLoadingManager::ReadClassTable(IKFile* a_pFile, std::int64_t a_iSize)
{
    return ReadClassEntries(a_pFile, a_iSize) && CheckClassEntries(a_iSize) && MakeClassStorage() && MakeRefTables()
           && ReadClassTableEnd(a_pFile);
}

bool CKLoadingManager::ReadClassEntries(IKFile* a_pFile, std::int64_t a_iSize)
{
    std::uint32_t uClassCount = 0;
    if (!LoadReadU32(a_pFile, m_uLevelStamp) || !LoadReadU8(a_pFile, m_uSectorCount) || !LoadReadU32(a_pFile, uClassCount))
        return false;
    // Each class entry takes 5 bytes of the file: no more records than that.
    const std::int64_t iLeft = a_iSize - LoadTell(a_pFile);
    // With 52 bytes left a count of 10 passes and 11 fails, before any memory is taken for it.
    if (uClassCount > iLeft / 5)
        return false;
    // The nothrow form returns null on failure. The class count is set only once both arrays
    // stand, so an unload after a failed allocation walks no records and just frees the one that
    // was made.
    m_pCategories = new (std::nothrow) oSCategory[CategoryCount];
    m_pClasses = new (std::nothrow) oSClassRecord[uClassCount ? uClassCount : 1];
    if (!m_pCategories || !m_pClasses)
        return false;
    m_uClassCount = uClassCount;
    std::uint32_t uUsed = 0;
    for (int iCategory = 0; iCategory < CategoryCount; ++iCategory)
    {
        std::uint16_t uK = 0;
        // The categories share one array of records, each taking the next slice. With 10 records
        // and 7 used, a count of 4 fails; since the used number cannot pass the total, the
        // subtraction does not wrap.
        if (!LoadReadU16(a_pFile, uK) || uK > m_uClassCount - uUsed)
            return false;
        oSCategory& rCategory = m_pCategories[iCategory];
        rCategory.m_pClasses = m_pClasses + uUsed;
        rCategory.m_uClassCount = uK;
        uUsed += uK;
        for (std::uint16_t j = 0; j < uK; ++j)
        {
            // The position in the slice is the class identifier: the factory and the registry are
            // asked for (category, j) later on. A class that is not used still needs its entry, or
            // the ones behind it would shift.
            oSClassRecord& rClass = rCategory.m_pClasses[j];
            std::uint8_t uMode = 0;
            if (!LoadReadU16(a_pFile, rClass.m_uCapacity) || !LoadReadU16(a_pFile, rClass.m_uLevelCount)
                || !LoadReadU8(a_pFile, uMode) || uMode > 2)
                return false;
            rClass.m_uMode = uMode;
        }
    }
    return true;
}

// The memory a class table may claim grows with its file: ClaimPerFileByte for each file byte on
// top of ClaimFloor. A small file thus cannot ask for a huge level. An empty file or a negative
// size gets the floor alone.
std::uint64_t CKLoadingManager::ClassTableClaimLimit(std::int64_t a_iFileSize)
{
    return a_iFileSize <= 0 ? ClaimFloor : ClaimFloor + std::uint64_t(a_iFileSize) * ClaimPerFileByte;
}

bool CKLoadingManager::CheckClassEntries(std::int64_t a_iSize)
{
    const CKCoreFactory* pFactory = oGetLegacyFactory();
    if (!pFactory)
        return false;
    // What all classes claim together: the level-wide objects (each takes
    // at least its 4-byte end offset of this file), the slots of the class
    // arrays and the entries of the tables, in bytes.
    std::uint64_t uLevelObjects = 0, uSlots = 0, uClaim = 0;
    const std::uint64_t uClaimLimit = ClassTableClaimLimit(a_iSize);
    for (int iCategory = 0; iCategory < CategoryCount; ++iCategory)
    {
        const oSCategory& rCategory = m_pCategories[iCategory];
        for (std::uint16_t j = 0; j < rCategory.m_uClassCount; ++j)
        {
            oSClassRecord& rClass = rCategory.m_pClasses[j];
            if (rClass.m_uCapacity == 0 && rClass.m_uLevelCount == 0)
                continue;
            // The total runs over all classes, so 1000 level-wide objects need a file of at least
            // 4000 bytes however they are spread.
            uLevelObjects += rClass.m_uLevelCount;
            if (uLevelObjects * 4 > std::uint64_t(a_iSize))
                return false;
            // A class something is made for (an array, or a table of the
            // objects found by query) is one the factory knows, checked
            // before it is made. One object found by query needs nothing
            // made: the registry answers it or not (some, such as the
            // managers, are made by the game rather than the factory).
            const bool bMade = rClass.m_uMode != 0 || rClass.m_uLevelCount > 1;
            if (bMade && !pFactory->Find(std::uint32_t(iCategory), j))
                return false;
            if (rClass.m_uMode == 0)
            {
                if (rClass.m_uLevelCount > 1)
                    uClaim += std::uint64_t(rClass.m_uLevelCount) * sizeof(IKBaseClass*);
            }
            else
            {
                // Arrays are made only of a class stored so itself (a module
                // or manager made by the dozen would take over the registry);
                // one element tells the mode and the element size.
                if (rClass.m_uLevelCount > rClass.m_uCapacity)
                    return false;
                // Summed over all categories as well: many middling arrays are refused just as one
                // huge array is.
                uSlots += rClass.m_uCapacity;
                if (uSlots > MaxLevelObjects)
                    return false;
                std::uint32_t uElementSize = 0;
                // One element is made and destroyed at once, only to ask the class how it wants to
                // be stored and how big it is. If none can be made the mode is -1, which matches
                // no array entry and fails the table.
                IKBaseClass* pProbe = pFactory->CreateArray(std::uint32_t(iCategory), j, 1, &uElementSize);
                IKSerializable* pSerializable = LoadSerializable(pProbe);
                const int iClassMode = pSerializable ? pSerializable->GetStorageMode() : -1;
                if (pProbe)
                    pFactory->DestroyArray(pProbe);
                if (iClassMode != rClass.m_uMode)
                    return false;
                rClass.m_uElementSize = uElementSize;
                uClaim += std::uint64_t(rClass.m_uCapacity) * uElementSize;
            }
            // Tested after each class, so the first one that takes the sum past the limit ends the
            // check. A capacity of 200 with 300-byte elements adds 60000 bytes.
            if (uClaim > uClaimLimit)
                return false;
        }
    }
    m_uClaimedBytes = uClaim;
    return true;
}

// Gives each class in use its objects in one of three ways: an array from the factory, a single
// object from the registry, or a table of pointers that the registry fills. A class whose array
// cannot be made, or whose single object is not found, stays without objects; the load goes on and
// its records are skipped.
bool CKLoadingManager::MakeClassStorage()
{
    const CKCoreFactory* pFactory = oGetLegacyFactory();
    CKYellowPages* pPages = oGetLegacyYellowPages();
    for (int iCategory = 0; iCategory < CategoryCount; ++iCategory)
    {
        oSCategory& rCategory = m_pCategories[iCategory];
        for (std::uint16_t j = 0; j < rCategory.m_uClassCount; ++j)
        {
            oSClassRecord& rClass = rCategory.m_pClasses[j];
            if (rClass.m_uCapacity == 0 && rClass.m_uLevelCount == 0)
                continue;
            if (rClass.m_uMode != 0)
            {
                std::uint32_t uElementSize = 0;
                rClass.m_pObjects = pFactory->CreateArray(std::uint32_t(iCategory), j, rClass.m_uCapacity, &uElementSize);
                if (!rClass.m_pObjects)
                    continue; // a class without objects: its references resolve to none
                rClass.m_uElementSize = uElementSize;
                // Find is used without a test because CheckClassEntries has already refused array
                // classes that the factory does not know.
                rClass.m_oPasses = pFactory->Find(std::uint32_t(iCategory), j)->m_oArrayPasses;
                rClass.m_bHasObjects = true;
            }
            else if (rClass.m_uLevelCount == 1)
                rClass.m_bHasObjects = pPages && pPages->FindObject(iCategory, j, 1, &rClass.m_pObjects);
            else if (rClass.m_uLevelCount > 1)
            {
                // The closing brackets zero the table, so entries the registry leaves unfilled are
                // null and get passed over when objects are read, prepared and cleared.
                rClass.m_ppTable = new (std::nothrow) IKBaseClass*[rClass.m_uLevelCount]();
                if (!rClass.m_ppTable)
                    return false;
                IKBaseClass** ppTable = rClass.m_ppTable;
                if (pPages)
                    pPages->FindObject(iCategory, j, rClass.m_uLevelCount, &ppTable);
                rClass.m_bHasObjects = true;
            }
            // An object found by query whose class the factory does not know is still loaded,
            // prepared and cleared, but MakeRefTables gives it no entry for references.
            rClass.m_bResolvable = rClass.m_bHasObjects && pFactory->Find(std::uint32_t(iCategory), j);
        }
    }
    return true;
}

bool CKLoadingManager::ReadClassTableEnd(IKFile* a_pFile)
{
    // The table closes with two words whose values are not used. They have to be read all the
    // same, because the first category block starts right behind them.
    std::uint32_t uReserved = 0;
    return LoadReadU32(a_pFile, uReserved) && LoadReadU32(a_pFile, uReserved);
}

// Builds, in the order of m_pClasses, one entry per class that turns the index of a reference word
// into an object: by slot address for an array, by table entry for several objects, or by one
// pointer. Classes that cannot be resolved keep an empty entry, so that the positions still match.
bool CKLoadingManager::MakeRefTables()
{
    m_pRefClasses = new (std::nothrow) KSRefClass[m_uClassCount ? m_uClassCount : 1];
    if (!m_pRefClasses)
        return false;
    for (std::uint32_t i = 0; i < m_uClassCount; ++i)
    {
        oSClassRecord& rClass = m_pClasses[i];
        KSRefClass& rRef = m_pRefClasses[i];
        if (!rClass.m_bResolvable)
            continue;
        if (rClass.m_uMode != 0)
        {
            // Its array, which holds objects of its class alone: the words
            // name the capacity's slots.
            if (!rClass.m_pObjects || rClass.m_uElementSize == 0)
                continue;
            rRef.m_pFirst = reinterpret_cast<unsigned char*>(rClass.m_pObjects);
            rRef.m_uElementSize = rClass.m_uElementSize;
            rRef.m_uLimit = rClass.m_uCapacity;
            rRef.m_uMask = ~0u;
            rRef.m_pType = &typeid(*rClass.m_pObjects);
        }
        else if (rClass.m_ppTable)
        {
            rRef.m_ppObjects = rClass.m_ppTable;
            rRef.m_uLimit = rClass.m_uLevelCount;
            rRef.m_uMask = ~0u;
        }
        else
        {
            // A single object answers to any index: the limit lets through all that a word can
            // hold, and masking with 0 makes each of them 0. The entry points at the record's own
            // m_pObjects, so m_pClasses must outlive its use.
            rRef.m_ppObjects = &rClass.m_pObjects;
            rRef.m_uLimit = KRefIndex(~0u) + 1;
            rRef.m_uMask = 0u;
        }
    }
    // Both arrays run in the same order, so a category's offset is the same in each: a slice that
    // begins at record 12 has its reference entries from 12 on.
    for (int iCategory = 0; iCategory < CategoryCount; ++iCategory)
        m_oRefTable.m_aCategories[iCategory] = {m_pRefClasses + (m_pCategories[iCategory].m_pClasses - m_pClasses),
                                                m_pCategories[iCategory].m_uClassCount};
    return true;
}

bool CKLoadingManager::ReadSectorCounts(IKFile* a_pFile, std::int64_t a_iSize)
{
    (void)a_iSize;
    for (int iCategory = 0; iCategory < CategoryCount; ++iCategory)
    {
        oSCategory& rCategory = m_pCategories[iCategory];
        // Both counts start over for each sector file. If the file lists fewer classes than the
        // level has, the rest stay at 0 and ReadCategoryBlocks expects no block for them.
        for (std::uint16_t j = 0; j < rCategory.m_uClassCount; ++j)
            rCategory.m_pClasses[j].m_uSectorCount = rCategory.m_pClasses[j].m_uSectorRead = 0;
        std::uint16_t uK = 0;
        if (!LoadReadU16(a_pFile, uK))
            return false;
        for (std::uint16_t j = 0; j < uK; ++j)
        {
            std::uint16_t uCount = 0;
            if (!LoadReadU16(a_pFile, uCount))
                return false;
            if (j >= rCategory.m_uClassCount)
            {
                // A class the level does not describe has no sector objects.
                if (uCount != 0)
                    return false;
                continue;
            }
            oSClassRecord& rClass = rCategory.m_pClasses[j];
            // Only array classes have slots for sector objects. For a class found by query the
            // number is read, to keep the position right, and dropped.
            if (rClass.m_uMode != 0)
                rClass.m_uSectorCount = uCount;
        }
    }
    return true;
}

// Blocks carry no class number, so the class table decides whose block comes next: with level
// counts 3, 0, 5 and two blocks, classes 0 and 2 get them and class 1 is passed over. Any mismatch
// between table and blocks would hand records to the wrong class.
bool CKLoadingManager::ReadCategoryBlocks(IKFile* a_pFile, std::int64_t a_iSize, bool a_bLevel)
{
    for (int iCategory : s_aLoadCategoryOrder)
    {
        oSCategory& rCategory = m_pCategories[iCategory];
        std::uint16_t uBlocks = 0;
        if (!LoadReadU16(a_pFile, uBlocks) || !LoadReadEnd(a_pFile, a_iSize, rCategory.m_uEndOffset))
            return false;
        (a_bLevel ? rCategory.m_uLevelBlocks : rCategory.m_uSectorBlocks) = uBlocks;
        std::uint16_t uRead = 0;
        for (std::uint16_t j = 0; j < rCategory.m_uClassCount && uRead < uBlocks; ++j)
        {
            oSClassRecord& rClass = rCategory.m_pClasses[j];
            const bool bInFile = a_bLevel ? rClass.m_uLevelCount != 0 : rClass.m_uMode != 0 && rClass.m_uSectorCount != 0;
            if (!bInFile)
                continue;
            if (!ReadClassBlock(a_pFile, a_iSize, rClass, a_bLevel))
                return false;
            ++uRead;
        }
        // More blocks announced than classes with objects: the file does not
        // match its class table.
        if (uRead < uBlocks)
            return false;
    }
    return true;
}

// Reads one class: the block's end, for array classes the first slot, then the records, each led
// by its own end offset. Record ends are checked against the block's end and the block's end
// against the file, so no record can reach into the next block.
bool CKLoadingManager::ReadClassBlock(IKFile* a_pFile, std::int64_t a_iSize, oSClassRecord& a_rClass, bool a_bLevel)
{
    std::uint32_t uBlockEnd = 0;
    if (!LoadReadEnd(a_pFile, a_iSize, uBlockEnd))
        return false;
    std::uint32_t uFirst = 0;
    const std::uint32_t uCount = a_bLevel ? a_rClass.m_uLevelCount : a_rClass.m_uSectorCount;
    if (a_rClass.m_uMode != 0)
    {
        std::uint16_t uFirstIndex = 0;
        if (!LoadReadU16(a_pFile, uFirstIndex))
            return false;
        uFirst = uFirstIndex;
        // Level objects start the array; a sector's follow them, inside the
        // capacity.
        if (a_bLevel ? uFirst != 0 : uFirst < a_rClass.m_uLevelCount)
            return false;
        // With capacity 100 and 60 level objects, a sector block of 30 objects may start at any
        // slot from 60 to 70.
        if (uFirst + uCount > a_rClass.m_uCapacity)
            return false;
        // PrepareObjects and ClearSectorObjects find the sector's slots again through this index
        // and the number read.
        if (!a_bLevel)
            a_rClass.m_uFirstIndex = std::uint16_t(uFirst);
    }
    // The objects of a class array are all of its class: cast once.
    const oSArrayCast oCast = ArrayCast(a_rClass);
    const bool bCountSectorReads = a_rClass.m_uMode != 0 && !a_bLevel;
    // The position at each record's start: the last record's end once the
    // file stands there.
    std::int64_t iPosition = LoadTell(a_pFile);
    for (std::uint32_t i = 0; i < uCount; ++i)
    {
        if (IsAborting())
            return false;
        std::uint32_t uObjectEnd = 0;
        if (!LoadReadRecordEnd(a_pFile, iPosition, uBlockEnd, uObjectEnd))
            return false;
        IKSerializable* pObject = ClassObject(a_rClass, oCast, uFirst + i);
        // An object that finds its record damaged answers 0: the file fails.
        const std::int64_t iStart = iPosition;
        // The file is told the record's end for the length of the Load alone. The bound is taken
        // off before the result is looked at, so it is gone after a failed Load too. A missing
        // object counts as loaded and its whole record is skipped.
        a_pFile->SetRecordEnd(uObjectEnd);
        const bool bLoaded = !pObject || pObject->Load(a_pFile, m_iReadKind) != 0;
        a_pFile->SetRecordEnd(-1);
        if (!bLoaded)
            return false;
        const std::int64_t iEnd = LoadTell(a_pFile);
        if (iEnd != std::int64_t(uObjectEnd)) [[unlikely]]
        {
            // Bytes the object left unread are skipped; a record longer than
            // its object reads is said (a newer or damaged writer), not taken
            // silently.
            if (pObject && iStart >= 0 && iEnd >= iStart && iEnd < std::int64_t(uObjectEnd))
                LoadWarnUnreadBytes(pObject, uFirst + i, iEnd - iStart, uObjectEnd - iStart);
            // This also brings the file back when the object read past its record, so the next
            // record starts at its own offset in either case.
            if (!LoadSeekTo(a_pFile, uObjectEnd))
                return false;
        }
        iPosition = uObjectEnd;
        if (pObject && bCountSectorReads)
            ++a_rClass.m_uSectorRead;
        // Relaxed order is enough, since GetProgress uses the value as a plain number and no other
        // data depends on it.
        m_iProgressPosition.store(uObjectEnd, std::memory_order_relaxed);
    }
    return LoadSeekTo(a_pFile, uBlockEnd);
}

// Tells the objects just read that all data is in, class by class in the file's category order (0,
// 9, 1 and so on). A class with its own array pass gets one call for the whole range; otherwise
// each object's Prepare is called. The first answer of 0 fails the read.
bool CKLoadingManager::PrepareObjects(bool a_bLevel)
{
    const KSTableWalk oWalk(this);
    for (int iCategory : s_aLoadCategoryOrder)
    {
        const oSCategory& rCategory = m_pCategories[iCategory];
        for (std::uint16_t j = 0; j < rCategory.m_uClassCount; ++j)
        {
            const oSClassRecord& rClass = rCategory.m_pClasses[j];
            if (!rClass.m_bHasObjects)
                continue;
            const std::uint32_t uFirst = a_bLevel ? 0 : rClass.m_uFirstIndex;
            // A level read covers the level-wide objects from slot 0; a sector read covers the
            // slots read from the first index on. Classes found by query have no sector objects,
            // hence 0.
            const std::uint32_t uCount = a_bLevel ? rClass.m_uLevelCount : rClass.m_uMode ? rClass.m_uSectorRead : 0;
            if (rClass.m_uMode != 0 && rClass.m_oPasses.m_pfnPrepare && rClass.m_pObjects)
            {
                // Only the slots inside the capacity hold objects.
                const std::uint32_t uInside =
                    uFirst >= rClass.m_uCapacity ? 0 : std::min<std::uint32_t>(uCount, rClass.m_uCapacity - uFirst);
                // The range is cut to the array: first 8 and count 5 in a capacity of 10 leave 2
                // slots for the pass.
                if (rClass.m_oPasses.m_pfnPrepare(rClass.m_pObjects, uFirst, uInside, m_iReadKind) == 0)
                    return false;
                continue;
            }
            const oSArrayCast oCast = ArrayCast(rClass);
            for (std::uint32_t i = 0; i < uCount; ++i)
                if (IKSerializable* pObject = ClassObject(rClass, oCast, uFirst + i))
                    if (pObject->Prepare(m_iReadKind) == 0)
                        return false;
        }
    }
    return true;
}

// ---------------------------------------------------------------- unloading

void CKLoadingManager::ClearSectorObjects()
{
    // The slots are cleared, not destroyed: the arrays belong to the level, and the next sector
    // loads into the same memory. The walk keeps a Clear that calls back from changing the tables
    // under this loop.
    const KSTableWalk oWalk(this);
    for (int iCategory = 0; iCategory < CategoryCount; ++iCategory)
    {
        const oSCategory& rCategory = m_pCategories[iCategory];
        for (std::uint16_t j = 0; j < rCategory.m_uClassCount; ++j)
        {
            oSClassRecord& rClass = rCategory.m_pClasses[j];
            if (rClass.m_uMode == 0 || !rClass.m_bHasObjects)
                continue;
            // Only the objects actually read, whatever the read's end.
            for (std::uint32_t i = 0; i < rClass.m_uSectorRead; ++i)
                if (IKBaseClass* pObject = rClass.At(rClass.m_uFirstIndex + i))
                    pObject->Clear();
            // With the number read back at 0, a second call does not clear the same objects again.
            rClass.m_uSectorRead = 0;
            rClass.m_uSectorCount = 0;
        }
    }
}

// The order of the last two steps counts: once another thread sees SectorNotLoaded, the current
// sector is already -1, so both tests at the start of a new load agree.
void CKLoadingManager::UnloadSectorNow(int a_iSectorFile)
{
    SetSectorState(a_iSectorFile, SectorUnloading);
    ClearSectorObjects();
    m_iCurrentSector.store(-1);
    SetSectorState(a_iSectorFile, SectorNotLoaded);
}

// Takes down one sector, or with -1 the level and all that hangs on it. Without a level there is
// nothing to do and the answer is true; false comes only from a call made within a walk.
bool CKLoadingManager::UnloadSector(int a_iSectorFile)
{
    if (LoadRefuseWithinWalk(this, a_iSectorFile == -1 ? "a level unload" : "a sector unload"))
        return false;
    if (a_iSectorFile != -1)
    {
        if (!IsLevelLoaded())
            return true;
        // A sector still being read is waited for in steps of one millisecond; a request to abort
        // ends the wait as well.
        while (GetSectorState(a_iSectorFile) == SectorReading && !IsAborting())
            oGetClock().SleepMicroseconds(1000);
        UnloadSectorNow(a_iSectorFile);
        return true;
    }
    if (!m_pClasses && !m_pCategories)
        return true;
    // A read in flight ends before the level goes.
    AbortSectorLoad();
    JoinLoader();
    // The sector's objects lie in the same arrays as the level's, so they are cleared while those
    // arrays still exist.
    const int iCurrent = m_iCurrentSector.load();
    if (iCurrent >= 0)
        UnloadSectorNow(iCurrent);
    {
        // The level-wide objects, while the tables stand.
        const KSTableWalk oWalk(this);
        for (std::uint32_t i = 0; i < m_uClassCount; ++i)
        {
            const oSClassRecord& rClass = m_pClasses[i];
            if (!rClass.m_bHasObjects)
                continue;
            if (rClass.m_uMode != 0)
            {
                // A class array: its level objects one after the other.
                unsigned char* pObject = reinterpret_cast<unsigned char*>(rClass.m_pObjects);
                const std::uint32_t uCount =
                    rClass.m_uLevelCount < rClass.m_uCapacity ? rClass.m_uLevelCount : rClass.m_uCapacity;
                if (rClass.m_oPasses.m_pfnClear && pObject)
                {
                    rClass.m_oPasses.m_pfnClear(rClass.m_pObjects, 0, uCount);
                    continue;
                }
                // Steps by the stored element size over raw bytes. The elements are of a derived
                // class, and arithmetic on IKBaseClass pointers would use the size of the base and
                // land inside an element.
                for (std::uint32_t k = 0; k < uCount && pObject; ++k, pObject += rClass.m_uElementSize)
                    reinterpret_cast<IKBaseClass*>(pObject)->Clear();
                continue;
            }
            for (std::uint32_t k = 0; k < rClass.m_uLevelCount; ++k)
                if (IKBaseClass* pObject = rClass.At(k))
                    pObject->Clear();
        }
    }
    // Memory is freed only after all objects have had their Clear, so a Clear that follows a
    // reference to another array still finds the memory there.
    ReleaseClasses();
    ReleaseLevelTextures();
    return true;
}

void CKLoadingManager::ReleaseClasses()
{
    const CKCoreFactory* pFactory = oGetLegacyFactory();
    for (std::uint32_t i = 0; i < m_uClassCount; ++i)
    {
        oSClassRecord& rClass = m_pClasses[i];
        // Only the arrays were made by this loader. Objects found by query belong to others, so
        // for them just the table of pointers is deleted.
        if (rClass.m_uMode != 0 && rClass.m_pObjects && pFactory)
            pFactory->DestroyArray(rClass.m_pObjects);
        delete[] rClass.m_ppTable;
    }
    // The reference categories point into m_pRefClasses, whose entries may point into m_pClasses;
    // they are emptied before either array is deleted.
    for (KSRefCategory& rCategory : m_oRefTable.m_aCategories)
        rCategory = KSRefCategory{};
    delete[] m_pRefClasses;
    m_pRefClasses = nullptr;
    delete[] m_pClasses;
    delete[] m_pCategories;
    m_pClasses = nullptr;
    m_pCategories = nullptr;
    m_uClassCount = 0;
    m_uClaimedBytes = 0;
    m_iCurrentSector.store(-1);
    for (std::atomic<int>& rState : m_aSectorStates)
        rState.store(SectorNotLoaded);
}

void CKLoadingManager::ReleaseLevelData()
{
    // UnloadSector would refuse by itself within a walk, but the two hooks below would still run
    // and release sounds and level data under objects that are in use. The test here stops all
    // three together.
    if (LoadRefuseWithinWalk(this, "a level release"))
        return;
    UnloadSector(-1);
    if (KGetLegacyGameLayer().m_pfnReleaseAllSounds)
        KGetLegacyGameLayer().m_pfnReleaseAllSounds();
    if (KGetLegacyGameLayer().m_pfnLevelRelease)
        KGetLegacyGameLayer().m_pfnLevelRelease();
}

// ---------------------------------------------------------------- sectors

bool CKLoadingManager::StartSectorLoad(int a_iSectorFile, bool a_bSynchronous, void* a_pLevel,
                                       oFnSectorLoaded a_pfnLoaded)
{
    // False means the request was not accepted and a_pfnLoaded is not called. Once accepted, the
    // call returns true even if the read fails; the outcome then comes through a_pfnLoaded. One
    // sector is held at a time, so the current one has to be unloaded before the next is asked
    // for.
    if (a_iSectorFile < 0 || a_iSectorFile >= SectorCapacity || !IsLevelLoaded()
        || GetSectorState(a_iSectorFile) != SectorNotLoaded || m_iCurrentSector.load() != -1
        || LoadRefuseWithinWalk(this, "a sector load"))
        return false;
    // The thread of the previous job has run its completion: let it end so
    // that this job can have it (no request is dropped).
    JoinLoader();
    {
        std::lock_guard<std::mutex> oLock(m_oJobMutex);
        // The success flag starts as false, so a job whose work does not run, as when no thread
        // can be started, completes as a failure.
        m_oJob = oSSectorJob{a_iSectorFile, false, a_pLevel, a_pfnLoaded};
        m_bJobActive = true;
    }
    // Set before the thread starts; set afterwards, it could overwrite the final state of a job
    // that has already completed.
    SetSectorState(a_iSectorFile, SectorReading);
    if (!a_bSynchronous)
    {
        oSThreadSettings oSettings;
        oSettings.m_pName = "KSectorLoader";
        oSettings.m_uPriorityIndex = 2; // below normal
        if (m_oLoader.Start(oSettings))
            return true;
        // No thread: the read fails at once, the sector stays unloaded.
        RunJobCompletion();
        return true;
    }
    // The same two steps as on the loader thread, run here, so the callback has returned before
    // this call does.
    RunJobWork();
    RunJobCompletion();
    return true;
}

// Reads a sector from a file the caller has opened and will close, on the caller's thread. No job
// is set up: there is no callback, IsReadInFlight does not report it and AbortSectorLoad does not
// wait for it.
bool CKLoadingManager::LoadSectorFile(IKFile* a_pFile, int a_iSectorFile)
{
    if (a_iSectorFile < 0 || a_iSectorFile >= SectorCapacity || !IsLevelLoaded()
        || GetSectorState(a_iSectorFile) != SectorNotLoaded || m_iCurrentSector.load() != -1
        || LoadRefuseWithinWalk(this, "a sector load"))
        return false;
    SetSectorState(a_iSectorFile, SectorReading);
    if (a_pFile && a_pFile->GetReader() != this)
        a_pFile->SetReader(this);
    const bool bOk = ReadLevelFile(a_pFile, a_iSectorFile);
    if (bOk)
        SetSectorState(a_iSectorFile, SectorLoaded);
    else
        UnloadSectorNow(a_iSectorFile);
    return bOk;
}

void CKLoadingManager::CKSectorLoaderThread::Run()
{
    // The completion runs on this thread too, so a_pfnLoaded is called from the loader thread when
    // the load is asynchronous.
    m_rOwner.RunJobWork();
    m_rOwner.RunJobCompletion();
}

void CKLoadingManager::RunJobWork()
{
    const int iSector = m_oJob.m_iSector;
    CFileIOManager* pFiles = oGetLegacyFileIOManager();
    // Level 7 and sector 3 give LVL007\STR07_03.KWN.
    const std::string sName = LoadFileName("LVL%03d\\STR%02d_%02d.KWN", m_iLevel, m_iLevel, iSector);
    IKFile* pFile = pFiles ? pFiles->Open(sName.c_str(), 0, CFileIOManager::KindDisk, 1, false, 0) : nullptr;
    char acDetail[128] = {};
    if (!pFile)
    {
        std::snprintf(acDetail, sizeof(acDetail), "sector file %s cannot be opened; sector %d is not loaded",
                      sName.c_str(), iSector);
        KReportLegacyError(ErrFileNotOpened, acDetail);
        return;
    }
    pFile->SetReader(this);
    m_oJob.m_bOk = ReadLevelFile(pFile, iSector);
    pFiles->CloseFile(pFile);
    // ReadLevelFile leaves the size standing when it fails part way; clearing it here makes
    // GetProgress answer 0 after a failed read as well.
    m_iProgressSize.store(0);
    // An aborted read is no fault of the file.
    if (!m_oJob.m_bOk && !IsAborting())
    {
        std::snprintf(acDetail, sizeof(acDetail), "sector file %s is damaged; sector %d is not loaded", sName.c_str(),
                      iSector);
        KReportLegacyError(ErrBadFile, acDetail);
    }
}

void CKLoadingManager::RunJobCompletion()
{
    // Works on a copy, so the callback's arguments do not depend on m_oJob once the lock has been
    // given up.
    const oSSectorJob oJob = m_oJob;
    bool bResult = false;
    {
        // AbortSectorLoad raises its flag under the same mutex. A request therefore either comes
        // before the test below and is honoured, or finds the job no longer active and returns
        // without waiting.
        std::lock_guard<std::mutex> oLock(m_oJobMutex);
        if (oJob.m_bOk && !IsAborting())
        {
            SetSectorState(oJob.m_iSector, SectorLoaded);
            bResult = true;
        }
        else
        {
            UnloadSectorNow(oJob.m_iSector);
            // Lowered only after the sector has been cleared, and before the waiting thread is
            // woken, so the next job does not start out aborted.
            m_bAbort.store(false, std::memory_order_release);
            if (m_bAbortWaiting)
                m_oAbortSemaphore.Release();
        }
        m_bJobActive = false;
    }
    // Called outside the lock, so that the callback can ask IsReadInFlight or start a load without
    // blocking on a mutex its own thread holds.
    if (oJob.m_pfnLoaded)
        oJob.m_pfnLoaded(oJob.m_pLevel, oJob.m_iSector, bResult);
}

bool CKLoadingManager::IsReadInFlight() const
{
    std::lock_guard<std::mutex> oLock(m_oJobMutex);
    return m_bJobActive;
}

// Asks the running job to stop and waits until its completion has cleared the sector. Returns at
// once when no job is active or another call is already waiting. The read looks at the flag before
// each object, so an object that is being loaded is finished first.
void CKLoadingManager::AbortSectorLoad()
{
    {
        std::lock_guard<std::mutex> oLock(m_oJobMutex);
        if (!m_bJobActive || m_bAbortWaiting)
            return;
        // Made before the flag goes up and under the lock, so RunJobCompletion has a semaphore to
        // release as soon as it can see a waiter.
        m_oAbortSemaphore.Create(0x0FFFFFFF);
        m_bAbortWaiting = true;
        m_bAbort.store(true, std::memory_order_release);
    }
    // The wait is done without the mutex, because RunJobCompletion has to take it before it can
    // get to the release.
    m_oAbortSemaphore.Acquire();
    std::lock_guard<std::mutex> oLock(m_oJobMutex);
    m_bAbortWaiting = false;
}

void CKLoadingManager::JoinLoader()
{
    // A completion callback may start the next sector from the loader thread itself. A thread that
    // joins itself would wait forever, so the join is left out there.
    if (m_oLoader.IsStarted() && !m_oLoader.IsCurrentThread())
        m_oLoader.Join();
}

// ---------------------------------------------------------------- game and localisation files

IKBaseClass* CKLoadingManager::ResolveSavedRef(std::uint32_t a_uWord) const
{
    // The level's tables answer first. Only a word they cannot resolve is compared with the class
    // word of the game manager, which is kept in the registry and need not be part of the level.
    if (IKBaseClass* pObject = ResolveObjectRef(a_uWord))
        return pObject;
    const CKYellowPages* pPages = oGetLegacyYellowPages();
    IKBaseClass* pGameManager = pPages ? pPages->GetGameManager() : nullptr;
    if (!pGameManager || a_uWord != pGameManager->GetClassWord())
        return nullptr;
    // Unless the level holds the class (then its table answers alone).
    const oSClassRecord* pClass = FindClass(KRefCategory(a_uWord), KRefClassId(a_uWord));
    return pClass && pClass->m_bHasObjects ? nullptr : pGameManager;
}

bool CKLoadingManager::ReadListRecords(IKFile* a_pFile, std::uint32_t a_uCount, oEListNames a_eNames,
                                       const std::vector<IKBaseClass*>* a_pParticipants,
                                       std::vector<oSListRecord>& a_rvRecords) const
{
    // The first pass over a list: it checks each record's head, finds its object and notes where
    // its data lies, but loads nothing. A damaged list is thus turned down before any object has
    // changed. On false the records gathered so far mean nothing.
    a_rvRecords.clear();
    const std::int64_t iSize = a_pFile ? a_pFile->GetSize() : -1;
    const std::int64_t iStart = a_pFile ? LoadTell(a_pFile) : -1;
    // A record head takes 12 bytes (category, identifier, end) or 8
    // (reference word, end): no more records than the bytes left hold.
    const std::int64_t iHead = a_eNames == oEListNames::ByRef ? 8 : 12;
    // 100 bytes left allow at most 12 records named by reference word and 8 named by category and
    // identifier. This also bounds the reserve below.
    if (iSize < 0 || iStart < 0 || iStart > iSize || a_uCount > (iSize - iStart) / iHead)
        return false;
    const CKYellowPages* pPages = oGetLegacyYellowPages();
    a_rvRecords.reserve(a_uCount);
    for (std::uint32_t i = 0; i < a_uCount; ++i)
    {
        IKBaseClass* pFound = nullptr;
        std::uint32_t uEnd = 0;
        if (a_eNames == oEListNames::ByRef)
        {
            std::uint32_t uWord = 0;
            if (!LoadReadU32(a_pFile, uWord) || !LoadReadEnd(a_pFile, iSize, uEnd))
                return false;
            pFound = ResolveSavedRef(uWord);
        }
        else
        {
            std::uint32_t uCategory = 0, uClassId = 0;
            if (!LoadReadU32(a_pFile, uCategory) || !LoadReadU32(a_pFile, uClassId) || !LoadReadEnd(a_pFile, iSize, uEnd))
                return false;
            // A pair outside these bounds names no object, which is not an error: the record is
            // passed over like one whose object is not found. With the None naming no lookup is
            // made at all.
            if (a_eNames == oEListNames::ByClass && pPages && uCategory < CategoryCount && uClassId < 2048)
                pPages->FindObject(int(uCategory), int(uClassId), 1, &pFound);
        }
        IKSerializable* pObject = LoadSerializable(pFound);
        // An object outside the save kind is never read from the list: the
        // whole list is refused.
        if (pObject && a_pParticipants
            && std::find(a_pParticipants->begin(), a_pParticipants->end(), pFound) == a_pParticipants->end())
            return false;
        const std::int64_t iData = LoadTell(a_pFile);
        if (pObject)
            a_rvRecords.push_back({pObject, std::uint32_t(iData), uEnd});
        if (!LoadSeekTo(a_pFile, uEnd))
            return false;
    }
    return true;
}

// The second pass: all objects load in list order, and only then are they prepared, so a Prepare
// finds the new data of the other listed objects in place.
bool CKLoadingManager::ApplyListRecords(IKFile* a_pFile, const std::vector<oSListRecord>& a_rvRecords, int a_iKind)
{
    for (const oSListRecord& rRecord : a_rvRecords)
    {
        if (!LoadSeekTo(a_pFile, rRecord.m_uStart) || rRecord.m_pObject->Load(a_pFile, a_iKind) == 0)
            return false;
        const std::int64_t iPosition = LoadTell(a_pFile);
        // Reading less than the record holds is accepted, reading past it is not: with the end at
        // 140, position 140 passes and 141 fails.
        if (iPosition < 0 || iPosition > rRecord.m_uEnd)
            return false;
    }
    for (const oSListRecord& rRecord : a_rvRecords)
        rRecord.m_pObject->Prepare(a_iKind);
    // The position ends after the list, as it did after the last record.
    return true;
}

bool CKLoadingManager::LoadRecords(IKFile* a_pFile, std::uint32_t a_uCount, oEListNames a_eNames, int a_iKind,
                                   const std::vector<IKBaseClass*>* a_pParticipants)
{
    std::vector<oSListRecord> vRecords;
    if (!ReadListRecords(a_pFile, a_uCount, a_eNames, a_pParticipants, vRecords))
        return false;
    // The end of the list is noted before the second pass moves the file about. Records without an
    // object are not visited there, so the last Load may stop well short of the end, and data
    // behind the list must be read from the right place.
    const std::int64_t iEnd = LoadTell(a_pFile);
    return ApplyListRecords(a_pFile, vRecords, a_iKind) && LoadSeekTo(a_pFile, iEnd);
}

bool CKLoadingManager::ReadObjectRecords(IKFile* a_pFile, std::uint32_t a_uCount, int a_iKind)
{
    return a_pFile && LoadRecords(a_pFile, a_uCount, oEListNames::ByClass, a_iKind, nullptr);
}

int CKLoadingManager::ReadGameFile()
{
    CFileIOManager* pFiles = oGetLegacyFileIOManager();
    IKFile* pFile = pFiles ? pFiles->Open("GAME.KWN", 0, CFileIOManager::KindDisk, 1, false, 0) : nullptr;
    if (!pFile)
    {
        KReportLegacyError(ErrFileNotOpened, "game file GAME.KWN cannot be opened; no game is started from it");
        return ErrFileNotOpened;
    }
    const int iResult = ReadGameFileFrom(pFile);
    pFiles->CloseFile(pFile);
    if (iResult != 1)
        KReportLegacyError(ErrBadFile, "game file GAME.KWN is damaged; no game is started from it");
    return iResult;
}

// The file holds a record count, the class identifier of the game manager (category 12) and the
// records. All that can be checked without loading is checked before the running manager is
// touched; from the replacement on, a failure leaves the game without a manager.
int CKLoadingManager::ReadGameFileFrom(IKFile* a_pFile)
{
    CKYellowPages* pPages = oGetLegacyYellowPages();
    const CKCoreFactory* pFactory = oGetLegacyFactory();
    std::uint32_t uCount = 0, uManagerId = 0;
    if (!a_pFile || !pPages || !pFactory || a_pFile->Seek(0, 0) != 0 || !LoadReadU32(a_pFile, uCount)
        || !LoadReadU32(a_pFile, uManagerId) || uManagerId >= 2048 || !pFactory->Find(12, uManagerId))
        return ErrBadFile;
    // The records are checked whole before the running game manager goes:
    // a damaged file leaves the game as it was.
    std::vector<oSListRecord> vUnused;
    const std::int64_t iRecords = LoadTell(a_pFile);
    // With the None naming this walk looks up no objects and tests only heads and end offsets. The
    // file then goes back to the first record for the real read.
    if (!ReadListRecords(a_pFile, uCount, oEListNames::None, nullptr, vUnused) || !LoadSeekTo(a_pFile, iRecords))
        return ErrBadFile;
    // Made while the old manager still runs: if the class turns out not to be a game manager, the
    // new object is destroyed and the old one carries on.
    IKBaseClass* pCreated = pFactory->Create(12, uManagerId);
    IKGameManager* pManager = dynamic_cast<IKGameManager*>(pCreated);
    if (!pManager)
    {
        pFactory->Destroy(pCreated);
        return ErrBadFile;
    }
    // A new read of the game file replaces the game manager.
    IKGameLoop* pLoop = dynamic_cast<IKGameLoop*>(pPages->GetGameLoop());
    if (IKGameManager* pOld = dynamic_cast<IKGameManager*>(pPages->GetGameManager()))
    {
        pOld->Shutdown();
        pFactory->Destroy(pOld);
        pPages->SetGameManager(nullptr);
    }
    // The new manager is initialised before the registry and the loop can hand it out, and both
    // know it before the records load, since a record may name the manager itself.
    pManager->Init();
    pPages->SetGameManager(pManager);
    if (pLoop)
        pLoop->SetGameManager(pManager);
    if (a_pFile->GetReader() != this)
        a_pFile->SetReader(this);
    // Only an object that refuses its own record's data fails here.
    if (!ReadObjectRecords(a_pFile, uCount, KSaveGame))
    {
        // The registry and the loop each hold a pointer of their own, so both are cleared before
        // the manager is destroyed.
        pManager->Shutdown();
        pPages->SetGameManager(nullptr);
        if (pLoop)
            pLoop->SetGameManager(nullptr);
        pFactory->Destroy(pManager);
        return ErrBadFile;
    }
    return 1;
}

int CKLoadingManager::ReadLocalisationFile(int a_iLanguage, int a_iKind, int a_iLevel)
{
    // The bounds match the digits of the file names. A number outside them, or another kind,
    // returns an error code without a report, as no file has been tried.
    if (a_iLanguage < 0 || a_iLanguage > 99 || a_iLevel < 0 || a_iLevel > 999
        || (a_iKind != KSaveGlobalLoc && a_iKind != KSaveLevelLoc))
        return ErrFileNotOpened;
    // Language 2 gives 02GLOC.KWN for the global texts, and with level 7 LVL007\02LLOC07.KWN for
    // the level's.
    const std::string sName = a_iKind == KSaveGlobalLoc
                                  ? LoadFileName("%02dGLOC.KWN", a_iLanguage, 0)
                                  : LoadFileName("LVL%03d\\%02dLLOC%02d.KWN", a_iLevel, a_iLanguage, a_iLevel);
    CFileIOManager* pFiles = oGetLegacyFileIOManager();
    IKFile* pFile = pFiles ? pFiles->Open(sName.c_str(), 0, CFileIOManager::KindDisk, 1, false, 0) : nullptr;
    char acDetail[128] = {};
    if (!pFile)
    {
        std::snprintf(acDetail, sizeof(acDetail), "text file %s cannot be opened; its texts are not shown",
                      sName.c_str());
        KReportLegacyError(ErrFileNotOpened, acDetail);
        return ErrFileNotOpened;
    }
    pFile->SetReader(this);
    std::uint32_t uCount = 0;
    const bool bOk = LoadReadU32(pFile, uCount) && ReadObjectRecords(pFile, uCount, a_iKind);
    pFiles->CloseFile(pFile);
    if (!bOk)
    {
        std::snprintf(acDetail, sizeof(acDetail), "text file %s is damaged; its texts are not shown", sName.c_str());
        KReportLegacyError(ErrBadFile, acDetail);
    }
    return bOk ? 1 : ErrBadFile;
}

bool CKLoadingManager::LoadObjectList(IKFile* a_pFile, int a_iKind)
{
    std::uint32_t uCount = 0;
    if (!a_pFile || !LoadReadU32(a_pFile, uCount))
        return false;
    if (a_pFile->GetReader() != this)
        a_pFile->SetReader(this);
    CKSavingManager* pSaving = KFindInPages<CKSavingManager>(&CKYellowPages::GetSavingManager);
    // Without a saving manager nothing takes part: only records naming no
    // object pass.
    const std::vector<IKBaseClass*> vParticipants =
        pSaving ? pSaving->ListParticipants(a_iKind) : std::vector<IKBaseClass*>();
    // Passing the list, even an empty one, switches the participant check on; ReadObjectRecords
    // passes null, which leaves it off.
    return LoadRecords(a_pFile, uCount, oEListNames::ByRef, a_iKind, &vParticipants);
}
