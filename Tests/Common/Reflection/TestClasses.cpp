/*
 * Defines the test classes that form hierarchies and registers the members of the root, middle and
 * leaf classes by hand. Two helpers do the repeated work: one computes a field's offset, the other
 * creates an attribute from that offset and an id. Each registration function also raises a
 * counter of its own class, so a test can see how often it ran.
 */
#include "TestClasses.h"

#include "TestMetaMembers.h"

#include "Common/Reflection/oCTNativeMetaClass.h"

namespace
{
// Byte offset of a field, found by applying the member pointer to aligned storage and subtracting
// the start of that storage. A field 16 bytes into C gives 16. No C is constructed, so
// constructors and their side effects do not run.
template<class C, class M>
std::uint32_t oTestOffsetOf(M C::*a_pMember)
{
    alignas(C) static unsigned char s_acStorage[sizeof(C)];
    const C* pObject = reinterpret_cast<const C*>(s_acStorage);
    return static_cast<std::uint32_t>(reinterpret_cast<const unsigned char*>(&(pObject->*a_pMember)) - s_acStorage);
}

// T selects the meta type, which has to match the type of the field at the offset.
template<class T>
oCTestAttribute* oTestNewAttribute(std::uint32_t a_uOffset, std::uint32_t a_uId)
{
    oCTestAttribute* pAttribute = oMetaNew<oCTestAttribute>(oTMetaClassOf<T>::Get(), a_uOffset);
    pAttribute->SetId(a_uId);
    return pAttribute;
}
} // namespace

// Derived classes first: their creation must create their bases first.
oMETA_CLASS_DEFINE_CONCRETE(oCTestLeaf, oTestClassIds::Leaf, oCTestMiddle, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCTestMiddle, oTestClassIds::Middle, oCTestRoot, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCTestRoot, oTestClassIds::Root, oCNullClass, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCTestSibling, oTestClassIds::Sibling, oCTestRoot, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCTestNoCopy, oTestClassIds::NoCopy, oCTestRoot, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCTestImplementation, oTestClassIds::Implementation, oITestKind, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_KIND(oITestKind, oTestClassIds::Kind, oITestInterface, oEMetaRoute::None)
oMETA_CLASS_DEFINE_ABSTRACT(oITestInterface, oTestClassIds::Interface, oCNullClass, oEMetaRoute::Virtual)

std::uintptr_t g_uLeafMetaClassBeforeHooks = reinterpret_cast<std::uintptr_t>(oCTestLeaf::GetStaticMetaClass());

void oCTestRoot::RegisterMembers(oCMetaClass* a_pClass)
{
    // Each of the three classes declares its own s_iRegistrations, which hides the inherited one,
    // so the counts stay separate.
    ++s_iRegistrations;
    a_pClass->AddAttribute(oTestNewAttribute<std::int32_t>(oTestOffsetOf(&oCTestRoot::m_iRootValue), 0x100),
                           "m_iRootValue");
    a_pClass->AddAttribute(oTestNewAttribute<float>(oTestOffsetOf(&oCTestRoot::m_fHalfAngle), 0x101), "m_fHalfAngle");
    oCTestProperty* pSpeed = oMetaNew<oCTestProperty>(true, true);
    pSpeed->SetName("GetSpeed/UiSetSpeed");
    pSpeed->SetId(0x102);
    a_pClass->AddProperty(pSpeed);
    oCTestMethod* pShow = oMetaNew<oCTestMethod>();
    pShow->SetName("Sc_Show");
    pShow->SetId(0x103);
    a_pClass->AddMethod(pShow);
}

void oCTestMiddle::RegisterMembers(oCMetaClass* a_pClass)
{
    ++s_iRegistrations;
    a_pClass->AddAttribute(oTestNewAttribute<std::int32_t>(oTestOffsetOf(&oCTestMiddle::m_iMiddleValue), 0x200),
                           "m_iMiddleValue");
    // Getter only, in contrast to the root's property, which reports both accessors.
    oCTestProperty* pVisible = oMetaNew<oCTestProperty>(true, false);
    pVisible->SetName("IsVisible");
    pVisible->SetId(0x201);
    a_pClass->AddProperty(pVisible);
}

void oCTestLeaf::RegisterMembers(oCMetaClass* a_pClass)
{
    ++s_iRegistrations;
    // The one attribute here with id 0 and a label of its own.
    oCTestAttribute* pLeaf = oTestNewAttribute<std::int32_t>(oTestOffsetOf(&oCTestLeaf::m_iLeafValue), 0);
    pLeaf->SetLabel("Leaf value set");
    a_pClass->AddAttribute(pLeaf, "m_iLeafValue");
}
