/*
 * Holds the process's meta classes, the callbacks that create them and the functions that register
 * their members, all reached through one static record. Callbacks are queued, oUpdateMetaRegistry
 * runs them, and the classes they build enter the registry through oRegisterMetaClass. The hook
 * functions near the end drive this in stages: creation, member registration, the class tree, then
 * names. A class that arrives after a stage catches up through oCompleteLateMetaClass. Lookups are
 * linear scans over oGetMetaClassRegistry, so they find nothing before the lists exist or once
 * teardown has begun.
 */
#include "Common/Reflection/oMetaRegistry.h"

#include "Common/Reflection/oCMetaClass.h"
#include "Common/Reflection/oCTNativeMetaClass.h"
#include "Common/Reflection/oMetaAlloc.h"
#include "Common/Reflection/oSMetaRegistrationContext.h"

#include <strings.h>

#include <cstring>

namespace
{
// The registries. A plain record in static storage, valid before dynamic
// initialisation: the lists themselves are allocated by the first
// oEnsureMetaRegistries.
struct oSMetaRegistries
{
    // Owns its classes: oDestroyMetaRegistries deletes each entry.
    oCTVector<oIMetaClass*>* m_pClasses;
    oCTVector<oFnCreateMetaClass>* m_pCreationQueue;
    // Shares its indices with m_pClasses until the member hook clears it, so neither list may be
    // reordered or added to alone before then.
    oCTVector<oFnRegisterMembers>* m_pRegistrations;
    std::uint32_t m_uCreationsRun;   // creation callbacks already run
    // Guards the three pointers above, which may be used only while this is true.
    bool m_bExist;
    bool m_bClassesCreated;          // hook 7000 has started
    bool m_bMembersRegistered;       // hook 4000 has run
};

oSMetaRegistries& oRegistries()
{
    // constinit demands compile-time initialisation, so a static initialiser in another
    // translation unit can queue a callback whatever the order in which units are initialised.
    static constinit oSMetaRegistries s_oRegistries = {};
    return s_oRegistries;
}

bool oEqualsIgnoringCase(const char* a_szA, const char* a_szB)
{
    return strcasecmp(a_szA, a_szB) == 0;
}
} // namespace

void oEnsureMetaRegistries()
{
    oSMetaRegistries& r = oRegistries();
    if (r.m_bExist)
        return;
    r.m_pClasses = oMetaNew<oCTVector<oIMetaClass*>>();
    r.m_pCreationQueue = oMetaNew<oCTVector<oFnCreateMetaClass>>();
    r.m_pRegistrations = oMetaNew<oCTVector<oFnRegisterMembers>>();
    r.m_uCreationsRun = 0;
    r.m_bClassesCreated = false;
    r.m_bMembersRegistered = false;
    // Set before the built-in classes are queued: queueing through oQueueMetaClassCreation
    // re-enters this function, which must then return at once instead of allocating a second set
    // of lists.
    r.m_bExist = true;
    // Runs inside the first ensure, ahead of the Add of whichever caller triggered it, so the
    // built-in callbacks come first in the queue.
    oQueueBuiltinMetaClassCreations();
}

bool oMetaRegistriesExist()
{
    return oRegistries().m_bExist;
}

void oQueueMetaClassCreation(oFnCreateMetaClass a_pfnCreate)
{
    oEnsureMetaRegistries();
    oRegistries().m_pCreationQueue->Add(a_pfnCreate);
}

void oUpdateMetaRegistry()
{
    oEnsureMetaRegistries();
    oSMetaRegistries& r = oRegistries();
    // A callback may queue further callbacks (the queue can move) and may run
    // other classes' callbacks directly (they find their class and stop).
    while (r.m_bExist && r.m_uCreationsRun < r.m_pCreationQueue->Count())
    {
        const oFnCreateMetaClass pfnCreate = (*r.m_pCreationQueue)[r.m_uCreationsRun];
        // Advanced before the call so that a callback may re-enter this function. With three
        // callbacks queued, a nested call from the first runs the second and third, and the outer
        // loop then finds 3 < 3 false and ends.
        ++r.m_uCreationsRun;
        pfnCreate();
    }
}

// Does not look for duplicates; oCreateKeyedMetaClass and oGetVoidMetaClass search before they
// register. A null member function still takes an entry, which keeps the two lists in step.
void oRegisterMetaClass(oIMetaClass* a_pClass, oFnRegisterMembers a_pfnRegisterMembers)
{
    oEnsureMetaRegistries();
    oSMetaRegistries& r = oRegistries();
    r.m_pClasses->Add(a_pClass);
    // Once member registration is over the list is gone; a late class
    // registers its members through oCompleteLateMetaClass.
    if (!r.m_bMembersRegistered)
        r.m_pRegistrations->Add(a_pfnRegisterMembers);
}

// A class created between hooks 7000 and 4000 gets its default aspect here, while its members wait
// for the registration list. After hook 4000 both happen here. oRegisterMetaClass tests the same
// m_bMembersRegistered flag, so a member function is either listed or run directly, not both.
void oCompleteLateMetaClass(oIMetaClass* a_pClass, oFnRegisterMembers a_pfnRegisterMembers)
{
    const oSMetaRegistries& r = oRegistries();
    if (!r.m_bExist)
        return;
    if (r.m_bClassesCreated && !a_pClass->HasFlag(oEMetaItemFlag::DefaultAspectReady))
        a_pClass->SetupDefaultAspect();
    if (r.m_bMembersRegistered && a_pfnRegisterMembers)
    {
        // The context is shared by all registrations: the first reset drops what an earlier one
        // left, the second leaves nothing behind from this one.
        oGetMetaRegistrationContext().Reset();
        a_pfnRegisterMembers(a_pClass);
        oGetMetaRegistrationContext().Reset();
    }
}

void oCreateKeyedMetaClass(std::uint8_t (*a_pfnPushKey)(oSMetaTypeKey& a_rKey), oIMetaClass* (*a_pfnNew)(),
                           oFnCreateMetaClass a_pfnBeforeRegister, oFnRegisterMembers a_pfnRegisterMembers,
                           std::uintptr_t& a_ruStaticMetaClass)
{
    oEnsureMetaRegistries();
    oSMetaTypeKey oKey;
    a_pfnPushKey(oKey);
    // Running the creation again for an equal key builds nothing, and several static pointers can
    // end up naming the same class.
    if (oIMetaClass* pFound = oFindMetaClassByKey(oKey))
    {
        a_ruStaticMetaClass = reinterpret_cast<std::uintptr_t>(pFound);
        return;
    }
    oIMetaClass* pClass = a_pfnNew();
    a_ruStaticMetaClass = reinterpret_cast<std::uintptr_t>(pClass);
    if (a_pfnBeforeRegister)
        a_pfnBeforeRegister();
    oRegisterMetaClass(pClass, a_pfnRegisterMembers);
    oCompleteLateMetaClass(pClass, a_pfnRegisterMembers);
}

// Answers the first class with this id. Classes that share an id and differ in the rest of their
// key can be told apart only by oFindMetaClassByKey.
oIMetaClass* oFindMetaClassById(std::uint32_t a_uClassId)
{
    const oCTVector<oIMetaClass*>* pClasses = oGetMetaClassRegistry();
    if (!pClasses)
        return nullptr;
    for (std::uint32_t i = 0; i < pClasses->Count(); ++i)
        if ((*pClasses)[i]->GetId() == a_uClassId)
            return (*pClasses)[i];
    return nullptr;
}

oIMetaClass* oFindMetaClassByKey(const oSMetaTypeKey& a_rKey)
{
    const oCTVector<oIMetaClass*>* pClasses = oGetMetaClassRegistry();
    if (!pClasses)
        return nullptr;
    for (std::uint32_t i = 0; i < pClasses->Count(); ++i)
    {
        // Declared inside the loop because PushTypeKey adds components: a reused key would still
        // hold those of the previous class.
        oSMetaTypeKey oKey;
        (*pClasses)[i]->PushTypeKey(oKey);
        if (oKey == a_rKey)
            return (*pClasses)[i];
    }
    return nullptr;
}

oIMetaClass* oFindMetaClassByName(const char* a_szName)
{
    return oLookupMetaClassByName(a_szName, true);
}

oIMetaClass* oLookupMetaClassByName(const char* a_szName, bool a_bCaseSensitive)
{
    const oCTVector<oIMetaClass*>* pClasses = oGetMetaClassRegistry();
    if (!pClasses || !a_szName)
        return nullptr;
    for (std::uint32_t i = 0; i < pClasses->Count(); ++i)
    {
        const char* szName = (*pClasses)[i]->GetNameText();
        if (a_bCaseSensitive ? std::strcmp(szName, a_szName) == 0 : oEqualsIgnoringCase(szName, a_szName))
            return (*pClasses)[i];
    }
    return nullptr;
}

// Compares addresses and never dereferences a_pClass, so the not-created marker may be passed and
// simply is not found.
bool oIsMetaClassRegistered(const oIMetaClass* a_pClass)
{
    const oCTVector<oIMetaClass*>* pClasses = oGetMetaClassRegistry();
    if (!pClasses)
        return false;
    for (std::uint32_t i = 0; i < pClasses->Count(); ++i)
        if ((*pClasses)[i] == a_pClass)
            return true;
    return false;
}

const oCTVector<oIMetaClass*>* oGetMetaClassRegistry()
{
    const oSMetaRegistries& r = oRegistries();
    return r.m_bExist ? r.m_pClasses : nullptr;
}

// After hook 4000 this answers an empty list, not null; null means that the registries do not
// exist.
const oCTVector<oFnRegisterMembers>* oGetMetaRegistrationList()
{
    const oSMetaRegistries& r = oRegistries();
    return r.m_bExist ? r.m_pRegistrations : nullptr;
}

// Counts callbacks that have already run too, since running one does not remove it from the queue.
std::uint32_t oGetMetaCreationQueueCount()
{
    const oSMetaRegistries& r = oRegistries();
    return r.m_bExist ? r.m_pCreationQueue->Count() : 0;
}

oIMetaClass* oFindVoidMetaClass()
{
    const oCTVector<oIMetaClass*>* pClasses = oGetMetaClassRegistry();
    if (!pClasses)
        return nullptr;
    for (std::uint32_t i = 0; i < pClasses->Count(); ++i)
        if (std::strcmp((*pClasses)[i]->GetNameText(), "void") == 0)
            return (*pClasses)[i];
    return nullptr;
}

oIMetaClass* oGetVoidMetaClass()
{
    oEnsureMetaRegistries();
    if (oIMetaClass* pVoid = oFindVoidMetaClass())
        return pVoid;
    oCMetaClass* pVoid = oMetaNew<oCMetaClass>();
    pVoid->SetName("void");
    pVoid->SetId(2);
    pVoid->SetVersion(1, 0);
    pVoid->SetFlag(oEMetaItemFlag::Native, true);
    pVoid->SetSizeAlign(0, 0);
    oRegisterMetaClass(pVoid, nullptr);
    return pVoid;
}

oIMetaClass* oGetNullMetaClass()
{
    // Creation has to come first: until it has run, the static pointer holds the not-created
    // marker, not a class.
    oCNullMetaClass::CreateStaticMetaClass();
    return oCNullMetaClass::GetStaticMetaClass();
}

void oGetDerivedMetaClasses(oIMetaClass* a_pBase, oCTVector<oIMetaClass*>& a_rOut, bool a_bIncludeAbstract)
{
    const oCTVector<oIMetaClass*>* pClasses = oGetMetaClassRegistry();
    if (!pClasses)
        return;
    for (std::uint32_t i = 0; i < pClasses->Count(); ++i)
    {
        oIMetaClass* pClass = (*pClasses)[i];
        if (pClass == a_pBase || !pClass->IsKindOf(a_pBase))
            continue;
        if (!a_bIncludeAbstract && pClass->HasFlag(oEMetaItemFlag::Abstract))
            continue;
        a_rOut.Add(pClass);
    }
}

// Zero means both "no such class" and "every call answered zero", so a callback that wants to stop
// or report must answer non-zero. Count is read on each pass, so classes registered by a callback
// are visited as well.
std::uint32_t oForEachDerivedMetaClass(oIMetaClass* a_pBase, oFnForEachMetaClass a_pfn, void* a_pUser)
{
    const oCTVector<oIMetaClass*>* pClasses = oGetMetaClassRegistry();
    if (!pClasses)
        return 0;
    for (std::uint32_t i = 0; i < pClasses->Count(); ++i)
    {
        oIMetaClass* pClass = (*pClasses)[i];
        if (pClass == a_pBase || !pClass->IsKindOf(a_pBase))
            continue;
        if (const std::uint32_t uAnswer = a_pfn(a_pUser, pClass))
            return uAnswer;
    }
    return 0;
}

// Looks one level down only: with Circle derived from Shape and Shape from Item, asking for Item
// visits Shape but not Circle. A null base selects the classes that have no base.
void* oForEachDirectSubclass(oIMetaClass* a_pBase, oFnForEachSubclass a_pfn, void* a_pUser)
{
    const oCTVector<oIMetaClass*>* pClasses = oGetMetaClassRegistry();
    if (!pClasses)
        return nullptr;
    for (std::uint32_t i = 0; i < pClasses->Count(); ++i)
    {
        oIMetaClass* pClass = (*pClasses)[i];
        if (pClass->GetBase() != a_pBase)
            continue;
        if (void* pAnswer = a_pfn(a_pUser, pClass))
            return pAnswer;
    }
    return nullptr;
}

void oGetDirectSubclasses(oIMetaClass* a_pBase, oCTVector<oIMetaClass*>& a_rOut)
{
    const oCTVector<oIMetaClass*>* pClasses = oGetMetaClassRegistry();
    if (!pClasses)
        return;
    for (std::uint32_t i = 0; i < pClasses->Count(); ++i)
        if ((*pClasses)[i]->GetBase() == a_pBase)
            a_rOut.Add((*pClasses)[i]);
}

void oDestroyMetaRegistries()
{
    oSMetaRegistries& r = oRegistries();
    if (!r.m_bExist)
        return;
    // Lookups made while classes are destroyed must already answer null.
    r.m_bExist = false;
    // Uses the record's own pointer, because oGetMetaClassRegistry already answers null here. The
    // list must outlive the classes it is walked for.
    for (std::uint32_t i = 0; i < r.m_pClasses->Count(); ++i)
        oMetaDelete((*r.m_pClasses)[i]);
    oMetaDelete(r.m_pClasses);
    oMetaDelete(r.m_pCreationQueue);
    oMetaDelete(r.m_pRegistrations);
    // Clears the counter and the stage flags with the pointers, so a later oEnsureMetaRegistries
    // starts from nothing.
    r = oSMetaRegistries{};
}

void oMetaHookCreateClasses(bool a_bStart)
{
    if (!a_bStart)
    {
        oDestroyMetaRegistries();
        return;
    }
    oUpdateMetaRegistry();
    // Set before the loop so that a class created by a SetupDefaultAspect call is completed by
    // oCompleteLateMetaClass. If the loop reaches it as well, the flag test below skips it once
    // its aspect is ready.
    oRegistries().m_bClassesCreated = true;
    const oCTVector<oIMetaClass*>* pClasses = oGetMetaClassRegistry();
    for (std::uint32_t i = 0; pClasses && i < pClasses->Count(); ++i)
    {
        oIMetaClass* pClass = (*pClasses)[i];
        if (!pClass->HasFlag(oEMetaItemFlag::DefaultAspectReady))
            pClass->SetupDefaultAspect();
    }
}

void oMetaHookRegisterMembers(bool a_bStart)
{
    if (!a_bStart)
        return;
    oEnsureMetaRegistries();
    oSMetaRegistries& r = oRegistries();
    oSMetaRegistrationContext& rContext = oGetMetaRegistrationContext();
    // A registration function may create and register further classes (the
    // meta types of its members): they are visited as well.
    for (std::uint32_t i = 0; r.m_bExist && i < r.m_pRegistrations->Count(); ++i)
    {
        // Read again by index on each pass, since registering further classes can make the list
        // grow and move. The same index picks the class below, which is why the lists must stay
        // parallel.
        const oFnRegisterMembers pfnRegister = (*r.m_pRegistrations)[i];
        if (!pfnRegister)
            continue;
        rContext.Reset();
        pfnRegister((*r.m_pClasses)[i]);
    }
    rContext.Reset();
    // A registration function may have torn the registries down, which leaves the list pointers
    // null.
    if (!r.m_bExist)
        return;
    r.m_pCreationQueue->Clear();
    // Must go back to zero with the queue. If it stayed at 40, a callback queued next would sit at
    // index 0 with a count of 1, and 40 < 1 would keep it from running.
    r.m_uCreationsRun = 0;
    r.m_pRegistrations->Clear();
    // Set only after the loop. Set earlier, a class created during another's registration would
    // register its members at once and reset the shared context in the middle of that work.
    r.m_bMembersRegistered = true;
}

void oMetaHookVisitClassTree(bool a_bStart)
{
    if (!a_bStart)
        return;
    const oCTVector<oIMetaClass*>* pClasses = oGetMetaClassRegistry();
    for (std::uint32_t i = 0; pClasses && i < pClasses->Count(); ++i)
        if (!(*pClasses)[i]->GetBase())
            (*pClasses)[i]->VisitClassTree();
}

// Names are cleared before the classes go, because hooks stop in reverse order and this one
// therefore stops ahead of hook 7000.
void oMetaHookBuildNames(bool a_bStart)
{
    const oCTVector<oIMetaClass*>* pClasses = oGetMetaClassRegistry();
    for (std::uint32_t i = 0; pClasses && i < pClasses->Count(); ++i)
    {
        if (a_bStart)
            (*pClasses)[i]->BuildNames();
        else
            (*pClasses)[i]->ClearNames();
    }
}

oIMetaType* oAsMetaType(oIMetaClass* a_pClass)
{
    // Tested before the conversion: turning a derived pointer into a base pointer may shift the
    // address, and the marker would no longer compare equal. Null needs no test, as it converts to
    // null.
    if (a_pClass == oMetaClassNotCreated())
        return oMetaTypeNotCreated();
    return a_pClass;
}
