#pragma once

#include "Kernel/Memory/oCLifeGuard.h"
#include "Kernel/Serialize/oISerializerPostLoad.h"
#include "Kernel/Serialize/oSClassInfo.h"
#include "Kernel/Text/oCTString.h"
#include "Kernel/Containers/oBinarySearch.h"
#include "Kernel/Containers/oCTVector.h"

#include <cstdint>
#include <new>
#include <optional>

class oIMetaClass;
class oCDependencyParser;

// Version of an object file: what a loader read from the file's header, or
// what a saver writes.
struct oSFormatVersion
{
    uint16_t m_u16Major = 0;
    uint16_t m_u16Minor = 0;
};

// The version in which a class's data was stored.
struct oSStoredVersion
{
    uint32_t m_uMajor = 0;
    uint32_t m_uMinor = 0;
};

// The serializer handed to every Serialize operation. The same Serialize body
// serves the text and binary savers and loaders and the dependency pass.
//
// Every typed operation takes a pointer to the value and a key (the member's
// name, may be null: the value is then stored without a meaningful key and read
// back by position). A writer reads the value and writes it; a reader
// overwrites it. Each returns true on success and false on failure; callers
// stop at the first false and pass it up. Keys are written by the text format
// only and never checked when reading.
//
// The base also holds the state every serializer carries: class table, object
// table, post-load and adopted lists, the stored class versions of the objects
// being read, the options read by Serialize bodies and the cooked flag. What
// Serialize bodies use of it is inline, so that value types of the kernel can
// serialise themselves without linking the object-file code.
class oISerializer : public oISerializerPostLoad
{
public:
    // Depth of nested objects a loader keeps class versions for; a deeper
    // nesting fails the load.
    static constexpr uint32_t MaxClassVersionLevels = 30;
    // Depth of nested objects a loader reads when it keeps no class versions
    // (binary files with a class table); a deeper nesting fails the load.
    static constexpr uint32_t MaxObjectNesting = 256;

    oISerializer() = default;
    // Frees the vectors only: the concrete serializers destroy what they
    // adopted before they go.
    ~oISerializer() override = default;

    // --- oISerializerPostLoad ----------------------------------------------
    void AdoptObject(oISerializable* a_pObject) override
    {
        if (a_pObject)
            m_vpAdopted.Add(a_pObject);
    }
    // A scan of the list here (an object destroyed since it was listed no
    // longer counts); the object-file loaders answer from the object's own
    // mark (IsListedForPostLoad).
    bool IsInPostLoadList(const oISerializable* a_pObject) const override
    {
        return ScanPostLoadList(a_pObject);
    }
    // "<Unknown>" here; loaders answer the name of their stream.
    oCTString<char> GetStreamName() const override { return oCTString<char>("<Unknown>"); }

    // True for the savers and the dependency pass, false for the loaders.
    virtual bool IsWriting() const = 0;
    // Saves or loads the whole object graph of a_pRoot, stored under a_pName.
    // For a load the root is an already constructed object of the right class;
    // after a failed load it is partly read and should be discarded: the
    // stored objects nobody took (TakeReference) are destroyed by then, so
    // the references it holds to them dangle. The read may also have
    // destroyed the root (the load fails then): a caller that discards or
    // touches the root after a failed load guards it across the call
    // (LoadLife).
    virtual bool Process(oISerializable* a_pRoot, const char* a_pName) = 0;
    // The anchor that ends with the object (in its load marks), for code
    // that stands on an object across a call into it: a loader, or the
    // caller of Process.
    static const oCLifeAnchor& LoadLife(const oISerializable& a_rObject);
    // A comment line for human readers; only the text writer writes it.
    virtual void Comment(const char* a_pText) = 0;
    // A raw block of a_uSize bytes. A reader may find fewer bytes stored and
    // leaves the rest of the block as it was.
    virtual bool SerializeBytes(void* a_pData, uint32_t a_uSize, const char* a_pKey) = 0;
    // A buffer of a_uCount 16-bit characters, written up to its first 0. A
    // reader fails when the stored text does not fit; it terminates the text
    // when there is room for the 0.
    virtual bool SerializeWideChars(char16_t* a_pChars, uint32_t a_uCount, const char* a_pKey) = 0;
    // A buffer of a_uLength 8-bit characters, with the same rules.
    virtual bool SerializeChars(char* a_pChars, uint32_t a_uLength, const char* a_pKey) = 0;
    virtual bool SerializeWString(oCTString<char16_t>* a_psValue, const char* a_pKey) = 0;
    virtual bool SerializeString(oCTString<char>* a_psValue, const char* a_pKey) = 0;
    virtual bool SerializeUInt8(uint8_t* a_pu8Value, const char* a_pKey) = 0;
    virtual bool SerializeBool(bool* a_pbValue, const char* a_pKey) = 0;
    virtual bool SerializeFloat(float* a_pfValue, const char* a_pKey) = 0;
    virtual bool SerializeUInt64(uint64_t* a_pu64Value, const char* a_pKey) = 0;
    virtual bool SerializeInt64(int64_t* a_pi64Value, const char* a_pKey) = 0;
    // Narrower integers travel widened through the 32-bit operations.
    virtual bool SerializeUInt32(uint32_t* a_puValue, const char* a_pKey) = 0;
    virtual bool SerializeInt32(int32_t* a_piValue, const char* a_pKey) = 0;
    // An object owned by the field, stored inline with its class and fields.
    // A reader fills the existing object; it never creates one.
    virtual bool SerializeObject(oISerializable* a_pObject, const char* a_pKey) = 0;
    // A reference to an object stored elsewhere in the same file: null, the
    // root, or an entry of the object table. A reader hands out the object
    // it created for that entry; the field's owner takes it over.
    virtual bool SerializeReference(oISerializable** a_ppObject, const char* a_pKey) = 0;
    // The version of the file being read, or the version a writer writes.
    // Only asked while reading.
    virtual oSFormatVersion GetFormatVersion() const = 0;
    // Readers: how many bytes are left in the input, an upper bound on what
    // the rest of the file can still hold. Serialize bodies that must size a
    // buffer before reading into it refuse a stored count beyond it, so the
    // memory a load claims stays in proportion to the file. UINT64_MAX when
    // unknown, and for writers.
    virtual uint64_t GetBytesLeft() const { return UINT64_MAX; }
    // True when floats and 32-bit integers given without a key are stored as
    // their four bytes in memory order with nothing between (binary files):
    // a run of such values may then go through SerializeWords in one call.
    virtual bool HasPlainWords() const { return false; }
    // a_uCount 32-bit words in a row, stored exactly as that many keyless
    // SerializeFloat or SerializeUInt32 calls store them. Only where
    // HasPlainWords(); false otherwise. A read that fails consumes nothing.
    virtual bool SerializeWords(void* /*a_pWords*/, uint64_t /*a_uCount*/) { return false; }
    // Readers: how many bytes the last SerializeBytes stored into its block
    // (a file may hold fewer than the block's size; the rest keeps its
    // bytes). Writers: the size of the last block written.
    uint32_t GetByteBlockRead() const { return m_uByteBlockRead; }

    // --- Used by Serialize bodies -----------------------------------------
    // A Serialize body that refuses an object SerializeReference just handed
    // it (one of a class the field cannot hold) gives it back, so that a
    // successful load does not count it as reached through this object (a
    // failed one destroys it unless a field took it). Nothing
    // happens for an object that was not handed out.
    void ReturnReference(const oISerializable* a_pObject)
    {
        for (uint32_t i = m_vHandOuts.Count(); i-- > 0;)
            if (m_vHandOuts[i].m_uHolder == m_uReadingTop && IsTableObjectAlive(m_vHandOuts[i].m_uTarget) &&
                m_vpObjects[m_vHandOuts[i].m_uTarget] == a_pObject)
            {
                // The later ones move down and the block stays: a load
                // reserves it for its whole table, and a list emptied by a
                // given-back reference (as the first objects of a table give
                // theirs) must not free it for the next hand-out to allocate.
                const uint32_t uLast = m_vHandOuts.Count() - 1;
                for (uint32_t k = i; k < uLast; ++k)
                    m_vHandOuts[k] = m_vHandOuts[k + 1];
                m_vHandOuts.SetCount(uLast);
                return;
            }
    }
    // Ownership of stored objects. SerializeReference hands out the object
    // a loader created for an object-table entry, but a reference does not
    // own its target: a field that will destroy the object (a settings
    // object its sections, a call signal its calls) declares it by taking
    // the reference, at once, while its object is being read. An object can
    // be taken once: a second owner, the root of the load, an object that
    // (through its owners) owns the taker, or an object this load did not
    // create is refused (false), and the field must then drop the pointer
    // and fail. Writers and the dependency pass accept every take.
    //
    // The end of a load relies on it: after a failure every stored object
    // that nobody took is destroyed (a taken one goes with its owner, which
    // is either destroyed here or is the caller's root); after a success the
    // same happens to those the root's graph cannot reach through the
    // references handed out.
    bool TakeReference(oISerializable* a_pObject);
    // The version in which the class's data was stored (loads only): from the
    // class table when the file has one, else from what the class check
    // recorded for the object being read. {0, 0} when nothing is known.
    oSStoredVersion GetClassVersion(uint32_t a_uClassId) const
    {
        if (m_vClassTable.Count() != 0)
        {
            const uint32_t uLow = oLowerBoundBy(a_uClassId, m_vClassIndex.Data(), m_vClassIndex.Count(), ClassIndexKey);
            if (uLow < m_vClassIndex.Count() && m_vClassIndex[uLow].m_uId == a_uClassId &&
                m_vClassIndex[uLow].m_uEntry < m_vClassTable.Count())
            {
                const oSClassInfo& rInfo = m_vClassTable[m_vClassIndex[uLow].m_uEntry];
                return {rInfo.m_uVersionMaj, rInfo.m_uVersionMin};
            }
        }
        if (m_uClassVersionDepth != 0 && m_uClassVersionDepth <= MaxClassVersionLevels)
        {
            const oCTVector<oSLevelEntry>& rLevel = m_avClassVersionLevels[m_uClassVersionDepth - 1];
            for (uint32_t i = 0; i < rLevel.Count(); ++i)
                if (rLevel[i].m_uId == a_uClassId)
                    return rLevel[i].m_oVersion;
        }
        return {};
    }
    // The class-table entry with that id (linear search) and its index.
    const oSClassInfo* FindClassEntry(uint32_t a_uClassId, uint32_t* a_puIndex = nullptr) const
    {
        for (uint32_t i = 0; i < m_vClassTable.Count(); ++i)
            if (m_vClassTable[i].m_uId == a_uClassId)
            {
                if (a_puIndex)
                    *a_puIndex = i;
                return &m_vClassTable[i];
            }
        return nullptr;
    }
    const oCTVector<oSClassInfo>& GetClassTable() const { return m_vClassTable; }
    const oCTVector<oISerializable*>& GetObjectTable() const { return m_vpObjects; }
    oISerializable* GetRoot() const { return m_pRoot; }

    // Options read by the Serialize bodies of the classes that use them: a
    // counter (initially 0) and three switches (initially true, true, false).
    uint32_t GetOptionCounter() const { return m_uOptionCounter; }
    void SetOptionCounter(uint32_t a_uValue) { m_uOptionCounter = a_uValue; }
    bool GetOption(uint32_t a_uIndex) const { return a_uIndex < 3 && m_abOptions[a_uIndex]; }
    void SetOption(uint32_t a_uIndex, bool a_bValue)
    {
        if (a_uIndex < 3)
            m_abOptions[a_uIndex] = a_bValue;
    }
    // The file flag "Cooked": read from a loaded file's flags, written by a
    // saver.
    bool IsCooked() const { return m_bCooked; }
    void SetCooked(bool a_bCooked) { m_bCooked = a_bCooked; }

    // --- Used by the loaders and the class check ---------------------------
    bool IsTrackingVersions() const { return m_bTrackVersions; }
    // Records the stored version of a class for the object being read (only
    // when versions are tracked and an object is being read).
    void RecordClassVersion(uint32_t a_uClassId, oSStoredVersion a_oVersion)
    {
        if (!m_bTrackVersions || m_uClassVersionDepth == 0 || m_uClassVersionDepth > MaxClassVersionLevels)
            return;
        oCTVector<oSLevelEntry>& rLevel = m_avClassVersionLevels[m_uClassVersionDepth - 1];
        for (uint32_t i = 0; i < rLevel.Count(); ++i)
            if (rLevel[i].m_uId == a_uClassId)
            {
                rLevel[i].m_oVersion = a_oVersion;
                return;
            }
        rLevel.Add({a_uClassId, a_oVersion});
    }
    // Rebuilds the sorted class index when its size differs from the table's.
    void UpdateClassIndex()
    {
        if (m_vClassIndex.Count() != m_vClassTable.Count())
            RebuildClassIndex();
    }
    void RebuildClassIndex()
    {
        m_vClassIndex.Clear();
        for (uint32_t i = 0; i < m_vClassTable.Count(); ++i)
        {
            const uint32_t uId = m_vClassTable[i].m_uId;
            m_vClassIndex.Insert(oLowerBoundBy(uId, m_vClassIndex.Data(), m_vClassIndex.Count(), ClassIndexKey),
                                 {uId, i});
        }
    }

protected:
    friend class oCDependencyParser;

    struct oSLevelEntry
    {
        uint32_t m_uId;
        oSStoredVersion m_oVersion;
    };
    struct oSClassIndexEntry
    {
        uint32_t m_uId;
        uint32_t m_uEntry; // index into the class table
    };
    static uint32_t ClassIndexKey(const oSClassIndexEntry& a_rEntry) { return a_rEntry.m_uId; }

    // The class check of an object against class-table entry a_uEntry: a
    // chain that passed once without a renaming hook passes again for every
    // object of the same class, so it is checked once per entry and class.
    bool CheckClassAgainstEntry(oISerializable* a_pObject, uint32_t a_uEntry);
    // The registered class of a class-table entry, found once per entry.
    oIMetaClass* FindEntryClass(uint32_t a_uEntry);
    // After a class table was read: forgets what the two above learnt.
    void ResetEntryCaches();

    // The dependency pass run before a save: fills the class table with the
    // class chains of every object reached and the object table with every
    // object reached by a reference other than the root, in order of
    // discovery. False when a Serialize call failed.
    bool RunDependencyPass(oISerializable* a_pRoot);
    // Appends the class chain of a_pClass (each id once).
    void AddClassChain(oIMetaClass* a_pClass);
    // Runs OnPostLoad once on the root (when it needs it) and on every object
    // of the post-load list, in list order. An object destroyed while the
    // load read the file is not called (nor one built in its storage since).
    // A hook may destroy other objects of the load (one not reached yet is
    // passed over, also when another was built in its storage), the root
    // (the pass ends after that hook: IsRootAlive answers false) or the
    // serializer: then the pass ends at once and the answer is false (touch
    // nothing of the serializer). Hooks cannot list objects (the post-load
    // view does not), so the pass is over the list as it stood when the pass
    // began.
    [[nodiscard]] bool RunPostLoad();
    // The start of every load: a_pRoot becomes the root, guarded for the
    // whole load (the read or the hooks may destroy it).
    void BeginLoad(oISerializable* a_pRoot);
    // False once the root of the load begun was destroyed: the load cannot
    // end well then (FailLoad). True when no root was guarded.
    [[nodiscard]] bool IsRootAlive() const { return !m_oLives.m_oRoot || m_oLives.m_oRoot->IsAlive(); }
    // Whether the object-table entry's object still lives (false past the
    // end, for an entry a loader did not create, and once it was destroyed).
    bool IsTableObjectAlive(uint32_t a_uIndex) const { return m_oLives.m_oObjects.IsAlive(a_uIndex); }
    // Whether the object is listed for OnPostLoad and has lived since: a
    // scan by address over the live entries (one built in a listed object's
    // storage is not the listed one: its own mark says so first, see
    // IsListedForPostLoad; the scan serves the cases the mark cannot settle).
    bool ScanPostLoadList(const oISerializable* a_pObject) const
    {
        for (uint32_t i = 0; i < m_vpPostLoad.Count(); ++i)
            if (m_vpPostLoad[i] == a_pObject && m_oLives.m_oPostLoad.IsAlive(i))
                return true;
        return false;
    }
    // The end of every load: adopted objects destroyed, the object table and
    // the post-load list emptied, the root no longer guarded.
    void EndLoad();
    void DestroyAdoptedObjects();
    // After a failed load: destroys the objects of the object table that no
    // field took (TakeReference) and that still live, then ends the load.
    void FailLoad();
    // After a successful load: destroys the objects of the object table that
    // no field took and that the root cannot reach through the references
    // handed out while reading (the others belong to the fields that hold
    // them; one already destroyed is left alone), then ends the load. A load
    // in which the root reaches an object whose owner would be destroyed
    // that way fails instead (FailLoad; false).
    bool FinishLoad();
    // Which stored object is being read at the top level: an index of the
    // object table, or NoTableObject for the root.
    void SetReadingTableObject(uint32_t a_uIndex) { m_uReadingTop = a_uIndex; }
    static constexpr uint32_t NoTableObject = 0xFFFFFFFFu;
    // Owner of an object-table entry that nobody took.
    static constexpr uint32_t NotOwned = 0xFFFFFFFEu;
    // Starts and ends the read of one object: the nesting depth goes up (a
    // level of class versions when tracked) and down again, its level
    // emptied. Push fails beyond the deepest level.
    bool PushClassVersionLevel()
    {
        const uint32_t uLimit = m_bTrackVersions ? MaxClassVersionLevels : MaxObjectNesting;
        if (m_uClassVersionDepth >= uLimit)
            return false;
        ++m_uClassVersionDepth;
        return true;
    }
    void PopClassVersionLevel()
    {
        if (m_uClassVersionDepth == 0)
            return;
        --m_uClassVersionDepth;
        if (m_uClassVersionDepth < MaxClassVersionLevels)
            m_avClassVersionLevels[m_uClassVersionDepth].Clear();
    }
    // Appends an object the loader has read to the post-load list when it
    // is not the root, wants the hook and is not listed yet.
    void NotePostLoad(oISerializable* a_pObject);
    // Whether this load listed the object for OnPostLoad: from the stamp
    // on the object; a later load's stamp (a load run inside this one took
    // the mark over) is settled by a scan of the list.
    bool IsListedForPostLoad(const oISerializable* a_pObject) const;
    // The object's entry in the object table (from the entry noted on the
    // object, checked against the table), or NoTableObject.
    uint32_t FindTableEntry(const oISerializable* a_pObject) const;
    // A new object of the registered class for the object table; null (and
    // nothing created) when the class is unknown, not serialisable, abstract
    // or cannot be allocated.
    oISerializable* CreateTableObject(oIMetaClass* a_pClass);
    // The object-table entry for a stored reference index (null when out of
    // range); marks it handed out.
    bool ResolveTableReference(uint32_t a_uIndex, oISerializable** a_ppObject);

    oCTVector<oSLevelEntry> m_avClassVersionLevels[MaxClassVersionLevels];
    uint32_t m_uClassVersionDepth = 0;
    bool m_bTrackVersions = false;
    oCTVector<oSClassInfo> m_vClassTable;
    oCTVector<oSClassIndexEntry> m_vClassIndex;
    // Parallel to the class table while loading: the class whose chain
    // passed the check against the entry, and the entry's registered class.
    oCTVector<oIMetaClass*> m_vpCheckedClasses;
    oCTVector<oIMetaClass*> m_vpEntryClasses;
    oCTVector<oISerializable*> m_vpObjects;
    // While loading, parallel to the object table: who took each entry (an
    // index of the table, NoTableObject for the root, NotOwned), and the
    // entry of each created object.
    oCTVector<uint32_t> m_vuOwners;
    // The references handed out while loading: {holder, target}, the holder
    // being the top-level object read at the time (NoTableObject for the root).
    struct oSHandOut
    {
        uint32_t m_uHolder;
        uint32_t m_uTarget;
    };
    oCTVector<oSHandOut> m_vHandOuts;
    uint32_t m_uReadingTop = NoTableObject;
    oISerializable* m_pRoot = nullptr;
    oCTVector<oISerializable*> m_vpPostLoad;
    // Guards built one after the other and dropped all at once, in blocks
    // of 256 that never move (a guard is linked by its address); the blocks
    // stay for the next load. Indexed by shift and mask.
    class oCGuardRun
    {
    public:
        oCGuardRun() = default;
        oCGuardRun(const oCGuardRun&) = delete;
        oCGuardRun& operator=(const oCGuardRun&) = delete;
        ~oCGuardRun() { Free(); }
        uint32_t Count() const { return m_uCount; }
        void Add(const oCLifeAnchor& a_rAnchor)
        {
            if ((m_uCount >> Shift) == m_vpBlocks.Count())
                m_vpBlocks.Add(static_cast<oSBlock*>(::operator new(sizeof(oSBlock))));
            ::new (Slot(m_uCount)) oCLifeGuard(a_rAnchor);
            ++m_uCount;
        }
        bool IsAlive(uint32_t a_uIndex) const
        {
            return a_uIndex < m_uCount && reinterpret_cast<const oCLifeGuard*>(Slot(a_uIndex))->IsAlive();
        }
        void Clear()
        {
            for (uint32_t i = 0; i < m_uCount; ++i)
                reinterpret_cast<oCLifeGuard*>(Slot(i))->~oCLifeGuard();
            m_uCount = 0;
        }
        // Clear, and the blocks freed.
        void Free()
        {
            Clear();
            for (uint32_t i = 0; i < m_vpBlocks.Count(); ++i)
                ::operator delete(m_vpBlocks[i]);
            m_vpBlocks.Clear();
        }

    private:
        static constexpr uint32_t Shift = 8;
        static constexpr uint32_t Mask = (1u << Shift) - 1;
        struct oSBlock
        {
            alignas(oCLifeGuard) unsigned char m_aaSlots[Mask + 1][sizeof(oCLifeGuard)];
        };
        void* Slot(uint32_t a_uIndex) const
        {
            return m_vpBlocks[a_uIndex >> Shift]->m_aaSlots[a_uIndex & Mask];
        }

        oCTVector<oSBlock*> m_vpBlocks;
        uint32_t m_uCount = 0;
    };
    // While loading, a guard on each object's load-marks anchor, parallel to
    // the post-load list and to the object table, and one on the root's: an
    // object destroyed while the load still runs (by a Serialize body, a
    // setter, a hook) says so at once, with no search of the lists, and its
    // entries are passed over (by identity: one built in its storage is
    // another object). A copy of a serializer (or one assigned) holds none:
    // a load is not copied, and an entry without its guard counts as
    // destroyed.
    struct oSLoadLives
    {
        oCGuardRun m_oPostLoad;
        oCGuardRun m_oObjects;
        std::optional<oCLifeGuard> m_oRoot;

        oSLoadLives() = default;
        oSLoadLives(const oSLoadLives&) {}
        oSLoadLives& operator=(const oSLoadLives&)
        {
            Clear();
            return *this;
        }
        void Clear()
        {
            m_oPostLoad.Clear();
            m_oObjects.Clear();
            m_oRoot.reset();
        }
    };
    oSLoadLives m_oLives;
    // This load's stamp on the objects it lists (0 until it lists one).
    uint32_t m_uPostLoadStamp = 0;
    oCTVector<oISerializable*> m_vpAdopted;
    // Ends with the serializer: a post-load hook that destroys it ends the pass.
    oCLifeAnchor m_oLife;
    uint32_t m_uByteBlockRead = 0;
    uint32_t m_uOptionCounter = 0;
    bool m_abOptions[3] = {true, true, false};
    bool m_bCooked = false;
};
