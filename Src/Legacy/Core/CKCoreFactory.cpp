/*
 * Maps a category and class id to the functions that create and destroy legacy objects, and holds
 * the core singletons behind the getters. Each category has a table indexed directly by class id,
 * which Register grows and Find reads for the create and destroy calls. The first registration
 * creates the singletons, so it can come from a static initialiser. Every oRegisterLegacyClass
 * call is also logged, and oRestoreLegacyCore replays the log into a new factory after a teardown.
 */
#include "Legacy/Core/CKCoreFactory.h"

#include "Legacy/Core/CFileIOManager.h"
#include "Legacy/Core/CKCoreManager.h"
#include "Legacy/Core/CKYellowPages.h"
#include "Legacy/Core/IKBaseClass.h"
#include "Legacy/Core/KStartParams.h"

#include <cstdlib>
#include <new>
#include <vector>

namespace
{
constexpr std::uint32_t s_uFactoryGranule = 20;

// Constant-initialised, so registrations from any static initialiser see
// them before anything dynamic has run.
constinit bool s_bLegacyCoreMissing = true;
constinit CKYellowPages* s_pLegacyYellowPages = nullptr;
constinit CKCoreFactory* s_pLegacyFactory = nullptr;
constinit CKCoreManager* s_pLegacyCoreManager = nullptr;
constinit CFileIOManager* s_pLegacyFileIOManager = nullptr;
} // namespace

CKCoreFactory::CKCoreFactory()
{
    for (oSTable& rTable : m_aTables)
    {
        rTable.m_pEntries = static_cast<oSEntry*>(std::calloc(s_uFactoryGranule, sizeof(oSEntry)));
        // A failed allocation leaves capacity 0, and the first Register for the category then
        // tries again through realloc.
        rTable.m_uCapacity = rTable.m_pEntries ? s_uFactoryGranule : 0;
    }
}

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
            // Rounds up to whole granules: class id 45 needs 46 entries and gets (46 / 20 + 1) *
            // 20 = 60. The entries are moved as raw bytes, so oSEntry must stay trivially
            // copyable.
            const std::uint32_t uCapacity = (uCount / s_uFactoryGranule + 1) * s_uFactoryGranule;
            void* pGrown = std::realloc(rTable.m_pEntries, uCapacity * sizeof(oSEntry));
            // The old table is still valid and unchanged after a failed realloc, so the earlier
            // registrations keep working.
            if (!pGrown)
                return false;
            rTable.m_pEntries = static_cast<oSEntry*>(pGrown);
            rTable.m_uCapacity = uCapacity;
        }
        // Ids skipped on the way are constructed too, because Find may read them: if id 5 is the
        // first one registered, entries 0 to 5 are made.
        for (std::uint32_t i = rTable.m_uCount; i < uCount; ++i)
            new (&rTable.m_pEntries[i]) oSEntry();
        rTable.m_uCount = uCount;
    }
    oSEntry& rEntry = rTable.m_pEntries[a_uClassId];
    rEntry.m_pfnCreate = a_pfnCreate;
    rEntry.m_pfnDestroy = a_pfnDestroy;
    rEntry.m_pfnCreateArray = a_pfnCreateArray;
    rEntry.m_pfnDestroyArray = a_pfnDestroyArray;
    // Registering an id again replaces its entry and drops its array passes, so SetArrayPasses has
    // to be called after Register.
    rEntry.m_oArrayPasses = oSArrayPasses{};
    rEntry.m_uClassId = a_uClassId;
    rEntry.m_uCategory = a_uCategory;
    return true;
}

bool CKCoreFactory::SetArrayPasses(std::uint16_t a_uCategory, std::uint16_t a_uClassId, const oSArrayPasses& a_rPasses)
{
    if (!Find(a_uCategory, a_uClassId))
        return false;
    // Find answers a const entry and serves only as the check; the write goes through the table
    // itself.
    m_aTables[a_uCategory].m_pEntries[a_uClassId].m_oArrayPasses = a_rPasses;
    return true;
}

// The answer points into the table, and a later Register may move that table, so it must not be
// kept across registrations. An entry without a create function counts as not registered.
const CKCoreFactory::oSEntry* CKCoreFactory::Find(std::uint32_t a_uCategory, std::uint32_t a_uClassId) const
{
    if (a_uCategory >= CategoryCount || a_uClassId >= m_aTables[a_uCategory].m_uCount)
        return nullptr;
    const oSEntry& rEntry = m_aTables[a_uCategory].m_pEntries[a_uClassId];
    return rEntry.m_pfnCreate ? &rEntry : nullptr;
}

std::uint32_t CKCoreFactory::GetLastId(std::uint32_t a_uCategory) const
{
    // The answer 0 can mean an unknown category, an empty table or a table holding just id 0.
    if (a_uCategory >= CategoryCount || m_aTables[a_uCategory].m_uCount == 0)
        return 0;
    return m_aTables[a_uCategory].m_uCount - 1;
}

IKBaseClass* CKCoreFactory::Create(std::uint32_t a_uCategory, std::uint32_t a_uClassId) const
{
    const oSEntry* pEntry = Find(a_uCategory, a_uClassId);
    // Find has already made sure that the create function is not null.
    return pEntry ? pEntry->m_pfnCreate() : nullptr;
}

IKBaseClass* CKCoreFactory::CreateByClassWord(std::uint32_t a_uClassWord) const
{
    return Create(KRefCategory(a_uClassWord), KRefClassId(a_uClassWord));
}

IKBaseClass* CKCoreFactory::CreateArray(std::uint32_t a_uCategory, std::uint32_t a_uClassId, std::uint32_t a_uCount,
                                        std::uint32_t* a_puElementSize) const
{
    const oSEntry* pEntry = Find(a_uCategory, a_uClassId);
    // The array functions are optional and Find does not check them. When the answer is null for
    // that reason, a_puElementSize is not written.
    return pEntry && pEntry->m_pfnCreateArray ? pEntry->m_pfnCreateArray(a_uCount, a_puElementSize) : nullptr;
}

const CKCoreFactory::oSEntry* CKCoreFactory::FindFor(const IKBaseClass* a_pObject) const
{
    if (!a_pObject)
        return nullptr;
    // The object names its own class, so it must report the category and id it was registered
    // under, or Destroy picks another entry or none.
    const int iCategory = a_pObject->GetClassCategory(), iClassId = a_pObject->GetClassId();
    if (iCategory < 0 || iClassId < 0)
        return nullptr;
    return Find(std::uint32_t(iCategory), std::uint32_t(iClassId));
}

void CKCoreFactory::Destroy(IKBaseClass* a_pObject) const
{
    const oSEntry* pEntry = FindFor(a_pObject);
    // An object whose class is not registered, or has no destroy function, is left as it is.
    if (pEntry && pEntry->m_pfnDestroy)
        pEntry->m_pfnDestroy(a_pObject);
}

void CKCoreFactory::DestroyArray(IKBaseClass* a_pFirst) const
{
    // The first element's class decides for the whole array.
    const oSEntry* pEntry = FindFor(a_pFirst);
    if (pEntry && pEntry->m_pfnDestroyArray)
        pEntry->m_pfnDestroyArray(a_pFirst);
}

// The getters create nothing: they answer null before CreateCoreSingletons has run and after
// DestroyCoreSingletons.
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
    // Cleared first, so that a call to oRestoreLegacyCore from one of the constructors below
    // returns instead of creating a second set.
    s_bLegacyCoreMissing = false;
    // The yellow pages come first because each later object is handed to them as soon as it
    // exists.
    s_pLegacyYellowPages = new CKYellowPages();
    s_pLegacyYellowPages->SetStartParams(&KGetStartParams());
    s_pLegacyFactory = new CKCoreFactory();
    s_pLegacyYellowPages->SetFactory(s_pLegacyFactory);
    s_pLegacyCoreManager = new CKCoreManager();
    s_pLegacyYellowPages->SetCoreManager(s_pLegacyCoreManager);
    s_pLegacyFileIOManager = new CFileIOManager();
    s_pLegacyYellowPages->SetFileIOManager(s_pLegacyFileIOManager);
}

void DestroyCoreSingletons()
{
    delete s_pLegacyFileIOManager;
    s_pLegacyFileIOManager = nullptr;
    delete s_pLegacyCoreManager;
    s_pLegacyCoreManager = nullptr;
    delete s_pLegacyFactory;
    s_pLegacyFactory = nullptr;
    // The yellow pages go last, with their pointers to the deleted objects cleared before their
    // own destructor runs.
    if (s_pLegacyYellowPages)
    {
        s_pLegacyYellowPages->SetFileIOManager(nullptr);
        s_pLegacyYellowPages->SetCoreManager(nullptr);
        s_pLegacyYellowPages->SetFactory(nullptr);
    }
    delete s_pLegacyYellowPages;
    s_pLegacyYellowPages = nullptr;
    // The next registration or restore creates the singletons again; the registration log is not
    // touched by the teardown.
    s_bLegacyCoreMissing = true;
}

namespace
{
// Every registration made, in order, so that the legacy start can register
// the classes again with a factory made after the core objects were torn
// down (static initialisers run once per process).
struct SLegacyRegistration
{
    std::uint16_t m_uCategory;
    std::uint16_t m_uClassId;
    CKCoreFactory::oFnCreate m_pfnCreate;
    CKCoreFactory::oFnDestroy m_pfnDestroy;
    CKCoreFactory::oFnCreateArray m_pfnCreateArray;
    CKCoreFactory::oFnDestroyArray m_pfnDestroyArray;
    // A copy of its own, since the factory's copy goes away with its tables.
    CKCoreFactory::oSArrayPasses m_oArrayPasses;
};
std::vector<SLegacyRegistration>& LegacyRegistrationLog()
{
    // A local static is constructed on first use, so the log is ready for a static initialiser in
    // any translation unit, whatever their order.
    static std::vector<SLegacyRegistration> s_vLog;
    return s_vLog;
}
} // namespace

void oRestoreLegacyCore()
{
    if (!s_bLegacyCoreMissing)
        return;
    CreateCoreSingletons();
    // This calls Register directly because oRegisterLegacyClass would append to the log during the
    // loop and could invalidate the iteration. Replaying in the original order lets the last
    // registration of a repeated id win again.
    for (const SLegacyRegistration& rEntry : LegacyRegistrationLog())
        if (s_pLegacyFactory->Register(rEntry.m_uCategory, rEntry.m_uClassId, rEntry.m_pfnCreate, rEntry.m_pfnDestroy,
                                       rEntry.m_pfnCreateArray, rEntry.m_pfnDestroyArray))
            s_pLegacyFactory->SetArrayPasses(rEntry.m_uCategory, rEntry.m_uClassId, rEntry.m_oArrayPasses);
}

bool oRegisterLegacyClass(std::uint16_t a_uCategory, std::uint16_t a_uClassId, CKCoreFactory::oFnCreate a_pfnCreate,
                          CKCoreFactory::oFnDestroy a_pfnDestroy, CKCoreFactory::oFnCreateArray a_pfnCreateArray,
                          CKCoreFactory::oFnDestroyArray a_pfnDestroyArray,
                          const CKCoreFactory::oSArrayPasses& a_rPasses)
{
    if (s_bLegacyCoreMissing)
        CreateCoreSingletons();
    // Logged before the factory is asked, so a refused registration is tried again at the next
    // restore.
    LegacyRegistrationLog().push_back(
        {a_uCategory, a_uClassId, a_pfnCreate, a_pfnDestroy, a_pfnCreateArray, a_pfnDestroyArray, a_rPasses});
    if (!s_pLegacyFactory->Register(a_uCategory, a_uClassId, a_pfnCreate, a_pfnDestroy, a_pfnCreateArray,
                                    a_pfnDestroyArray))
        return false;
    s_pLegacyFactory->SetArrayPasses(a_uCategory, a_uClassId, a_rPasses);
    return true;
}
