#pragma once

#include "Kernel/Containers/oCTVector.h"
#include "Common/Reflection/oSMetaTypeKey.h"

#include <cstdint>

class oCMetaClass;
class oIMetaClass;
class oIMetaType;

// The class registries. Three lists, created together on first use by
// oEnsureMetaRegistries (never before): the class registry (every meta class,
// in registration order), the creation queue (creation callbacks queued by
// static initialisers, in queueing order) and the registration list (entry i
// is the member-registration function of class i, or null).
//
// Reflection is built, registered and torn down on the main thread without
// locks; after start-up the registries are only read. The stop of the
// creation hook destroys every meta class and the registries; from then on
// the lookups answer null.

using oFnCreateMetaClass = void (*)();
using oFnRegisterMembers = void (*)(oIMetaClass* a_pClass);
using oFnForEachMetaClass = std::uint32_t (*)(void* a_pUser, oIMetaClass* a_pClass);
using oFnForEachSubclass = void* (*)(void* a_pUser, oIMetaClass* a_pClass);

// The value of a class's static meta-class pointer until its creation
// callback has run.
inline oIMetaClass* oMetaClassNotCreated()
{
    return reinterpret_cast<oIMetaClass*>(~static_cast<std::uintptr_t>(0));
}
// The same marker where a meta type is expected. The marker is never
// converted between the two pointer types: it points at no object.
inline oIMetaType* oMetaTypeNotCreated()
{
    return reinterpret_cast<oIMetaType*>(~static_cast<std::uintptr_t>(0));
}
// A meta class as a meta type, the not-created marker kept as the marker.
oIMetaType* oAsMetaType(oIMetaClass* a_pClass);

// Creates the three registries when they do not exist. Their first creation
// also queues the built-in classes ("void", "oCNullClass" and the sixteen
// native types), so that these always open the class registry in that order.
void oEnsureMetaRegistries();
bool oMetaRegistriesExist();
// Appends a creation callback to the creation queue.
void oQueueMetaClassCreation(oFnCreateMetaClass a_pfnCreate);
// Runs the queued creation callbacks that have not run yet, in queue order,
// including any queued while it runs.
void oUpdateMetaRegistry();
// Appends the class to the class registry and its member-registration
// function (null for none) to the registration list (entry i belongs to
// class i until hook 4000 frees the list).
void oRegisterMetaClass(oIMetaClass* a_pClass, oFnRegisterMembers a_pfnRegisterMembers);
// For a class created after the start-up hooks it missed: its default aspect
// when hook 7000 has run, its members when hook 4000 has run. Creation
// callbacks call it last, once the class is linked to its base.
void oCompleteLateMetaClass(oIMetaClass* a_pClass, oFnRegisterMembers a_pfnRegisterMembers);

// The creation protocol of a meta class found by a key of more than its class
// id (collections, pointers, strings): a registered class whose key equals
// the one a_pfnPushKey builds is stored in the static pointer. Otherwise
// a_pfnNew builds the class, which is stored at once (so that anything that
// runs from here on sees it), a_pfnBeforeRegister runs when given (the
// creation of a class this one needs), and the class is registered with
// a_pfnRegisterMembers (null for none) and completed late.
void oCreateKeyedMetaClass(std::uint8_t (*a_pfnPushKey)(oSMetaTypeKey& a_rKey), oIMetaClass* (*a_pfnNew)(),
                           oFnCreateMetaClass a_pfnBeforeRegister, oFnRegisterMembers a_pfnRegisterMembers,
                           std::uintptr_t& a_ruStaticMetaClass);

// Lookups: linear, first match in registry order, null when nothing matches
// or when the registries do not exist.
oIMetaClass* oFindMetaClassById(std::uint32_t a_uClassId);
// Each class pushes its key into a zeroed key; the eight ids and the const
// mask are compared.
oIMetaClass* oFindMetaClassByKey(const oSMetaTypeKey& a_rKey);
// Exact, byte for byte.
oIMetaClass* oFindMetaClassByName(const char* a_szName);
// As oFindMetaClassByName when a_bCaseSensitive, else ignoring ASCII case.
oIMetaClass* oLookupMetaClassByName(const char* a_szName, bool a_bCaseSensitive);
bool oIsMetaClassRegistered(const oIMetaClass* a_pClass);
// The class registry itself, for iteration; null when it does not exist.
const oCTVector<oIMetaClass*>* oGetMetaClassRegistry();
// The registration list (parallel to the class registry until hook 4000
// frees it); null when it does not exist.
const oCTVector<oFnRegisterMembers>* oGetMetaRegistrationList();
// Number of queued creation callbacks not yet freed by hook 4000.
std::uint32_t oGetMetaCreationQueueCount();

// The "void" class (id 2, size and alignment 0, Native): the registered
// class named "void", created and registered on first request.
oIMetaClass* oGetVoidMetaClass();
// The registered "void" class, or null; creates nothing.
oIMetaClass* oFindVoidMetaClass();
// Makes sure the null class "oCNullClass" (id 1) exists; returns it.
oIMetaClass* oGetNullMetaClass();

// Appends every registered class other than a_pBase that is a kind of it, in
// registry order; Abstract classes only when a_bIncludeAbstract. a_rOut is not
// cleared.
void oGetDerivedMetaClasses(oIMetaClass* a_pBase, oCTVector<oIMetaClass*>& a_rOut, bool a_bIncludeAbstract);
// Calls a_pfn for every registered class other than a_pBase that is a kind
// of it, until a call answers non-zero; returns that answer (0 otherwise).
std::uint32_t oForEachDerivedMetaClass(oIMetaClass* a_pBase, oFnForEachMetaClass a_pfn, void* a_pUser);
// Calls a_pfn for every registered class whose base is a_pBase, until a call
// answers non-null; returns that answer.
void* oForEachDirectSubclass(oIMetaClass* a_pBase, oFnForEachSubclass a_pfn, void* a_pUser);
void oGetDirectSubclasses(oIMetaClass* a_pBase, oCTVector<oIMetaClass*>& a_rOut);

// Destroys every registered class (registry order) and the three registries;
// afterwards the registries do not exist. Nothing when they do not exist.
void oDestroyMetaRegistries();

// The start-up hooks of reflection, registered with the hook list at these
// priorities (start from the highest, stop in reverse).
inline constexpr std::uint32_t oMetaHookPriorityCreateClasses = 7000;
inline constexpr std::uint32_t oMetaHookPriorityRegisterMembers = 4000;
inline constexpr std::uint32_t oMetaHookPriorityBufferObjects = 3900;
inline constexpr std::uint32_t oMetaHookPriorityDeriveLabels = 3800;
inline constexpr std::uint32_t oMetaHookPriorityVisitClassTree = 3701;
inline constexpr std::uint32_t oMetaHookPriorityBuildNames = 3700;

// 7000. Start: every queued creation callback, then SetupDefaultAspect on
// every class whose DefaultAspectReady flag is clear. Stop:
// oDestroyMetaRegistries.
void oMetaHookCreateClasses(bool a_bStart);
// 4000. Start: every non-null registration entry, with the registration
// context reset before each; then the creation queue and the registration
// list are freed.
void oMetaHookRegisterMembers(bool a_bStart);
// 3701. Start: VisitClassTree on every class without a base.
void oMetaHookVisitClassTree(bool a_bStart);
// 3700. Start: BuildNames on every class; stop: ClearNames on every class.
void oMetaHookBuildNames(bool a_bStart);
