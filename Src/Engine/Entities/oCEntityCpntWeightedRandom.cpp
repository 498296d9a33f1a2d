/*
 * Activates one of several components at random, with chances set by integer weights. The settings
 * store the entries and create a persistent record whose seed is drawn when the record is filled.
 * At spawn the runtime derives its random state from that saved seed, and resolving links binds a
 * listener to each weight and looks up each target component. Every activation with at least one
 * entry then reads the current weights, draws a sample from the state and requests activation of
 * the entry that ChooseEntry returns.
 */
#include "Engine/Entities/oCEntityCpntWeightedRandom.h"

#include "Kernel/Serialize/oISerializer.h"
#include "Kernel/Serialize/oTSerializeVector.h"
#include "Kernel/Text/oFormat.h"
#include "Common/Reflection/oCMetaClassCategory.h"
#include "Common/Reflection/oMetaMemberRegistration.h"
#include "Engine/Entities/oCEntityCpntValueOperation.h"
#include "Engine/Entities/oEntityRandomStep.h"
#include "Engine/World/GameObjects/oSCheckReport.h"

#include <vector>

oMETA_CLASS_DEFINE_CONCRETE(oCEntityCpntWeightedRandomPersistentData,
                            oCEntityCpntWeightedRandomPersistentData::ClassId, oCEntityCpntPersistentData,
                            oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCEntityCpntWeightedRandomSettings, oCEntityCpntWeightedRandomSettings::ClassId,
                            oIEntityCpntSettings, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCEntityCpntWeightedRandom, oCEntityCpntWeightedRandom::ClassId, oIEntityCpnt,
                            oEMetaRoute::Virtual)

void oCEntityCpntWeightedRandomPersistentData::RegisterMembers(oCMetaClass* a_pClass)
{
    using C = oCEntityCpntWeightedRandomPersistentData;
    a_pClass->SetLabel(oSStringRef("Entity Cpnt WeightedRandom Persistent Data"));
    a_pClass->SetVersion(1, 0);
    oCreateMetaAttribute<std::uint32_t, C>(RandomSeedMemberId, "m_uRandomSeed", oMETA_OFFSETOF(C, m_uRandomSeed));
}

bool oCEntityCpntWeightedRandomPersistentData::Serialize(oISerializer& a_rSerializer)
{
    return oSerializeEntityRandomSeed(*this, m_uRandomSeed, a_rSerializer);
}

void oCEntityCpntWeightedRandomPersistentData::CopyFrom(const oCEntityCpntPersistentData& a_rOther)
{
    oCEntityCpntPersistentData::CopyFrom(a_rOther);
    // A record of another class supplies only the base part, and the seed here stays as it was.
    if (const auto* p = dynamic_cast<const oCEntityCpntWeightedRandomPersistentData*>(&a_rOther))
        m_uRandomSeed = p->m_uRandomSeed;
}

void oCEntityCpntWeightedRandomSettings::RegisterMembers(oCMetaClass* a_pClass)
{
    oSetMetaClassCategory(a_pClass, oGetRandomMetaClassCategory());
    a_pClass->SetLabel(oSStringRef("Weighted Random"));
    a_pClass->SetVersion(1, VersionMinor);
}

bool oCEntityCpntWeightedRandomSettings::Serialize(oISerializer& a_rSerializer)
{
    return oIEntityCpntSettings::Serialize(a_rSerializer) && oTSerializeVector(a_rSerializer, m_vEntries, nullptr);
}

oIMetaClass* oCEntityCpntWeightedRandomSettings::GetCpntMetaClass() const
{
    return oCEntityCpntWeightedRandom::GetStaticMetaClass();
}

oIEntityCpnt* oCEntityCpntWeightedRandomSettings::CreateCpnt() const { return new oCEntityCpntWeightedRandom(this); }

void oCEntityCpntWeightedRandomSettings::SetOwner(oCEntitySettings* a_pOwner)
{
    oIEntityCpntSettings::SetOwner(a_pOwner);
    for (oCWeightedRandomPicker& r : m_vEntries)
    {
        // Only the weight picker is attached; the entry's component reference is looked up later,
        // in the runtime's _ResolveLinks.
        r.m_oWeight.m_pOwner = this;
        oCEntityValueUnion& rDefault = r.m_oWeight.m_oDefaultValue;
        // An Int default is left alone, so repeated calls change nothing. A Float is converted by
        // value and so keeps its magnitude, while any other tag becomes weight 1, even a Bool
        // holding false.
        if (rDefault.GetTag() != oCEntityValueUnion::oEType::Int)
            rDefault.SetInt(rDefault.GetTag() == oCEntityValueUnion::oEType::Float
                                ? oEntityCpntSaturatingInt(rDefault.AsFloat())
                                : 1);
        r.m_oWeight.ResolveRefs();
    }
}

void oCEntityCpntWeightedRandomSettings::ClearOwner(oCEntitySettings* a_pOwner)
{
    for (oCWeightedRandomPicker& r : m_vEntries)
        r.m_oWeight.ReleaseRefs();
    oIEntityCpntSettings::ClearOwner(a_pOwner);
}

void oCEntityCpntWeightedRandomSettings::CollectEditionNotes(std::uint32_t a_uMode, oSCheckReport& a_rReport,
                                                             oCGameObject* a_pObject) const
{
    oIEntityCpntSettings::CollectEditionNotes(a_uMode, a_rReport, a_pObject);
    const std::uint32_t uCount = m_vEntries.Count();
    // Each pair is compared once, with j always after i. Three entries naming the same component
    // therefore give three notes: (0,1), (0,2) and (1,2). Lists of zero or one entry give none.
    for (std::uint32_t i = 0; i < uCount; ++i)
        for (std::uint32_t j = i + 1; j < uCount; ++j)
        {
            const oCHashId& rName = m_vEntries[i].m_oCpnt.GetEffectiveName();
            if (rName.GetHash() != m_vEntries[j].m_oCpnt.GetEffectiveName().GetHash())
                continue;
            oCString sText;
            oFormat(sText, "Weighted Random ({}) : {} cpnt is already set", GetName().GetText(),
                    rName.GetNameString().Length() != 0 ? rName.GetNameString().GetText() : "<None>");
            a_rReport.AddEntry(1, sText, 0, a_pObject);
        }
}

oCEntityCpntPersistentData* oCEntityCpntWeightedRandomSettings::CreatePersistentData() const
{
    return oTCreateSerializable<oCEntityCpntWeightedRandomPersistentData>();
}

void oCEntityCpntWeightedRandomSettings::FillPersistentData(oCEntityCpntPersistentData& a_rData) const
{
    oIEntityCpntSettings::FillPersistentData(a_rData);
    // A new seed is drawn on every fill. A record of another class gets the base data only.
    if (auto* p = dynamic_cast<oCEntityCpntWeightedRandomPersistentData*>(&a_rData))
        p->m_uRandomSeed = std::uint32_t(oRand());
}

// --- runtime -----------------------------------------------------------------

std::int32_t oCEntityCpntWeightedRandom::ChooseEntry(std::int32_t a_iSample, const std::int32_t* a_piWeights,
                                                     std::uint32_t a_uCount)
{
    // Sums of up to 2^32 Ints fit in 64 bits.
    std::int64_t iTotal = 0;
    // Negative weights count as 0 here and in the loop below. The two must agree, or the running
    // rest might not reach 0 by the last entry.
    for (std::uint32_t i = 0; i < a_uCount; ++i)
        iTotal += a_piWeights[i] > 0 ? a_piWeights[i] : 0;
    // The + 1 keeps the divisor above 0 when all weights are 0, and gives a rest of 0 to iTotal
    // for samples from 0 up. Weights 2, 0, 3 make the divisor 6: rests 0 to 2 choose entry 0,
    // rests 3 to 5 choose entry 2, and entry 1 is never chosen. A negative sample leaves a rest of
    // 0 or less, which chooses entry 0.
    std::int64_t iRest = std::int64_t(a_iSample) % (iTotal + 1);
    for (std::uint32_t i = 0; i < a_uCount; ++i)
    {
        iRest -= a_piWeights[i] > 0 ? a_piWeights[i] : 0;
        if (iRest <= 0)
            return std::int32_t(i);
    }
    // Reached only with a count of 0, since the rest never exceeds the total that the loop
    // subtracts.
    return -1;
}

void oCEntityCpntWeightedRandom::_OnSpawn(oCEntity&)
{
    // The state is set once per spawn, and later activations go on drawing from it.
    m_uState =
        oEntityRandomSpawnState(oEntityRandomSavedSeed<oCEntityCpntWeightedRandomPersistentData>(GetPersistentData()));
}

void oCEntityCpntWeightedRandom::_ResolveLinks()
{
    const oCTVector<oCWeightedRandomPicker>& rvEntries = Settings().m_vEntries;
    m_uCount = rvEntries.Count();
    m_pWeights = std::make_unique<oCEntityCpntValueListener[]>(m_uCount);
    m_vpCpnts.Clear();
    for (std::uint32_t i = 0; i < m_uCount; ++i)
    {
        // Index i means the same entry in the settings, m_pWeights and m_vpCpnts. Whatever Resolve
        // returns is added, because skipping one would shift every later index.
        m_pWeights[i].Bind(m_pEntity, rvEntries[i].m_oWeight);
        m_vpCpnts.Add(rvEntries[i].m_oCpnt.Resolve(m_pEntity));
    }
}

void oCEntityCpntWeightedRandom::_UnresolveLinks()
{
    // Unbinding needs both the array and the count, so they are cleared afterwards. A count of 0
    // then makes a second call harmless and lets _OnActivate return at once.
    for (std::uint32_t i = 0; i < m_uCount; ++i)
        m_pWeights[i].Unbind();
    m_pWeights.reset();
    m_vpCpnts.Clear();
    m_uCount = 0;
}

void oCEntityCpntWeightedRandom::_OnActivate()
{
    // Leaves before the random step, so an activation without entries draws no sample.
    if (m_uCount == 0)
        return;
    // Weights are read afresh at each activation, so a changed weight counts from the next draw
    // without any handler.
    std::vector<std::int32_t> viWeights(m_uCount);
    for (std::uint32_t i = 0; i < m_uCount; ++i)
        viWeights[i] = m_pWeights[i].GetInt();
    const std::int32_t iChosen = ChooseEntry(oEntityRandomStep(m_uState), viWeights.data(), m_uCount);
    if (iChosen >= 0)
        oRequestEntityCpntActivate(m_vpCpnts[std::uint32_t(iChosen)]);
}
