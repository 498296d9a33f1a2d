#pragma once

#include <cstdint>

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

    using oFnCreate = void* (*)();
    using oFnDestroy = void (*)(void* a_pObject);
    // Stores one element's size in *a_puElementSize when given; null when
    // the array cannot be made.
    using oFnCreateArray = void* (*)(std::uint32_t a_uCount, std::uint32_t* a_puElementSize);
    using oFnDestroyArray = void (*)(void* a_pFirst);

    struct oSEntry
    {
        oFnCreate m_pfnCreate = nullptr;
        oFnDestroy m_pfnDestroy = nullptr;
        oFnCreateArray m_pfnCreateArray = nullptr;
        oFnDestroyArray m_pfnDestroyArray = nullptr;
        std::uint16_t m_uClassId = 0;
        std::uint16_t m_uCategory = 0;
    };

    struct oSTable
    {
        oSEntry* m_pEntries = nullptr;
        std::uint32_t m_uCapacity = 0;
        std::uint32_t m_uCount = 0;
    };

    CKCoreFactory() = default;
    CKCoreFactory(const CKCoreFactory&) = delete;
    CKCoreFactory& operator=(const CKCoreFactory&) = delete;
    virtual ~CKCoreFactory();

    // Registers the four functions under (category, class identifier),
    // replacing an earlier registration. A table grows to identifier + 1
    // entries; its capacity then becomes (count / 20 + 1) * 20, the new
    // entries unregistered. A category outside the tables is refused (false).
    virtual bool Register(std::uint16_t a_uCategory, std::uint16_t a_uClassId, oFnCreate a_pfnCreate,
                          oFnDestroy a_pfnDestroy, oFnCreateArray a_pfnCreateArray, oFnDestroyArray a_pfnDestroyArray);

    // The registered entry, or null (unknown category, identifier beyond
    // the table, or unregistered).
    const oSEntry* Find(std::uint16_t a_uCategory, std::uint16_t a_uClassId) const;
    const oSTable& GetTable(std::uint16_t a_uCategory) const { return m_aTables[a_uCategory]; }

private:
    oSTable m_aTables[CategoryCount];
};

// The legacy engine's registry of its core objects.
class CKYellowPages
{
public:
    class CKCoreFactory* m_pFactory = nullptr;
    class CKCoreManager* m_pCoreManager = nullptr;
    class CFileIOManager* m_pFileIOManager = nullptr;
};

// The core manager and the file I/O manager of the legacy engine: their
// work belongs to the legacy subsystems; here they exist, created once.
class CKCoreManager
{
public:
    virtual ~CKCoreManager() = default;
};

class CFileIOManager
{
public:
    virtual ~CFileIOManager() = default;
};

// The process-wide core objects, null until CreateCoreSingletons.
CKYellowPages* oGetLegacyYellowPages();
CKCoreFactory* oGetLegacyFactory();
CKCoreManager* oGetLegacyCoreManager();
CFileIOManager* oGetLegacyFileIOManager();

// Creates, in this order, the registry, the factory (empty tables), the
// core manager and the file I/O manager, and records the last three in the
// registry. Called once, by the first legacy registration.
void CreateCoreSingletons();

// What every legacy registration does: creates the core objects when none
// exist yet (the first registration of the program), then registers with
// the factory.
bool oRegisterLegacyClass(std::uint16_t a_uCategory, std::uint16_t a_uClassId, CKCoreFactory::oFnCreate a_pfnCreate,
                          CKCoreFactory::oFnDestroy a_pfnDestroy, CKCoreFactory::oFnCreateArray a_pfnCreateArray,
                          CKCoreFactory::oFnDestroyArray a_pfnDestroyArray);
