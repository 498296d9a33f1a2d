#pragma once

#include "Engine/World/GameObjects/Pointers/oIGoPtrOwner.h"

// Owners for records that hold pointers but know no scopes themselves (list
// entries, save entries, sequence elements, component settings): they
// forward the three questions to the owner they are attached to and answer
// nothing (null, the shared empty collection, no context) without one.
// Link notifications are not forwarded. Nothing is reference counted: the
// owner forwarded to must outlive the relay.
class oIGoPtrOwnerRelay : public oIGoPtrOwner
{
public:
    const oCTVector<oCGameObject*>& GetScopeRoot(const oSStringRef& a_rScope) override;
    oCGameObject* FindGo(const oSStringRef& a_rName, const oSStringRef& a_rScope) override;
    void ListContexts(oIGoPtrOwnerContextLister& a_rLister) override;

    // The owner to forward to, or null.
    virtual oIGoPtrOwner* GetRelayTarget() const = 0;
};

// A relay to an owner its record sets when it is attached.
class oCGoPtrOwnerRelay : public oIGoPtrOwnerRelay
{
public:
    oIGoPtrOwner* GetRelayTarget() const override { return m_pRelayOwner; }
    void SetRelayTarget(oIGoPtrOwner* a_pOwner) { m_pRelayOwner = a_pOwner; }

protected:
    oIGoPtrOwner* m_pRelayOwner = nullptr;
};

// A relay to a game object's owner part (entity-component settings forward
// to the game object of their entity).
class oCGoPtrOwnerGoRelay : public oIGoPtrOwnerRelay
{
public:
    // The object's owner part, or null without an object.
    oIGoPtrOwner* GetRelayTarget() const override;
    virtual void SetGo(oCGameObject* a_pObject) { m_pRelayGo = a_pObject; }
    oCGameObject* GetGo() const { return m_pRelayGo; }

protected:
    oCGameObject* m_pRelayGo = nullptr;
};
