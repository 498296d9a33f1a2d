/*
 * Describes an enumeration type at run time: it owns the list of named values and moves
 * enumerators between a 32-bit integer and storage of the enumeration's own size. SetSizeAlign
 * decides that width, so it has to be right before values are constructed, copied, read or
 * written. Base class, default aspect and adapters are not kept here but come from the shared enum
 * super class.
 */
#include "Common/Reflection/oCEnumMetaClass.h"

#include "Common/Reflection/oIEnumSuperType.h"
#include "Common/Reflection/oMetaAlloc.h"
#include "Common/Reflection/oMetaRegistry.h"

#include <cstring>

namespace
{
oIMetaClass* oEnumSuperClass()
{
    // The registry's marker for a class not yet created is turned into null, so callers need a
    // single test.
    oIMetaClass* pClass = oIEnumSuperType::GetStaticMetaClass();
    return pClass == oMetaClassNotCreated() ? nullptr : pClass;
}
} // namespace

oCEnumMetaClass::oCEnumMetaClass(std::uint32_t a_uClassId)
    : oIMetaClass(a_uClassId, true)
{
    SetFlag(oEMetaItemFlag::UiVisible, true);
    SetFlag(oEMetaItemFlag::ScriptExposed, false);
}

oCEnumMetaClass::~oCEnumMetaClass()
{
    for (std::uint32_t i = 0; i < m_vpValues.Count(); ++i)
        oMetaDelete(m_vpValues[i]);
    m_vpValues.Clear();
}

void oCEnumMetaClass::Reset()
{
    oIMetaItem::Reset();
    for (std::uint32_t i = 0; i < m_vpValues.Count(); ++i)
    {
        oCMetaEnumValue* pValue = m_vpValues[i];
        pValue->Reset();
        // Values flagged Static are only taken off the list, not deleted.
        if (!pValue->HasFlag(oEMetaItemFlag::Static))
            oMetaDelete(pValue);
    }
    m_vpValues.Clear();
}

bool oCEnumMetaClass::IsKindOf(oIMetaType* a_pOther)
{
    // Identity is the whole test; even the class returned by GetBase does not count.
    return a_pOther == this;
}

bool oCEnumMetaClass::IsSame(oIMetaType* a_pOther)
{
    return a_pOther == this;
}

const oSMetaSizeAlign* oCEnumMetaClass::GetSizeAlign()
{
    return &m_oSizeAlign;
}

oIMetaAspect* oCEnumMetaClass::GetDefaultAspect()
{
    oIMetaClass* pSuper = oEnumSuperClass();
    return pSuper ? pSuper->GetDefaultAspect() : nullptr;
}

oIMetaAdapter* oCEnumMetaClass::FindAdapter(oIMetaClass* a_pInterface, oIMetaAspect* a_pAspect, bool a_bWithBases)
{
    // An enumeration has no adapters of its own, so without the bases there is nothing to search.
    if (!a_bWithBases)
        return nullptr;
    oIMetaClass* pSuper = oEnumSuperClass();
    return pSuper ? pSuper->FindAdapter(a_pInterface, a_pAspect, true) : nullptr;
}

void* oCEnumMetaClass::Construct(void* a_pStorage)
{
    // Writes 0 even if no enumerator has that value.
    if (a_pStorage)
        WriteValue(a_pStorage, 0);
    return a_pStorage;
}

void oCEnumMetaClass::CopyConstruct(void* a_pDestination, const void* a_pSource)
{
    if (!a_pDestination)
        return;
    // A size other than 1 or 2 is treated as 4, as in ReadValue and WriteValue. The source must
    // not be null.
    const std::uint32_t uSize = m_oSizeAlign.m_uSize == 1 || m_oSizeAlign.m_uSize == 2 ? m_oSizeAlign.m_uSize : 4;
    std::memcpy(a_pDestination, a_pSource, uSize);
}

void oCEnumMetaClass::Destruct(void*)
{
}

void oCEnumMetaClass::SetupDefaultAspect()
{
    // No aspect is created; the flag just marks the step as done.
    SetFlag(oEMetaItemFlag::DefaultAspectReady, true);
}

void oCEnumMetaClass::SetSizeAlign(std::uint32_t a_uSize, std::uint32_t a_uAlign)
{
    m_oSizeAlign = {a_uSize, a_uAlign};
}

oIMetaClass* oCEnumMetaClass::GetBase()
{
    return oEnumSuperClass();
}

oCMetaEnumValue* oCEnumMetaClass::AddValue(std::uint32_t a_uId, std::int32_t a_iValue, const oSStringRef& a_rName,
                                           const oSStringRef& a_rLabel)
{
    oCMetaEnumValue* pValue = oMetaNew<oCMetaEnumValue>(a_uId, a_iValue);
    pValue->SetName(a_rName);
    // The list takes ownership. Duplicates are not rejected.
    m_vpValues.Add(pValue);
    if (a_rLabel.Length() != 0)
        pValue->SetLabel(a_rLabel);
    return pValue;
}

oCMetaEnumValue* oCEnumMetaClass::GetValueAt(std::uint32_t a_uIndex) const
{
    return a_uIndex < m_vpValues.Count() ? m_vpValues[a_uIndex] : nullptr;
}

oCMetaEnumValue* oCEnumMetaClass::FindValue(std::int32_t a_iValue) const
{
    // When several names share a number, the one added first is found.
    for (std::uint32_t i = 0; i < m_vpValues.Count(); ++i)
        if (m_vpValues[i]->GetValue() == a_iValue)
            return m_vpValues[i];
    return nullptr;
}

void oCEnumMetaClass::WriteValue(void* a_pDestination, std::int32_t a_iValue) const
{
    if (m_oSizeAlign.m_uSize == 1)
    {
        // Higher bits are cut off: 300 is stored in one byte as 44.
        const std::uint8_t u8Value = static_cast<std::uint8_t>(a_iValue);
        std::memcpy(a_pDestination, &u8Value, 1);
    }
    else if (m_oSizeAlign.m_uSize == 2)
    {
        const std::uint16_t u16Value = static_cast<std::uint16_t>(a_iValue);
        std::memcpy(a_pDestination, &u16Value, 2);
    }
    else
    {
        std::memcpy(a_pDestination, &a_iValue, 4);
    }
}

std::int32_t oCEnumMetaClass::ReadValue(const void* a_pSource) const
{
    if (m_oSizeAlign.m_uSize == 1)
    {
        // Narrow values are read as signed, so a stored -1 (byte 255) comes back as -1, while 200
        // comes back as -56.
        std::int8_t i8Value;
        std::memcpy(&i8Value, a_pSource, 1);
        return i8Value;
    }
    if (m_oSizeAlign.m_uSize == 2)
    {
        std::int16_t i16Value;
        std::memcpy(&i16Value, a_pSource, 2);
        return i16Value;
    }
    std::int32_t iValue;
    std::memcpy(&iValue, a_pSource, 4);
    return iValue;
}
