/*
 * Answers a component's questions about scopes, names, pointer contexts and listeners by passing
 * them to the game object it is attached to, with an empty result when there is none. It also
 * reads the component's stored block, including the extra reference in older files, and can send
 * the owner through a fresh registration. That last step may destroy owner and component alike, so
 * it runs under a life guard.
 */
#include "Engine/World/GameObjects/oCGoComponent.h"

#include "Kernel/Serialize/oISerializer.h"
#include "Engine/World/GameObjects/oCGameObject.h"
#include "Engine/World/GameObjects/oCGoSettingsRef.h"
#include "Engine/World/GameObjects/Pointers/oGoPtrScopes.h"

oMETA_CLASS_DEFINE_CONCRETE(oCGoComponent, oCGoComponent::ClassId, oIGameAtom, oEMetaRoute::Virtual)

void oCGoComponent::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Component"));
    a_pClass->SetVersion(1, 3);
}

bool oCGoComponent::Serialize(oISerializer& a_rSerializer)
{
    if (!oIGameAtom::Serialize(a_rSerializer))
        return false;
    if (a_rSerializer.IsWriting() || !a_rSerializer.GetOption(oSerializerOptionObjectData))
        return true;
    const std::uint32_t uVersion = a_rSerializer.GetClassVersion(ClassId).m_uMinor;
    if (uVersion != 1 && uVersion != 2)
        return true;
    // The reference is read only to move the stream past it; left unread, its bytes would be taken
    // for whatever is stored next.
    oCGoSettingsRef oDropped(this);
    return a_rSerializer.SerializeObject(&oDropped, nullptr);
}

bool oCGoComponent::FixupClassName(oSClassRenameContext& a_rContext)
{
    if (oGoReplaceStoredClass(a_rContext, "oISerializable", "oISynchronizable", "oISynchronizable", 1))
        return true;
    return oGoReplaceStoredClass(a_rContext, "oISerializable", nullptr, "oIGameAtom", 1);
}

void oCGoComponent::AppendLabel(oCTString<char>& a_rOut) const
{
    if (!m_sName.IsEmpty())
    {
        a_rOut = m_sName;
        return;
    }
    // The base class appends, so the old text is cleared first to keep the result an assignment.
    a_rOut.Reset();
    oIGameAtom::AppendLabel(a_rOut);
}

void oCGoComponent::SetOwnerListeners(const oSGoTransformListener& a_rTransform, const oSGoTransformListener& a_rMove,
                                      bool a_bAdd)
{
    if (m_pOwnerObject)
        m_pOwnerObject->SetTransformListener(a_rTransform, a_rMove, a_bAdd);
}

const oCTVector<oCGameObject*>& oCGoComponent::GetScopeRoot(const oSStringRef& a_rScope)
{
    // The result is a reference, so the ownerless case needs an array that outlives the call.
    return m_pOwnerObject ? m_pOwnerObject->GetScopeRoot(a_rScope) : oSharedEmptyGoArray();
}

oCGameObject* oCGoComponent::FindGo(const oSStringRef& a_rName, const oSStringRef& a_rScope)
{
    return m_pOwnerObject ? m_pOwnerObject->FindGo(a_rName, a_rScope) : nullptr;
}

void oCGoComponent::ListContexts(oIGoPtrOwnerContextLister& a_rLister)
{
    if (m_pOwnerObject)
        m_pOwnerObject->ListContexts(a_rLister);
}

bool oCGoComponent::ReRegisterOwner()
{
    // Held in a local because m_pOwnerObject goes with the component if the calls below destroy
    // it.
    oCGameObject* pOwner = m_pOwnerObject;
    if (!pOwner || !pOwner->GetLevel())
        return true;
    // The owner's registration calls out (its components, hooks, the
    // scene's listeners): any of them may destroy the owner, and this
    // component with it.
    const oCLifeGuard oOwner(pOwner->GetObjectLife());
    pOwner->GameUnregister();
    if (!oOwner.IsAlive())
        return false;
    pOwner->GameRegister();
    if (!oOwner.IsAlive())
        return false;
    // The level's objects changed as a whole (the level event 1).
    oNotifyGoLevelListeners(pOwner->GetLevel(), 1);
    return true;
}
