#include "Legacy/Core/CKCoreFactory.h"

#include <cstdlib>
#include <cstring>
#include <new>

namespace
{
// Constant-initialised, so registrations from any static initialiser see
// them before anything dynamic has run.
constinit bool s_bLegacyCoreMissing = true;
constinit CKYellowPages* s_pLegacyYellowPages = nullptr;
constinit CKCoreFactory* s_pLegacyFactory = nullptr;
constinit CKCoreManager* s_pLegacyCoreManager = nullptr;
constinit CFileIOManager* s_pLegacyFileIOManager = nullptr;
} // namespace

CKCoreFactory::~CKCoreFactory()
{
    for (oSTable& rTable : m_aTables)
        std::free(rTable.m_pEntries);
}

bool CKCoreFactory::Register(std::uint16_t a_uCategory, std::uint16_t a_uClassId, oFnCreate a_pfnCreate,
                             oFnDestroy a_pfnDestroy, oFnCreateArray a_pfnCreateArray,
                             oFnDestroyArray a_pfnDestroyArray)
{
    if (a_uCategory >= CategoryCount)
        return false;
    oSTable& rTable = m_aTables[a_uCategory];
    if (a_uClassId >= rTable.m_uCount)
    {
        const std::uint32_t uCount = std::uint32_t(a_uClassId) + 1;
        if (uCount > rTable.m_uCapacity)
        {
            const std::uint32_t uCapacity = (uCount / 20 + 1) * 20;
            void* pGrown = std::realloc(rTable.m_pEntries, uCapacity * sizeof(oSEntry));
            if (!pGrown)
                return false;
            rTable.m_pEntries = static_cast<oSEntry*>(pGrown);
            rTable.m_uCapacity = uCapacity;
        }
        for (std::uint32_t i = rTable.m_uCount; i < uCount; ++i)
            new (&rTable.m_pEntries[i]) oSEntry();
        rTable.m_uCount = uCount;
    }
    oSEntry& rEntry = rTable.m_pEntries[a_uClassId];
    rEntry.m_pfnCreate = a_pfnCreate;
    rEntry.m_pfnDestroy = a_pfnDestroy;
    rEntry.m_pfnCreateArray = a_pfnCreateArray;
    rEntry.m_pfnDestroyArray = a_pfnDestroyArray;
    rEntry.m_uClassId = a_uClassId;
    rEntry.m_uCategory = a_uCategory;
    return true;
}

const CKCoreFactory::oSEntry* CKCoreFactory::Find(std::uint16_t a_uCategory, std::uint16_t a_uClassId) const
{
    if (a_uCategory >= CategoryCount || a_uClassId >= m_aTables[a_uCategory].m_uCount)
        return nullptr;
    const oSEntry& rEntry = m_aTables[a_uCategory].m_pEntries[a_uClassId];
    return rEntry.m_pfnCreate ? &rEntry : nullptr;
}

CKYellowPages* oGetLegacyYellowPages()
{
    return s_pLegacyYellowPages;
}

CKCoreFactory* oGetLegacyFactory()
{
    return s_pLegacyFactory;
}

CKCoreManager* oGetLegacyCoreManager()
{
    return s_pLegacyCoreManager;
}

CFileIOManager* oGetLegacyFileIOManager()
{
    return s_pLegacyFileIOManager;
}

void CreateCoreSingletons()
{
    // The legacy core lives until the process ends, as the factory's tables
    // must: nothing destroys it.
    s_pLegacyYellowPages = new CKYellowPages();
    s_pLegacyFactory = new CKCoreFactory();
    s_pLegacyYellowPages->m_pFactory = s_pLegacyFactory;
    s_pLegacyCoreManager = new CKCoreManager();
    s_pLegacyYellowPages->m_pCoreManager = s_pLegacyCoreManager;
    s_pLegacyFileIOManager = new CFileIOManager();
    s_pLegacyYellowPages->m_pFileIOManager = s_pLegacyFileIOManager;
}

bool oRegisterLegacyClass(std::uint16_t a_uCategory, std::uint16_t a_uClassId, CKCoreFactory::oFnCreate a_pfnCreate,
                          CKCoreFactory::oFnDestroy a_pfnDestroy, CKCoreFactory::oFnCreateArray a_pfnCreateArray,
                          CKCoreFactory::oFnDestroyArray a_pfnDestroyArray)
{
    if (s_bLegacyCoreMissing)
    {
        s_bLegacyCoreMissing = false;
        CreateCoreSingletons();
    }
    return s_pLegacyFactory->Register(a_uCategory, a_uClassId, a_pfnCreate, a_pfnDestroy, a_pfnCreateArray,
                                      a_pfnDestroyArray);
}
