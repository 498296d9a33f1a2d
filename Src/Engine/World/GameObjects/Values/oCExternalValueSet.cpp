/*
 * Keeps the field overrides meant for one target class and works out which of them reach a target.
 * CollectValues merges the set's own values with those of its directly nested sets, and
 * ApplyValues writes the result through copies. FindValue searches the whole nesting graph
 * instead, and AddValue uses it to turn an inherited value into an own one. Nesting is recorded on
 * both sides, in the nested list of one set and the nesting list of the other, so changes to one
 * list must be mirrored in the other. Own values are deleted with the set; nested sets are only
 * referenced.
 */
#include "Engine/World/GameObjects/Values/oCExternalValueSet.h"

#include "Kernel/Serialize/oTSerializeVector.h"
#include "Common/Reflection/oCTVectorMetaClass.h"
#include "Common/Reflection/oIMetaClass.h"
#include "Common/Reflection/oIMetaField.h"
#include "Common/Reflection/oMetaMemberRegistration.h"
#include "Common/Reflection/oMetaRegistry.h"

oMETA_CLASS_DEFINE_CONCRETE(oCExternalValueSet, oCExternalValueSet::ClassId, oISerializable, oEMetaRoute::Virtual)
oMETA_COLLECTION_DEFINE(oCExternalValue*)

namespace
{
// Dereferences each entry unchecked, so the list must hold no null; oCollectOwnValidValues tests
// for null before it adds.
bool oHasValueForField(const oCTVector<const oCExternalValue*>& a_rvpValues, std::uint32_t a_uFieldId)
{
    for (const oCExternalValue* pValue : a_rvpValues)
        if (pValue->GetFieldId() == a_uFieldId)
            return true;
    return false;
}

// Appends to a_rvpOut without clearing it, so the order of calls sets the priority. With own
// values for fields 5 and 7 and a nested set giving 7 and 9, the result is own 5, own 7, nested 9.
// An invalid value is skipped before the duplicate test and so does not block a later valid one
// for its field.
void oCollectOwnValidValues(const oCTVector<oCExternalValue*>& a_rvpValues,
                            oCTVector<const oCExternalValue*>& a_rvpOut)
{
    for (const oCExternalValue* pValue : a_rvpValues)
        if (pValue && pValue->IsValid() && !oHasValueForField(a_rvpOut, pValue->GetFieldId()))
            a_rvpOut.Add(pValue);
}
} // namespace

void oCExternalValueSet::RegisterMembers(oCMetaClass* /*a_pClass*/)
{
    using C = oCExternalValueSet;
    oCreateMetaAttribute<oCTVector<oCExternalValue*>, C>(ValuesMemberId, "m_vpValues", oMETA_OFFSETOF(C, m_vpValues));
}

oCExternalValueSet::oCExternalValueSet(const oCExternalValueSet& a_rOther)
    : oISerializable(a_rOther), m_uTargetClassId(a_rOther.m_uTargetClassId)
{
    m_vpValues.SetCapacity(a_rOther.m_vpValues.Count());
    // Null entries are copied as null, which keeps every value at the same index as in the source.
    for (const oCExternalValue* pValue : a_rOther.m_vpValues)
        m_vpValues.Add(pValue ? oMetaNew<oCExternalValue>(*pValue) : nullptr);
}

oCExternalValueSet& oCExternalValueSet::operator=(const oCExternalValueSet& a_rOther)
{
    if (this == &a_rOther)
        return *this;
    oCTVector<oCExternalValue*> vpCopies;
    vpCopies.SetCapacity(a_rOther.m_vpValues.Count());
    for (const oCExternalValue* pValue : a_rOther.m_vpValues)
        vpCopies.Add(pValue ? oMetaNew<oCExternalValue>(*pValue) : nullptr);
    // Read before DeleteValues, because a source lying inside one of the old values is destroyed
    // with them.
    const std::uint32_t uTargetClassId = a_rOther.m_uTargetClassId;
    DeleteValues();
    m_vpValues.MoveAssign(vpCopies);
    m_uTargetClassId = uTargetClassId;
    return *this;
}

oCExternalValueSet::~oCExternalValueSet()
{
    DeleteValues();
    ClearNestedSets();
    // A set that nested this one several times holds several entries for it, so removal repeats
    // until none is left. ClearNestedSets has run by then, so a set that nested itself no longer
    // appears in its own nesting list.
    for (oCExternalValueSet* pNesting : m_vpNestingSets)
        while (pNesting->m_vpNestedSets.Remove(this))
        {
        }
    m_vpNestingSets.Clear();
}

// Drops one back entry per nested entry: a set added twice has two entries in each list, and both
// go.
void oCExternalValueSet::ClearNestedSets()
{
    for (oCExternalValueSet* pNested : m_vpNestedSets)
        if (pNested)
            pNested->m_vpNestingSets.Remove(this);
    m_vpNestedSets.Clear();
}

void oCExternalValueSet::AddNestedSet(oCExternalValueSet* a_pSet)
{
    m_vpNestedSets.Add(a_pSet);
    if (a_pSet)
        a_pSet->m_vpNestingSets.Add(this);
}

void oCExternalValueSet::DeleteValues()
{
    for (oCExternalValue* pValue : m_vpValues)
        oDestroySerializable(pValue);
    m_vpValues.Clear();
}

bool oCExternalValueSet::Serialize(oISerializer& a_rSerializer)
{
    if (!a_rSerializer.SerializeUInt32(&m_uTargetClassId, nullptr))
        return false;
    // Reading starts from an empty list, so a load that fails in the values has already lost the
    // old ones. A failure on the class identifier returns earlier and keeps them.
    if (!a_rSerializer.IsWriting())
        DeleteValues();
    return oTSerializeOwnedVector(a_rSerializer, m_vpValues, nullptr);
}

void oCExternalValueSet::CollectValues(oCTVector<const oCExternalValue*>& a_rvpOut) const
{
    oCollectOwnValidValues(m_vpValues, a_rvpOut);
    // Reads the nested set's own values directly rather than calling its CollectValues, which
    // would descend further and might not end on sets that nest each other.
    for (const oCExternalValueSet* pNested : m_vpNestedSets)
        if (pNested)
            oCollectOwnValidValues(pNested->m_vpValues, a_rvpOut);
}

void oCExternalValueSet::ApplyValues(oISerializable* a_pTarget) const
{
    if (!a_pTarget)
        return;
    oCTVector<const oCExternalValue*> vpCollected;
    CollectValues(vpCollected);
    // Applied from copies: a value may overwrite the very set it comes from
    // (a target's whole value set), which destroys the collected values.
    oCTVector<oCExternalValue*> vpCopies;
    vpCopies.SetCapacity(vpCollected.Count());
    for (const oCExternalValue* pValue : vpCollected)
        vpCopies.Add(oMetaNew<oCExternalValue>(*pValue));
    for (oCExternalValue* pCopy : vpCopies)
    {
        pCopy->Apply(a_pTarget);
        oDestroySerializable(pCopy);
    }
}

// Only own values count as given: a field inherited from a nested set is still listed, while an
// own value that names the field counts even if it is not valid.
void oCExternalValueSet::ListMissingMembers(oCTVector<oIMetaField*>& a_rvpOut) const
{
    oIMetaClass* pClass = m_uTargetClassId ? oFindMetaClassById(m_uTargetClassId) : nullptr;
    if (!pClass)
        return;
    oCTVector<oIMetaField*> vpFields;
    pClass->CollectFields(vpFields, true);
    for (oIMetaField* pField : vpFields)
    {
        bool bGiven = false;
        for (const oCExternalValue* pValue : m_vpValues)
            if (pValue && pValue->GetFieldId() == pField->GetId())
            {
                bGiven = true;
                break;
            }
        if (!bGiven)
            a_rvpOut.Add(pField);
    }
}

const oCExternalValue* oCExternalValueSet::FindValue(std::uint32_t a_uFieldId) const
{
    // Depth first over the nested sets, each visited once: sets that nest
    // each other end the walk instead of looping.
    oCTVector<const oCExternalValueSet*> vpVisited;
    // Used as a stack: the last entry is taken next. If this set nests B and C, and B nests D, the
    // visit order is this set, B, D, C.
    oCTVector<const oCExternalValueSet*> vpPending;
    vpPending.Add(this);
    while (!vpPending.IsEmpty())
    {
        const oCExternalValueSet* pSet = vpPending[vpPending.Count() - 1];
        vpPending.RemoveAt(vpPending.Count() - 1);
        // Tested when a set is taken off the stack, since the same set may have been pushed by
        // several others before its first visit.
        bool bSeen = false;
        for (const oCExternalValueSet* pVisited : vpVisited)
            bSeen = bSeen || pVisited == pSet;
        if (bSeen)
            continue;
        vpVisited.Add(pSet);
        // Validity is not tested here, unlike in CollectValues. Identifier 0 is what unbound
        // values report, so a search for 0 finds nothing.
        for (const oCExternalValue* pValue : pSet->m_vpValues)
            if (pValue && pValue->GetFieldId() == a_uFieldId && a_uFieldId != 0)
                return pValue;
        // Pushed in reverse, so the first nested set ends on top and is searched first.
        for (std::uint32_t i = pSet->m_vpNestedSets.Count(); i-- > 0;)
            if (pSet->m_vpNestedSets[i])
                vpPending.Add(pSet->m_vpNestedSets[i]);
    }
    return nullptr;
}

// Searches from each nested set rather than from this one, whose own values would otherwise be
// found first. The new value belongs to this set. It goes to the end of the list, so an earlier
// valid own value for the same field still wins in CollectValues.
oCExternalValue* oCExternalValueSet::AddValue(std::uint32_t a_uFieldId)
{
    const oCExternalValue* pFound = nullptr;
    for (const oCExternalValueSet* pNested : m_vpNestedSets)
        if (pNested && (pFound = pNested->FindValue(a_uFieldId)) != nullptr)
            break;
    if (!pFound)
        return nullptr;
    oCExternalValue* pValue = oMetaNew<oCExternalValue>(*pFound);
    m_vpValues.Add(pValue);
    return pValue;
}
