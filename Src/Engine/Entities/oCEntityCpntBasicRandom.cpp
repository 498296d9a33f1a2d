/*
 * Activates one of two linked components at random, weighted by a chance that a value picker
 * supplies. The settings hold the chance and the two pickers, and fill a persistent record with a
 * seed; at spawn the runtime turns that seed into its generator state. Resolving the links gives a
 * bound chance listener and two component pointers, which an activation uses with one fresh draw.
 */
#include "Engine/Entities/oCEntityCpntBasicRandom.h"

#include "Kernel/Serialize/oISerializer.h"
#include "Common/Reflection/oCMetaClassCategory.h"
#include "Common/Reflection/oMetaMemberRegistration.h"
#include "Engine/Entities/oEntityRandomStep.h"

oMETA_CLASS_DEFINE_CONCRETE(oCEntityCpntBasicRandomPersistentData, oCEntityCpntBasicRandomPersistentData::ClassId,
                            oCEntityCpntPersistentData, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCEntityCpntBasicRandomSettings, oCEntityCpntBasicRandomSettings::ClassId,
                            oIEntityCpntSettings, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCEntityCpntBasicRandom, oCEntityCpntBasicRandom::ClassId, oIEntityCpnt,
                            oEMetaRoute::Virtual)

void oCEntityCpntBasicRandomPersistentData::RegisterMembers(oCMetaClass* a_pClass)
{
    using C = oCEntityCpntBasicRandomPersistentData;
    a_pClass->SetLabel(oSStringRef("Entity Cpnt BasicRandom Persistent Data"));
    a_pClass->SetVersion(1, 0);
    oCreateMetaAttribute<std::uint32_t, C>(RandomSeedMemberId, "m_uRandomSeed", oMETA_OFFSETOF(C, m_uRandomSeed));
}

bool oCEntityCpntBasicRandomPersistentData::Serialize(oISerializer& a_rSerializer)
{
    return oSerializeEntityRandomSeed(*this, m_uRandomSeed, a_rSerializer);
}

void oCEntityCpntBasicRandomPersistentData::CopyFrom(const oCEntityCpntPersistentData& a_rOther)
{
    oCEntityCpntPersistentData::CopyFrom(a_rOther);
    // A record of another class leaves the seed as it was.
    if (const auto* p = dynamic_cast<const oCEntityCpntBasicRandomPersistentData*>(&a_rOther))
        m_uRandomSeed = p->m_uRandomSeed;
}

void oCEntityCpntBasicRandomSettings::RegisterMembers(oCMetaClass* a_pClass)
{
    oSetMetaClassCategory(a_pClass, oGetRandomMetaClassCategory());
    a_pClass->SetLabel(oSStringRef("Basic Random"));
    a_pClass->SetVersion(1, VersionMinor);
}

oCEntityCpntBasicRandomSettings::oCEntityCpntBasicRandomSettings() : m_oChance(this)
{
    m_oChance.m_oDefaultValue.SetFloat(0.5f);
    TakeClassDefaults();
}

bool oCEntityCpntBasicRandomSettings::Serialize(oISerializer& a_rSerializer)
{
    // Writing uses the current minor version, so the 1.0 branches below are taken only when
    // reading.
    const std::uint32_t uVersion =
        a_rSerializer.IsWriting() ? VersionMinor : a_rSerializer.GetClassVersion(ClassId).m_uMinor;
    if (!oIEntityCpntSettings::Serialize(a_rSerializer))
        return false;
    if (uVersion == 0)
    {
        // Read into a local, so that a failed read leaves the picker's default as it was.
        float fChance = 0.0f;
        if (!a_rSerializer.SerializeFloat(&fChance, nullptr))
            return false;
        m_oChance.m_oDefaultValue.SetFloat(fChance);
    }
    if (!a_rSerializer.SerializeObject(&m_oActivateOnSuccess, nullptr) ||
        !a_rSerializer.SerializeObject(&m_oActivateOnFailure, nullptr))
        return false;
    // A 1.0 stream has no chance picker after the two targets; asking for one would read data that
    // belongs to whatever follows.
    return uVersion == 0 || a_rSerializer.SerializeObject(&m_oChance, nullptr);
}

oIMetaClass* oCEntityCpntBasicRandomSettings::GetCpntMetaClass() const
{
    return oCEntityCpntBasicRandom::GetStaticMetaClass();
}

oIEntityCpnt* oCEntityCpntBasicRandomSettings::CreateCpnt() const { return new oCEntityCpntBasicRandom(this); }

void oCEntityCpntBasicRandomSettings::SetOwner(oCEntitySettings* a_pOwner)
{
    oIEntityCpntSettings::SetOwner(a_pOwner);
    m_oChance.m_pOwner = this;
    // References are resolved once the base has taken the owner; ClearOwner goes the other way
    // round and releases them before the base lets the owner go.
    m_oChance.ResolveRefs();
}

void oCEntityCpntBasicRandomSettings::ClearOwner(oCEntitySettings* a_pOwner)
{
    m_oChance.ReleaseRefs();
    oIEntityCpntSettings::ClearOwner(a_pOwner);
}

oCEntityCpntPersistentData* oCEntityCpntBasicRandomSettings::CreatePersistentData() const
{
    return oTCreateSerializable<oCEntityCpntBasicRandomPersistentData>();
}

void oCEntityCpntBasicRandomSettings::FillPersistentData(oCEntityCpntPersistentData& a_rData) const
{
    oIEntityCpntSettings::FillPersistentData(a_rData);
    if (auto* p = dynamic_cast<oCEntityCpntBasicRandomPersistentData*>(&a_rData))
        p->m_uRandomSeed = std::uint32_t(oRand());
}

// --- runtime -----------------------------------------------------------------

void oCEntityCpntBasicRandom::_OnSpawn(oCEntity&)
{
    m_uState = oEntityRandomSpawnState(oEntityRandomSavedSeed<oCEntityCpntBasicRandomPersistentData>(GetPersistentData()));
}

void oCEntityCpntBasicRandom::_ResolveLinks()
{
    // The chance stays a bound value that is read at each activation, while the targets are plain
    // pointers, usable until _UnresolveLinks clears them.
    m_oChance.Bind(m_pEntity, Settings().m_oChance);
    m_pOnSuccess = Settings().m_oActivateOnSuccess.Resolve(m_pEntity);
    m_pOnFailure = Settings().m_oActivateOnFailure.Resolve(m_pEntity);
}

void oCEntityCpntBasicRandom::_UnresolveLinks()
{
    m_oChance.Unbind();
    m_pOnSuccess = nullptr;
    m_pOnFailure = nullptr;
}

void oCEntityCpntBasicRandom::_OnActivate()
{
    // The state advances once per activation whichever side wins, so the sequence depends only on
    // the seed and the number of activations. With a chance of 0.3, a draw of 0.2 activates the
    // success component and 0.7 the failure one; a draw equal to the chance succeeds.
    const float fUnit = oRandomUnitFromDraw(oEntityRandomStep(m_uState));
    // A chance that is not a number fails.
    oRequestEntityCpntActivate(m_oChance.GetFloat() >= fUnit ? m_pOnSuccess : m_pOnFailure);
}
