/*
 * Goals are held as a vector of owned polymorphic values, and a goal's position in it is its
 * identity. CreateValues fills the vector through the factories. Bind then asks the derived
 * class's getters for each slot's target and name and links the slot's state to the installed
 * manager. Gameplay calls reach a value by index through GetValueOf, which filters by class.
 * Serialize and TakeValuesFrom replace the whole set, and they share one order: unbind, destroy,
 * refill, bind again if it was bound, unlock what is complete.
 */
#include "Engine/Game/Achievements/oIAchievementProgression.h"

#include "Kernel/Memory/oMemoryManager.h"
#include "Kernel/Serialize/oISerializer.h"
#include "Kernel/Serialize/oTSerializeVector.h"
#include "Common/Reflection/oCMetaClass.h"

#include <utility>

oMETA_CLASS_DEFINE_ABSTRACT(oIAchievementProgression, oIAchievementProgression::ClassId, oISerializable,
                            oEMetaRoute::Virtual)

void oIAchievementProgression::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Achievement Progression"));
    // Serialize chooses its layout by this minor number: 1 means the old layout without a count,
    // anything else the counted vector.
    a_pClass->SetVersion(1, 2);
}

oIAchievementProgression::~oIAchievementProgression()
{
    DestroyValues();
}

// A dynamic_cast of null gives null, so an index beyond the values or an empty slot falls through
// every test and ends as Other.
oEAchievedValueKind oIAchievementProgression::GetValueKind(std::uint32_t a_uIndex) const
{
    const oIAchievedValue* pValue = GetValue(a_uIndex);
    if (dynamic_cast<const oCAchievedBool*>(pValue))
        return oEAchievedValueKind::Bool;
    if (dynamic_cast<const oCAchievedUInt*>(pValue))
        return oEAchievedValueKind::UInt;
    if (dynamic_cast<const oCAchievedFloat*>(pValue))
        return oEAchievedValueKind::Float;
    return oEAchievedValueKind::Other;
}

namespace oAchievementProgressionDetail
{
// Values live on the aligned heap, where loaders create theirs, so that
// oDestroySerializable ends every value alike.
template<class T, class... TArgs>
T* oNewAchievedValue(const TArgs&... a_Args)
{
    return ::new (oAlignedMalloc(sizeof(T), alignof(T))) T(a_Args...);
}
} // namespace oAchievementProgressionDetail

// While unbound, the state is left unregistered until Bind. While bound, it is registered at once
// with the name and target the caller gave; the getters are asked only at the next Bind, which
// overwrites both.
template<class T>
T* oIAchievementProgression::AddValue(T* a_pValue)
{
    if (m_bRegistered)
        a_pValue->GetAchievementState().Register();
    m_vpValues.Add(a_pValue);
    return a_pValue;
}

// A bad index, an empty slot and a value of another class all come back as null, so callers need a
// single test. Asking for oCAchievedUInt at a slot holding an oCAchievedFloat gives null; nothing
// is converted.
template<class T>
T* oIAchievementProgression::GetValueOf(std::uint32_t a_uIndex) const
{
    return dynamic_cast<T*>(GetValue(a_uIndex));
}

oCAchievedBool* oIAchievementProgression::CreateBool(oSAchievementState a_Template)
{
    return AddValue(oAchievementProgressionDetail::oNewAchievedValue<oCAchievedBool>(a_Template));
}

oCAchievedUInt* oIAchievementProgression::CreateUInt(oSAchievementState a_Template, std::uint32_t a_uTarget)
{
    return AddValue(oAchievementProgressionDetail::oNewAchievedValue<oCAchievedUInt>(a_Template, a_uTarget));
}

oCAchievedFloat* oIAchievementProgression::CreateFloat(oSAchievementState a_Template, float a_fTarget)
{
    return AddValue(oAchievementProgressionDetail::oNewAchievedValue<oCAchievedFloat>(a_Template, a_fTarget));
}

// Calls pure virtual getters, so it must not run from this class's constructor or destructor. It
// can be repeated: targets and names are fetched afresh each time.
void oIAchievementProgression::Bind()
{
    for (std::uint32_t i = 0; i < m_vpValues.Count(); ++i)
    {
        oIAchievedValue* pValue = m_vpValues[i];
        // An empty slot is skipped but still uses up its index, so the slots after it keep their
        // own goals. A counter in slot 2 gets GetUIntTarget(2) and GetValueName(2) even when slot
        // 1 is null.
        if (!pValue)
            continue;
        if (oCAchievedFloat* pFloat = dynamic_cast<oCAchievedFloat*>(pValue))
            pFloat->SetTarget(GetFloatTarget(i));
        else if (oCAchievedUInt* pUInt = dynamic_cast<oCAchievedUInt*>(pValue))
            pUInt->SetTarget(GetUIntTarget(i));
        pValue->GetAchievementState().m_sName = GetValueName(i);
        pValue->GetAchievementState().Register();
    }
    m_bRegistered = true;
}

void oIAchievementProgression::Unbind()
{
    m_bRegistered = false;
    for (oIAchievedValue* pValue : m_vpValues)
        if (pValue)
            pValue->GetAchievementState().Unregister();
}

void oIAchievementProgression::UnlockCompleted()
{
    for (oIAchievedValue* pValue : m_vpValues)
        if (pValue && pValue->IsComplete())
            pValue->Unlock();
}

void oIAchievementProgression::ResetValues()
{
    for (oIAchievedValue* pValue : m_vpValues)
        if (pValue)
            pValue->Reset();
}

// The bound flag is left as it is. A progression emptied while bound stays bound, and values
// created afterwards are registered immediately.
void oIAchievementProgression::DestroyValues()
{
    for (oIAchievedValue* pValue : m_vpValues)
        if (pValue)
        {
            pValue->GetAchievementState().Unregister();
            oDestroySerializable(pValue);
        }
    m_vpValues.Clear();
}

void oIAchievementProgression::TakeValuesFrom(oIAchievementProgression& a_rRead)
{
    // Read before Unbind, which clears the flag; otherwise the new values would never be bound
    // again.
    const bool bWasRegistered = m_bRegistered;
    if (bWasRegistered)
        Unbind();
    DestroyValues();
    // The source's states must leave their manager's list before the pointers change owner. The
    // source ends unbound, and the moved values are registered again only if this progression was
    // bound.
    if (a_rRead.m_bRegistered)
        a_rRead.Unbind();
    m_vpValues = std::move(a_rRead.m_vpValues);
    // Ownership has passed to this progression, so the source must hold no pointers, or its
    // destructor would delete the same values again.
    a_rRead.m_vpValues.Clear();
    if (bWasRegistered)
        Bind();
    // The quiet flag of either progression is not consulted: goals that a quiet read left alone
    // are unlocked here.
    UnlockCompleted();
}

void oIAchievementProgression::SetBool(std::uint32_t a_uIndex)
{
    if (oCAchievedBool* pValue = GetValueOf<oCAchievedBool>(a_uIndex))
        pValue->Set();
}

void oIAchievementProgression::AddUInt(std::uint32_t a_uIndex, std::uint32_t a_uAmount)
{
    if (oCAchievedUInt* pValue = GetValueOf<oCAchievedUInt>(a_uIndex))
        pValue->Add(a_uAmount);
}

void oIAchievementProgression::SetUInt(std::uint32_t a_uIndex, std::uint32_t a_uCount)
{
    if (oCAchievedUInt* pValue = GetValueOf<oCAchievedUInt>(a_uIndex))
        pValue->Set(a_uCount);
}

void oIAchievementProgression::AddFloat(std::uint32_t a_uIndex, float a_fAmount)
{
    if (oCAchievedFloat* pValue = GetValueOf<oCAchievedFloat>(a_uIndex))
        pValue->Add(a_fAmount);
}

void oIAchievementProgression::SetFloat(std::uint32_t a_uIndex, float a_fAmount)
{
    if (oCAchievedFloat* pValue = GetValueOf<oCAchievedFloat>(a_uIndex))
        pValue->Set(a_fAmount);
}

bool oIAchievementProgression::Serialize(oISerializer& a_rSerializer)
{
    // The minor version is the upper 16 bits of the packed number, so class version 1.2 gives 2.
    const bool bWriting = a_rSerializer.IsWriting();
    // Writers use the registered version, so a file of the older layout is
    // written only while the class is registered at 1.1.
    const std::uint32_t uMinor = bWriting ? GetStaticMetaClass()->GetVersion() >> 16
                                          : a_rSerializer.GetClassVersion(ClassId).m_uMinor;
    // The values must already exist in the stored order, since there is no count to build them
    // from: with three values present, exactly three objects are read. A failure stops midway and
    // leaves the earlier values already overwritten.
    if (uMinor == 1)
    {
        // The values were stored one after the other, without a count.
        for (oIAchievedValue* pValue : m_vpValues)
            if (pValue && !a_rSerializer.SerializeObject(pValue, nullptr))
                return false;
        return true;
    }
    const bool bWasRegistered = m_bRegistered;
    if (!bWriting)
    {
        if (bWasRegistered)
            Unbind();
        DestroyValues();
    }
    const bool bDone = oTSerializeOwnedVector(a_rSerializer, m_vpValues, "m_vpValues");
    // Counting down means a removal moves only slots already checked. From [A, null, C], slot 1 is
    // removed and C ends at index 1, the index Bind then passes to the getters.
    if (!bWriting)
    {
        // A failed read leaves null slots and values in their default state:
        // only the values read are kept.
        for (std::uint32_t i = m_vpValues.Count(); i-- > 0;)
            if (!m_vpValues[i])
                m_vpValues.RemoveAt(i);
        // Done after a failed read too, so a bound progression stays bound with whatever values
        // survived.
        if (bWasRegistered)
            Bind();
        // A partial read unlocks nothing.
        if (bDone && !m_bReadsQuietly)
            UnlockCompleted();
    }
    return bDone;
}
