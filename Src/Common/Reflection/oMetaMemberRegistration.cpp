/*
 * Fills in newly created members and hands them to their class during registration.
 * oOpenMetaCategory writes to the shared registration context and the add functions read from it,
 * so a category must be opened before the members it is to cover. Each add function calls the
 * class last, when identifier, name and category are already in place.
 */
#include "Common/Reflection/oMetaMemberRegistration.h"

namespace
{
// The category when one is open (else the constructor's empty text), and
// the subcategory in every case.
void oCopyRegistrationCategory(oIMetaMember* a_pMember)
{
    const oSMetaRegistrationContext& rContext = oGetMetaRegistrationContext();
    if (rContext.m_sCategory.Length() != 0)
        a_pMember->m_sCategory = rContext.m_sCategory;
    a_pMember->m_sSubCategory = rContext.m_sSubCategory;
}
} // namespace

void oOpenMetaCategory(const oSStringRef& a_rCategory)
{
    oSMetaRegistrationContext& rContext = oGetMetaRegistrationContext();
    rContext.m_sCategory = a_rCategory;
    // Otherwise members of the new category would still copy the subcategory set under the
    // previous one.
    rContext.m_sSubCategory.Reset();
}

void oInitMember(oIMetaMember* a_pMember, std::uint32_t a_uId, const oSStringRef& a_rName)
{
    a_pMember->SetId(a_uId);
    a_pMember->SetName(a_rName);
}

void oInitMemberWithCategory(oIMetaMember* a_pMember, std::uint32_t a_uId, const oSStringRef& a_rName,
                             const oSStringRef& a_rCategory)
{
    oInitMember(a_pMember, a_uId, a_rName);
    if (a_rCategory.Length() != 0)
        a_pMember->SetCategory(a_rCategory);
    a_pMember->m_sSubCategory = oGetMetaRegistrationContext().m_sSubCategory;
}

void oAddAttributeAt(oIMetaClass* a_pClass, oIMetaAttribute* a_pAttribute, std::uint32_t a_uId,
                     const oSStringRef& a_rName, std::uint32_t a_uOffset)
{
    a_pAttribute->SetId(a_uId);
    a_pAttribute->SetName(a_rName);
    oCopyRegistrationCategory(a_pAttribute);
    a_pAttribute->m_uOffset = a_uOffset;
    // The cast is unchecked, so a_pClass must really be an oCMetaClass; the same holds for
    // properties and methods below.
    static_cast<oCMetaClass*>(a_pClass)->AddAttribute(a_pAttribute);
}

void oRegisterProperty(oIMetaClass* a_pClass, oIMetaProperty* a_pProperty, std::uint32_t a_uId,
                       const oSStringRef& a_rName)
{
    a_pProperty->SetId(a_uId);
    a_pProperty->SetName(a_rName);
    oCopyRegistrationCategory(a_pProperty);
    static_cast<oCMetaClass*>(a_pClass)->AddProperty(a_pProperty);
}

void oRegisterMetaMethod(oIMetaClass* a_pClass, oIMetaMethod* a_pMethod, std::uint32_t a_uId,
                         const oSStringRef& a_rName, const oSStringRef* a_pArgumentNames, std::uint32_t a_uNameCount)
{
    a_pMethod->m_sCategory = oGetMetaRegistrationContext().m_sCategory;
    a_pMethod->SetId(a_uId);
    a_pMethod->SetName(a_rName);
    // The smaller count bounds both the name array and the argument list: two names for three
    // arguments give 2, four names for three give 3.
    const std::uint32_t uNamed = a_uNameCount < a_pMethod->GetArgumentCount() ? a_uNameCount : a_pMethod->GetArgumentCount();
    // The test runs before the decrement, so the unsigned index goes from uNamed - 1 down to 0 and
    // a count of zero skips the body.
    for (std::uint32_t i = uNamed; i-- > 0;)
        a_pMethod->GetArgument(i).SetName(a_pArgumentNames[i]);
    static_cast<oCMetaClass*>(a_pClass)->AddMethod(a_pMethod);
}
