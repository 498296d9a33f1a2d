#pragma once

#include <cstdint>

class IKBaseClass;

// The legacy class factory: the legacy engine creates its objects by a
// (category, class identifier) pair read from its level and save files,
// never by a type known at compile time. One table per category, indexed by
// class identifier; an entry whose create function is null is unregistered.
// Filled by static initialisers before the entry point (one thread), read
// afterwards; never unregistered.
class CKCoreFactory
{
public:
    static constexpr std::uint16_t CategoryCount = 15;

    using oFnCreate = IKBaseClass* (*)();
    using oFnDestroy = void (*)(IKBaseClass* a_pObject);
    // Stores one element's size in *a_puElementSize when given; null when
    // the array cannot be made.
    using oFnCreateArray = IKBaseClass* (*)(std::uint32_t a_uCount, std::uint32_t* a_puElementSize);
    using oFnDestroyArray = void (*)(IKBaseClass* a_pFirst);
    // The passes the loading manager makes over a run of a class array's
    // elements (a_uCount from index a_uFrom), each element in turn as its
    // own virtual function would: Prepare stops at the first element that
    // answers 0 and answers 0 then, else 1.
    using oFnPrepareArray = int (*)(IKBaseClass* a_pFirst, std::uint32_t a_uFrom, std::uint32_t a_uCount, int a_iKind);
    using oFnClearArray = void (*)(IKBaseClass* a_pFirst, std::uint32_t a_uFrom, std::uint32_t a_uCount);
    struct oSArrayPasses
    {
        oFnPrepareArray m_pfnPrepare = nullptr;
        oFnClearArray m_pfnClear = nullptr;
    };

    struct oSEntry
    {
        oFnCreate m_pfnCreate = nullptr;
        oFnDestroy m_pfnDestroy = nullptr;
        oFnCreateArray m_pfnCreateArray = nullptr;
        oFnDestroyArray m_pfnDestroyArray = nullptr;
        // Null functions: the loader calls each element's virtual function.
        oSArrayPasses m_oArrayPasses;
        std::uint16_t m_uClassId = 0;
        std::uint16_t m_uCategory = 0;
    };

    struct oSTable
    {
        oSEntry* m_pEntries = nullptr;
        std::uint32_t m_uCapacity = 0;
        std::uint32_t m_uCount = 0;
    };

    // Every category table starts with room for 20 entries.
    CKCoreFactory();
    CKCoreFactory(const CKCoreFactory&) = delete;
    CKCoreFactory& operator=(const CKCoreFactory&) = delete;
    virtual ~CKCoreFactory();

    // Registers the four functions under (category, class identifier),
    // replacing an earlier registration. A table grows to identifier + 1
    // entries; its capacity then becomes (count / 20 + 1) * 20, the new
    // entries unregistered. A category outside the tables is refused (false).
    virtual bool Register(std::uint16_t a_uCategory, std::uint16_t a_uClassId, oFnCreate a_pfnCreate,
                          oFnDestroy a_pfnDestroy, oFnCreateArray a_pfnCreateArray, oFnDestroyArray a_pfnDestroyArray);

    // The array passes of a registered entry (Register clears them); false
    // when there is no such entry.
    bool SetArrayPasses(std::uint16_t a_uCategory, std::uint16_t a_uClassId, const oSArrayPasses& a_rPasses);

    // The registered entry, or null (unknown category, identifier beyond
    // the table, or unregistered).
    const oSEntry* Find(std::uint32_t a_uCategory, std::uint32_t a_uClassId) const;
    const oSTable& GetTable(std::uint16_t a_uCategory) const { return m_aTables[a_uCategory]; }
    // The category's count - 1, 0 for an empty or unknown category.
    std::uint32_t GetLastId(std::uint32_t a_uCategory) const;

    // Creation and destruction. An unknown category, an identifier past the
    // table or an unregistered entry gives null (and destroys nothing); so
    // does an entry without the function asked for.
    IKBaseClass* Create(std::uint32_t a_uCategory, std::uint32_t a_uClassId) const;
    // Category in bits 0-5, identifier in bits 6-16.
    IKBaseClass* CreateByClassWord(std::uint32_t a_uClassWord) const;
    IKBaseClass* CreateArray(std::uint32_t a_uCategory, std::uint32_t a_uClassId, std::uint32_t a_uCount,
                             std::uint32_t* a_puElementSize) const;
    // The entry is found through the object's own category and identifier
    // (so an array of no elements, which has none to ask, is destroyed
    // through its entry's destroy array). Null is ignored.
    void Destroy(IKBaseClass* a_pObject) const;
    void DestroyArray(IKBaseClass* a_pFirst) const;

private:
    const oSEntry* FindFor(const IKBaseClass* a_pObject) const;

    oSTable m_aTables[CategoryCount];
};

class CKYellowPages;
class CKCoreManager;
class CFileIOManager;

// The process-wide core objects, null until CreateCoreSingletons and after
// DestroyCoreSingletons.
CKYellowPages* oGetLegacyYellowPages();
CKCoreFactory* oGetLegacyFactory();
CKCoreManager* oGetLegacyCoreManager();
CFileIOManager* oGetLegacyFileIOManager();

// Creates, in this order, the registry (pointed at the start-parameters
// block), the factory (empty tables), the core manager and the file I/O
// manager, and records the last three in the registry. Called once, by the
// first legacy registration (or the legacy start when nothing registered).
void CreateCoreSingletons();
// Destroys the file I/O manager, the core manager and the factory in that
// order, clearing their globals and registry fields, then the registry. The
// next registration creates them afresh.
void DestroyCoreSingletons();

// The legacy start's way back after DestroyCoreSingletons: when the core
// objects are gone, creates them again and repeats every registration the
// program made (in their order); otherwise does nothing.
void oRestoreLegacyCore();

// What every legacy registration does: creates the core objects when none
// exist yet (the first registration of the program), then registers with
// the factory (the array passes with the entry).
bool oRegisterLegacyClass(std::uint16_t a_uCategory, std::uint16_t a_uClassId, CKCoreFactory::oFnCreate a_pfnCreate,
                          CKCoreFactory::oFnDestroy a_pfnDestroy, CKCoreFactory::oFnCreateArray a_pfnCreateArray,
                          CKCoreFactory::oFnDestroyArray a_pfnDestroyArray,
                          const CKCoreFactory::oSArrayPasses& a_rPasses = {});
