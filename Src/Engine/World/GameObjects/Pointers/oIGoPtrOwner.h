#pragma once

#include "Kernel/Containers/oCTVector.h"
#include "Kernel/Text/oCTString.h"

#include <cstdint>

class oCGameObject;
class oIGoPtr;
class oIGoPtrOwnerContextLister;

// Why a pointer gained or lost its target, as its owner is told.
enum class oEGoPtrLinkReason : std::uint32_t
{
    PathChanged = 0, // ChangePath replaced the path
    Resolve = 1,     // re-resolution found another object
    Link = 2,        // linking at registration; every other release
};

// The path a new pointer starts with: "scene:", "level:", "sib:" or, for
// None and any other value, the default path.
enum class oEGoPtrScope : std::uint32_t
{
    Scene = 0,
    Level = 1,
    Sibling = 2,
    None = 3,
};

// The object that holds game-object pointers and knows where their scopes
// are: it finds a name in a scope, lists the loaded contexts (levels) and is
// told each time one of its pointers gains or loses its target. Names and
// scopes are handed over as descriptors into the pointer's own path: they
// are not terminated and do not outlive the call.
class oIGoPtrOwner
{
public:
    virtual ~oIGoPtrOwner() = default;

    // The objects that make up the scope; a shared empty collection
    // (oSharedEmptyGoArray) when the owner has none.
    virtual const oCTVector<oCGameObject*>& GetScopeRoot(const oSStringRef& a_rScope) = 0;
    // The object of that name in that scope, or null.
    virtual oCGameObject* FindGo(const oSStringRef& a_rName, const oSStringRef& a_rScope) = 0;
    // Passes the name of every loaded context to the lister.
    virtual void ListContexts(oIGoPtrOwnerContextLister& a_rLister) = 0;
    // After a_pPointer got a target.
    virtual void OnGoPtrLinked(oEGoPtrLinkReason /*a_eReason*/, oIGoPtr* /*a_pPointer*/) {}
    // When a_pPointer is about to drop its target (it still holds it).
    virtual void OnGoPtrUnlinked(oEGoPtrLinkReason /*a_eReason*/, oIGoPtr* /*a_pPointer*/) {}
};

// Receives the names of an owner's contexts (ListContexts).
class oIGoPtrOwnerContextLister
{
public:
    virtual ~oIGoPtrOwnerContextLister() = default;
    virtual void OnContext(const oSStringRef& a_rName) = 0;
};

// Tells whether the context a path's scope names is listed: the path begins
// with the listed name immediately followed by a colon. The path is not
// copied and must outlive the lister.
class _oCGoPtrContextLoadedLister : public oIGoPtrOwnerContextLister
{
public:
    explicit _oCGoPtrContextLoadedLister(const oSStringRef& a_rPath) : m_rPath(a_rPath) {}

    void OnContext(const oSStringRef& a_rName) override;
    bool IsFound() const { return m_bFound; }

private:
    const oSStringRef& m_rPath;
    bool m_bFound = false;
};

// The process-wide empty collection answered for "sib" and for scopes an
// owner cannot reach. Never changed.
const oCTVector<oCGameObject*>& oSharedEmptyGoArray();
