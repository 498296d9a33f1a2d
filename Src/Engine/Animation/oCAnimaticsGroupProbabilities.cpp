/*
 * Keeps a list of weights that can stand in for a group's current probabilities. A record is
 * linked to at most one group at a time: attaching stores the group's pointer here and the
 * record's pointer in the group, and detaching undoes both sides. Applying pushes the values
 * through the group's own count check, so it needs a prior attach. Reading and writing touch only
 * the values and the references, never the link.
 */
#include "Engine/Animation/oCAnimaticsGroupProbabilities.h"

#include "Kernel/Serialize/oISerializer.h"
#include "Kernel/Serialize/oTSerializeVector.h"
#include "Common/Reflection/oCTVectorMetaClass.h"
#include "Common/Reflection/oMetaMemberRegistration.h"
#include "Engine/Animation/oCAnimaticsGroup.h"

oMETA_CLASS_DEFINE_CONCRETE(oCAnimaticsGroupProbabilities, oCAnimaticsGroupProbabilities::ClassId,
                            oISerializable, oEMetaRoute::Virtual)

    void oCAnimaticsGroupProbabilities::RegisterMembers(oCMetaClass* a_pClass)
{
    using C = oCAnimaticsGroupProbabilities;
    a_pClass->SetVersion(1, 0);
    oCreateMetaAttribute<oCTVector<float>, C>(ValuesMemberId, "m_vfValues", oMETA_OFFSETOF(C, m_vfValues))
        ->SetLabel("Probabilities");
}

oCAnimaticsGroupProbabilities::oCAnimaticsGroupProbabilities(const oCAnimaticsGroupProbabilities& a_rOther)
    : oISerializable(a_rOther), m_vfValues(a_rOther.m_vfValues), m_vResources(a_rOther.m_vResources)
{
}

// An existing link stays as it was: only the values and references are replaced, and the group
// sees them at the next ApplyToGroup.
oCAnimaticsGroupProbabilities& oCAnimaticsGroupProbabilities::operator=(const oCAnimaticsGroupProbabilities& a_rOther)
{
    m_vfValues = a_rOther.m_vfValues;
    m_vResources = a_rOther.m_vResources;
    return *this;
}

oCAnimaticsGroupProbabilities::~oCAnimaticsGroupProbabilities() { DetachFromGroup(); }

namespace
{
// The references in the vector form of every stored vector, each in the
// reference's own form (the engine's element line for references belongs
// to a library above this one).
bool SerializeReferences(oISerializer& a_rSerializer, oCTVector<oCResourceRef>& a_rVector)
{
    static constexpr oSContainerElement s_oElement = oTSelfElement<oCResourceRef>();
    if (a_rSerializer.IsWriting())
        return oWriteVectorElements(a_rSerializer, a_rVector.Data(), a_rVector.Count(), s_oElement);
    a_rVector.Clear();
    std::uint32_t uCount = 0;
    bool bTypeBlock = false;
    if (!oReadVectorCount(a_rSerializer, uCount, bTypeBlock))
        return false;
    if (uCount)
    {
        // The elements are constructed in the reserved storage before the count covers them, so
        // the vector never counts raw memory as references.
        a_rVector.SetCapacity(uCount);
        oConstructContainerElements(a_rVector.Data(), uCount, s_oElement);
        a_rVector.SetCount(uCount);
    }
    return oReadVectorElements(a_rSerializer, a_rVector.Data(), uCount, bTypeBlock, s_oElement);
}
} // namespace

bool oCAnimaticsGroupProbabilities::Serialize(oISerializer& a_rSerializer)
{
    if (!oTSerializeVector(a_rSerializer, m_vfValues, nullptr))
        return false;
    // The values replace a group's probabilities: NaN or infinities fail.
    if (!a_rSerializer.IsWriting() && !oCAnimaticsGroup::AreFinite(m_vfValues))
    {
        m_vfValues.Clear();
        return false;
    }
    return SerializeReferences(a_rSerializer, m_vResources);
}

void oCAnimaticsGroupProbabilities::AttachToGroup(oCAnimaticsGroup* a_pGroup)
{
    // Without this the previous group would keep a pointer to a record that no longer names it.
    DetachFromGroup();
    if (!a_pGroup)
        return;
    m_pTargetGroup = a_pGroup;
    a_pGroup->AttachProbabilities(this);
}

void oCAnimaticsGroupProbabilities::AttachToGroupWithDefaults(oCAnimaticsGroup* a_pGroup)
{
    AttachToGroup(a_pGroup);
    // A null group only detaches; the values stay.
    if (a_pGroup)
        m_vfValues = a_pGroup->m_vfDefaultProbabilities;
}

void oCAnimaticsGroupProbabilities::DetachFromGroup()
{
    // A destroyed group has already nulled this pointer, so no dead group is called here.
    if (m_pTargetGroup)
        m_pTargetGroup->DetachProbabilities(this);
    m_pTargetGroup = nullptr;
}

bool oCAnimaticsGroupProbabilities::ApplyToGroup() const
{
    // With three alternates in the group, two values are refused and its probabilities stay
    // unchanged.
    return m_pTargetGroup && m_pTargetGroup->SetProbabilities(m_vfValues);
}

float oCAnimaticsGroupProbabilities::GetValueSum() const
{
    float s = 0.0f;
    for (float f : m_vfValues)
        s += f;
    return s;
}

// Values 1 and 3 sum to 4, so index 1 gives 0.75; four zeros give 0.25 each.
float oCAnimaticsGroupProbabilities::GetNormalizedValue(std::uint32_t a_uIndex) const
{
    if (a_uIndex >= m_vfValues.Count())
        return 0.0f;
    const float s = GetValueSum();
    // Negative sums also take this branch. The index check above rules out a count of zero.
    if (s < 1e-7f)
        return 1.0f / float(m_vfValues.Count());
    return m_vfValues[a_uIndex] / s;
}
