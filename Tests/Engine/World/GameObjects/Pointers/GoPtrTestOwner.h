/*
 * Supplies an owner for pointer tests that holds real game objects and answers lookups from them
 * by exact scope and name. It logs every lookup and each link or unlink notice in the order they
 * arrive, so a test sets up objects, clears the log where needed, acts, and then compares the log.
 */
#pragma once

#include "Engine/World/GameObjects/Pointers/oIGoPtr.h"
#include "Engine/World/GameObjects/oCGameObject.h"

#include <memory>
#include <string>
#include <vector>

namespace oGoPtrTest
{
// One notification an owner received.
struct oSEvent
{
    bool m_bLinked = false;
    oEGoPtrLinkReason m_eReason = oEGoPtrLinkReason::Link;
    const oIGoPtr* m_pPointer = nullptr;
    const oCGameObject* m_pTarget = nullptr;
    // Compares addresses only and follows none of them, so an event can still be compared after
    // its pointer or target is gone.
    bool operator==(const oSEvent&) const = default;
};

// An owner over named objects in named scopes; it records every
// notification and every question it was asked.
class oCOwner : public oIGoPtrOwner
{
public:
    // A new object named a_pszName in the scope; the owner keeps it.
    oCGameObject* Add(const char* a_pszScope, const char* a_pszName)
    {
        auto pObject = std::make_unique<oCGameObject>();
        pObject->SetName(oCString(a_pszName));
        oCGameObject* p = pObject.get();
        // The object sits behind a unique_ptr, so the returned address stays valid when the vector
        // grows.
        m_vEntries.push_back({a_pszScope, std::move(pObject)});
        return p;
    }
    void Remove(const oCGameObject* a_pObject)
    {
        // Erasing the entry destroys the object. An address that is not in the list changes
        // nothing.
        std::erase_if(m_vEntries, [a_pObject](const oSEntry& e) { return e.m_pObject.get() == a_pObject; });
    }

    const oCTVector<oCGameObject*>& GetScopeRoot(const oSStringRef&) override
    {
        return oSharedEmptyGoArray();
    }
    oCGameObject* FindGo(const oSStringRef& a_rName, const oSStringRef& a_rScope) override
    {
        // Logged before the search, so misses count too; the path "A" shows up as "scene|A".
        m_vAsked.push_back(std::string(a_rScope.AsStdView()) + "|" + std::string(a_rName.AsStdView()));
        // The first entry with equal scope and name wins. The name is read from the object at each
        // lookup, so a renamed object is found under its new name.
        for (const oSEntry& rEntry : m_vEntries)
            if (rEntry.m_sScope == a_rScope.AsStdView() && a_rName.Equals(rEntry.m_pObject->GetName()))
                return rEntry.m_pObject.get();
        return nullptr;
    }
    void ListContexts(oIGoPtrOwnerContextLister& a_rLister) override
    {
        for (const std::string& rsContext : m_vsContexts)
            a_rLister.OnContext(oSStringRef(rsContext));
    }
    void OnGoPtrLinked(oEGoPtrLinkReason a_eReason, oIGoPtr* a_pPointer) override
    {
        m_vEvents.push_back({true, a_eReason, a_pPointer, a_pPointer->GetTarget()});
    }
    void OnGoPtrUnlinked(oEGoPtrLinkReason a_eReason, oIGoPtr* a_pPointer) override
    {
        // The target is read at the time of the notice: null if the pointer has already let go,
        // otherwise the object it is about to drop.
        m_vEvents.push_back({false, a_eReason, a_pPointer, a_pPointer->GetTarget()});
    }

    std::vector<std::string> m_vsContexts;
    std::vector<oSEvent> m_vEvents;
    std::vector<std::string> m_vAsked;

private:
    struct oSEntry
    {
        std::string m_sScope;
        std::unique_ptr<oCGameObject> m_pObject;
    };
    std::vector<oSEntry> m_vEntries;
};

inline std::string Text(const oSStringRef& a_rText)
{
    return std::string(a_rText.AsStdView());
}
} // namespace oGoPtrTest
