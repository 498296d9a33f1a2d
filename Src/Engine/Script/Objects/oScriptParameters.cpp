/*
 * Ties the script parameter classes to reflection and stores them through the serializer. Each
 * derived Serialize runs the base step first, so the stored order is name, override flag, value,
 * and the first failed step ends the chain. The game-object parameter has no scope of its own: it
 * passes each scope query on to the owner game object, which has to be set before a path can
 * resolve.
 */
#include "Engine/Script/Objects/oScriptParameters.h"

#include "Kernel/Serialize/oISerializer.h"
#include "Common/Reflection/oMetaMemberRegistration.h"
#include "Engine/World/GameObjects/Bindings/oGoMemberRegistration.h"
#include "Engine/World/GameObjects/oCGameObject.h"

oMETA_CLASS_DEFINE_ABSTRACT(oIScriptParameter, oIScriptParameter::ClassId, oISerializable, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCScriptParameterInt, oCScriptParameterInt::ClassId, oIScriptParameter,
                            oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCScriptParameterFloat, oCScriptParameterFloat::ClassId, oIScriptParameter,
                            oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCScriptParameterString, oCScriptParameterString::ClassId, oIScriptParameter,
                            oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCScriptParameterGoPtr, oCScriptParameterGoPtr::ClassId, oIScriptParameter,
                            oEMetaRoute::Virtual)

// --- oIScriptParameter ---------------------------------------------------------------------

void oIScriptParameter::RegisterMembers(oCMetaClass* a_pClass)
{
    using C = oIScriptParameter;
    a_pClass->SetLabel(oSStringRef("Script parameter"));
    oCreateMetaAttribute<bool, C>(0, oSStringRef("m_bOverride"), oMETA_OFFSETOF(C, m_bOverride))
        ->SetLabel(oSStringRef("Set"));
    // Read only: the name is the script's, never an editor's.
    oCreateMetaProperty<C>(0, oSStringRef("GetName"), &C::GetName)->SetLabel(oSStringRef("Name"));
}

bool oIScriptParameter::Serialize(oISerializer& a_rSerializer)
{
    // The order is part of the stored form: swapping the two calls would make data already saved
    // unreadable. When the name fails, the flag is not touched.
    return a_rSerializer.SerializeString(&m_sName, nullptr) && a_rSerializer.SerializeBool(&m_bOverride, nullptr);
}

// --- Integer, float, string ---------------------------------------------------------------

void oCScriptParameterInt::RegisterMembers(oCMetaClass* /*a_pClass*/)
{
    using C = oCScriptParameterInt;
    oCreateMetaAttribute<std::int32_t, C>(0, oSStringRef("m_iValue"), oMETA_OFFSETOF(C, m_iValue))
        ->SetLabel(oSStringRef(" "));
}

bool oCScriptParameterInt::Serialize(oISerializer& a_rSerializer)
{
    // False can come after the base step succeeded, so on a load the name and the flag may be new
    // while m_iValue still holds its earlier number.
    return oIScriptParameter::Serialize(a_rSerializer) && a_rSerializer.SerializeInt32(&m_iValue, nullptr);
}

void oCScriptParameterFloat::RegisterMembers(oCMetaClass* /*a_pClass*/)
{
    using C = oCScriptParameterFloat;
    oCreateMetaAttribute<float, C>(0, oSStringRef("m_fValue"), oMETA_OFFSETOF(C, m_fValue))
        ->SetLabel(oSStringRef(" "));
}

bool oCScriptParameterFloat::Serialize(oISerializer& a_rSerializer)
{
    return oIScriptParameter::Serialize(a_rSerializer) && a_rSerializer.SerializeFloat(&m_fValue, nullptr);
}

void oCScriptParameterString::RegisterMembers(oCMetaClass* /*a_pClass*/)
{
    using C = oCScriptParameterString;
    oCreateMetaAttribute<oCString, C>(0, oSStringRef("m_sValue"), oMETA_OFFSETOF(C, m_sValue))
        ->SetLabel(oSStringRef(" "));
}

bool oCScriptParameterString::Serialize(oISerializer& a_rSerializer)
{
    return oIScriptParameter::Serialize(a_rSerializer) && a_rSerializer.SerializeString(&m_sValue, nullptr);
}

// --- Game-object pointer ---------------------------------------------------------------------

void oCScriptParameterGoPtr::RegisterMembers(oCMetaClass* a_pClass)
{
    using C = oCScriptParameterGoPtr;
    const oSGoClassRow* pRow = oRegisterGoClassIdentity(a_pClass);
    // With no row, or no "m_pValue" entry in it, the attribute is still registered, under id 0,
    // and the row's settings are skipped.
    const oSGoMemberRow* pMember = pRow ? oGetGoMemberRowOf(pRow, "m_pValue") : nullptr;
    auto* pAttribute = AddGoPtrAttribute<oCGameObject, C>(pMember ? pMember->m_uId : 0u, oSStringRef("m_pValue"),
                                                         oMETA_OFFSETOF(C, m_pValue));
    if (pMember)
        oApplyGoMemberSettings(pAttribute, *pMember);
}

// The owner base is built fresh and m_pOwnerObject keeps its null initializer, so a copy finds no
// object until SetOwnerObject is called on it.
oCScriptParameterGoPtr::oCScriptParameterGoPtr(const oCScriptParameterGoPtr& a_rOther)
    : oIScriptParameter(a_rOther), oIGoPtrOwner(), m_pValue(a_rOther.m_pValue)
{
    // Scope queries of the copied pointer must reach this parameter, not a_rOther, which may be
    // destroyed first.
    m_pValue.SetOwner(this);
}

bool oCScriptParameterGoPtr::Serialize(oISerializer& a_rSerializer)
{
    return oIScriptParameter::Serialize(a_rSerializer) && m_pValue.Serialize(a_rSerializer);
}

const oCTVector<oCGameObject*>& oCScriptParameterGoPtr::GetScopeRoot(const oSStringRef& a_rScope)
{
    // The result is a reference, so a missing owner is answered with a shared empty array instead
    // of null.
    if (!m_pOwnerObject)
        return oSharedEmptyGoArray();
    // The cast needs the full oCGameObject type, hence its include. The parameter holds a plain
    // pointer and does not own the object, so whoever sets it must keep it valid or reset it to
    // null.
    return static_cast<oIGoPtrOwner*>(m_pOwnerObject)->GetScopeRoot(a_rScope);
}

oCGameObject* oCScriptParameterGoPtr::FindGo(const oSStringRef& a_rName, const oSStringRef& a_rScope)
{
    // Null here means the same to the caller as a name that was not found.
    if (!m_pOwnerObject)
        return nullptr;
    return static_cast<oIGoPtrOwner*>(m_pOwnerObject)->FindGo(a_rName, a_rScope);
}

void oCScriptParameterGoPtr::ListContexts(oIGoPtrOwnerContextLister& a_rLister)
{
    // Without an owner the lister is left as it came, with nothing added.
    if (m_pOwnerObject)
        static_cast<oIGoPtrOwner*>(m_pOwnerObject)->ListContexts(a_rLister);
}
