/*
 * Lets a component follow its owner's transform: registering adds two listeners, unregistering
 * removes them, and both callbacks end in OnOwnerTransformChanged. A stored flag decides whether
 * it listens at all.
 */
#include "Engine/World/GameObjects/oITransformedGoCpt.h"

#include "Kernel/Serialize/oISerializer.h"
#include "Engine/World/GameObjects/oIGameObject.h"

oMETA_CLASS_DEFINE_CONCRETE(oITransformedGoCpt, oITransformedGoCpt::ClassId, oCGoComponent, oEMetaRoute::Virtual)

namespace oTransformedGoCptDetail
{
void OnTransform(void* a_pContext, std::uint32_t a_uFlags)
{
    // True marks a transform change; OnMove passes false.
    static_cast<oITransformedGoCpt*>(a_pContext)->OnOwnerTransformChanged(a_uFlags, true);
}
void OnMove(void* a_pContext, std::uint32_t a_uFlags)
{
    static_cast<oITransformedGoCpt*>(a_pContext)->OnOwnerTransformChanged(a_uFlags, false);
}
} // namespace oTransformedGoCptDetail

void oITransformedGoCpt::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Transformed component"));
    a_pClass->SetVersion(1, 1);
}

bool oITransformedGoCpt::Serialize(oISerializer& a_rSerializer)
{
    if (!oCGoComponent::Serialize(a_rSerializer))
        return false;
    // Data with minor version 0 lacks the flag, so the present value stays.
    if (!a_rSerializer.IsWriting() && a_rSerializer.GetClassVersion(ClassId).m_uMinor == 0)
        return true;
    bool bFollow = m_bFollowTransform != 0;
    if (!a_rSerializer.SerializeBool(&bFollow, nullptr))
        return false;
    m_bFollowTransform = bFollow ? 1 : 0;
    return true;
}

void oITransformedGoCpt::GameRegister()
{
    oCGoComponent::GameRegister();
    if (m_bFollowTransform)
        FollowOwner(true);
}

void oITransformedGoCpt::GameUnregister()
{
    // Tests what was really added, since the follow flag may have changed since registration.
    if (m_bListening)
        FollowOwner(false);
    oCGoComponent::GameUnregister();
}

void oITransformedGoCpt::FollowOwner(bool a_bAdd)
{
    // Adding and removing pass equal context and function pairs, so a listener can be matched
    // again.
    SetOwnerListeners({this, &oTransformedGoCptDetail::OnTransform}, {this, &oTransformedGoCptDetail::OnMove}, a_bAdd);
    m_bListening = a_bAdd;
}
