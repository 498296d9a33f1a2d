/*
 * Implements a component that draws a random Float or Int between two bounds and publishes it on
 * an output. The settings hold four value pickers and create both the runtime component and its
 * saved record, which carries the seed. At runtime the seed gives the generator state on spawn,
 * _ResolveLinks binds one listener to each picker, and Draw reads the bounds, advances the state
 * and publishes. Draw runs at link resolution and again on each activation, so the listeners must
 * be bound before it is called.
 */
#include "Engine/Entities/oCEntityCpntRangedRandom.h"

#include "Kernel/Serialize/oISerializer.h"
#include "Common/Reflection/oCMetaClassCategory.h"
#include "Common/Reflection/oMetaMemberRegistration.h"
#include "Engine/Entities/oEntityRandomStep.h"

#include <utility>

oMETA_CLASS_DEFINE_CONCRETE(oCEntityCpntRangedRandomPersistentData, oCEntityCpntRangedRandomPersistentData::ClassId,
                            oCEntityCpntPersistentData, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCEntityCpntRangedRandomSettings, oCEntityCpntRangedRandomSettings::ClassId,
                            oIEntityCpntSettings, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCEntityCpntRangedRandom, oCEntityCpntRangedRandom::ClassId, oIEntityCpnt,
                            oEMetaRoute::Virtual)

void oCEntityCpntRangedRandomPersistentData::RegisterMembers(oCMetaClass* a_pClass)
{
    using C = oCEntityCpntRangedRandomPersistentData;
    a_pClass->SetLabel(oSStringRef("Entity Cpnt RangedRandom Persistent Data"));
    a_pClass->SetVersion(1, 0);
    oCreateMetaAttribute<std::uint32_t, C>(RandomSeedMemberId, "m_uRandomSeed", oMETA_OFFSETOF(C, m_uRandomSeed));
}

bool oCEntityCpntRangedRandomPersistentData::Serialize(oISerializer& a_rSerializer)
{
    return oSerializeEntityRandomSeed(*this, m_uRandomSeed, a_rSerializer);
}

void oCEntityCpntRangedRandomPersistentData::CopyFrom(const oCEntityCpntPersistentData& a_rOther)
{
    oCEntityCpntPersistentData::CopyFrom(a_rOther);
    // A record of another kind still has its base part copied, while the seed here keeps its old
    // value.
    if (const auto* p = dynamic_cast<const oCEntityCpntRangedRandomPersistentData*>(&a_rOther))
        m_uRandomSeed = p->m_uRandomSeed;
}

void oCEntityCpntRangedRandomSettings::RegisterMembers(oCMetaClass* a_pClass)
{
    oSetMetaClassCategory(a_pClass, oGetRandomMetaClassCategory());
    a_pClass->SetLabel(oSStringRef("Ranged Random"));
    a_pClass->SetVersion(1, VersionMinor);
}

oCEntityCpntRangedRandomSettings::oCEntityCpntRangedRandomSettings()
    : m_oFloatMin(this), m_oFloatMax(this), m_oIntMin(this), m_oIntMax(this)
{
    m_oFloatMin.m_oDefaultValue.SetFloat(0.0f);
    m_oFloatMax.m_oDefaultValue.SetFloat(1.0f);
    m_oIntMin.m_oDefaultValue.SetInt(0);
    m_oIntMax.m_oDefaultValue.SetInt(1);
    TakeClassDefaults();
}

bool oCEntityCpntRangedRandomSettings::Serialize(oISerializer& a_rSerializer)
{
    // Writing takes the current minor version, so saved data gets the picker layout at the end of
    // this method. Only reading can enter the older branches.
    const std::uint32_t uVersion =
        a_rSerializer.IsWriting() ? VersionMinor : a_rSerializer.GetClassVersion(ClassId).m_uMinor;
    if (!oIEntityCpntSettings::Serialize(a_rSerializer))
        return false;
    // Minor version 0 holds no type, so m_eValueType keeps the value it had before the call, Float
    // on a new object.
    if (uVersion >= 1 && !a_rSerializer.SerializeInt32(&m_eValueType, nullptr))
        return false;
    if (uVersion < 2)
    {
        // These zeros replace the constructor's upper bounds of 1 for version 0 data, so its
        // bounds become 0 to 0. For version 1 the four bare numbers are read into locals first,
        // and a failed read returns before any picker is changed.
        float afBounds[2] = {0.0f, 0.0f};
        std::int32_t aiBounds[2] = {0, 0};
        if (uVersion == 1 &&
            (!a_rSerializer.SerializeFloat(&afBounds[0], nullptr) ||
             !a_rSerializer.SerializeFloat(&afBounds[1], nullptr) ||
             !a_rSerializer.SerializeInt32(&aiBounds[0], nullptr) || !a_rSerializer.SerializeInt32(&aiBounds[1], nullptr)))
            return false;
        m_oFloatMin.m_oDefaultValue.SetFloat(afBounds[0]);
        m_oFloatMax.m_oDefaultValue.SetFloat(afBounds[1]);
        m_oIntMin.m_oDefaultValue.SetInt(aiBounds[0]);
        m_oIntMax.m_oDefaultValue.SetInt(aiBounds[1]);
        return true;
    }
    // The pickers are stored by position, both Float bounds before both Int bounds, so changing
    // this order changes the file format.
    return a_rSerializer.SerializeObject(&m_oFloatMin, nullptr) && a_rSerializer.SerializeObject(&m_oFloatMax, nullptr) &&
           a_rSerializer.SerializeObject(&m_oIntMin, nullptr) && a_rSerializer.SerializeObject(&m_oIntMax, nullptr);
}

oIMetaClass* oCEntityCpntRangedRandomSettings::GetCpntMetaClass() const
{
    return oCEntityCpntRangedRandom::GetStaticMetaClass();
}

oIEntityCpnt* oCEntityCpntRangedRandomSettings::CreateCpnt() const { return new oCEntityCpntRangedRandom(this); }

void oCEntityCpntRangedRandomSettings::SetOwner(oCEntitySettings* a_pOwner)
{
    oIEntityCpntSettings::SetOwner(a_pOwner);
    // The pickers belong to these settings, not to the entity settings passed in, and each has its
    // owner set before its references are resolved.
    for (oCEntityCpntValuePicker* p : {&m_oFloatMin, &m_oFloatMax, &m_oIntMin, &m_oIntMax})
    {
        p->m_pOwner = this;
        p->ResolveRefs();
    }
}

void oCEntityCpntRangedRandomSettings::ClearOwner(oCEntitySettings* a_pOwner)
{
    // Undoes SetOwner in reverse: the references go while the base part still has its owner.
    for (oCEntityCpntValuePicker* p : {&m_oFloatMin, &m_oFloatMax, &m_oIntMin, &m_oIntMax})
        p->ReleaseRefs();
    oIEntityCpntSettings::ClearOwner(a_pOwner);
}

oCEntityCpntPersistentData* oCEntityCpntRangedRandomSettings::CreatePersistentData() const
{
    return oTCreateSerializable<oCEntityCpntRangedRandomPersistentData>();
}

void oCEntityCpntRangedRandomSettings::FillPersistentData(oCEntityCpntPersistentData& a_rData) const
{
    oIEntityCpntSettings::FillPersistentData(a_rData);
    // Gives the record a new seed from the global generator. A record of another type gets only
    // the base part.
    if (auto* p = dynamic_cast<oCEntityCpntRangedRandomPersistentData*>(&a_rData))
        p->m_uRandomSeed = std::uint32_t(oRand());
}

// --- runtime -----------------------------------------------------------------

oCEntityCpntOutput* oCEntityCpntRangedRandom::GetOutput(std::uint32_t a_uId)
{
    // The type shifts the id: a Float is found at 0x0FD2C964 and an Int at 0x0FD2C965. Asking for
    // the id of the other type falls through to the base class. The null test comes first because
    // Settings() dereferences m_pSettings.
    if (m_pSettings != nullptr && a_uId == ValueOutputId + std::uint32_t(Settings().m_eValueType))
        return &m_oValueOutput;
    return oIEntityCpnt::GetOutput(a_uId);
}

void oCEntityCpntRangedRandom::_OnSpawn(oCEntity&)
{
    // Until this runs m_uState is 1. Afterwards the sequence of draws follows from the seed in the
    // persistent data.
    m_uState =
        oEntityRandomSpawnState(oEntityRandomSavedSeed<oCEntityCpntRangedRandomPersistentData>(GetPersistentData()));
}

void oCEntityCpntRangedRandom::_ResolveLinks()
{
    const oCEntityCpntRangedRandomSettings& rSettings = Settings();
    if (IsFloat())
        m_oValue.SetFloat(0.0f);
    else
        m_oValue.SetInt(0);
    // Both pairs are bound whatever the type, though Draw reads only the pair that matches it.
    // Binding has to come before the Draw call below, which reads its bounds through these
    // listeners.
    m_oFloatMin.Bind(m_pEntity, rSettings.m_oFloatMin);
    m_oFloatMax.Bind(m_pEntity, rSettings.m_oFloatMax);
    m_oIntMin.Bind(m_pEntity, rSettings.m_oIntMin);
    m_oIntMax.Bind(m_pEntity, rSettings.m_oIntMax);
    Draw();
}

void oCEntityCpntRangedRandom::_UnresolveLinks()
{
    m_oFloatMin.Unbind();
    m_oFloatMax.Unbind();
    m_oIntMin.Unbind();
    m_oIntMax.Unbind();
}

void oCEntityCpntRangedRandom::Draw()
{
    if (IsFloat())
    {
        float fMin = m_oFloatMin.GetFloat();
        float fMax = m_oFloatMax.GetFloat();
        // Only the local copies are swapped, so the bounds are compared afresh at the next draw.
        if (fMin > fMax)
            std::swap(fMin, fMax);
        // With bounds 2 and 6, a unit value of 0.25 gives 0.25 * 4 + 2 = 3. Equal bounds give that
        // bound, yet still advance the state by one step.
        const float fUnit = oRandomUnitFromDraw(oEntityRandomStep(m_uState));
        m_oValue.SetFloat(fUnit * (fMax - fMin) + fMin);
    }
    else
    {
        std::int64_t iMin = m_oIntMin.GetInt();
        std::int64_t iMax = m_oIntMax.GetInt();
        if (iMin > iMax)
            std::swap(iMin, iMax);
        // The span of two Ints fits in 64 bits, and the result lies
        // between them.
        const std::int64_t iSample = oEntityRandomStep(m_uState);
        // Both bounds can be drawn: with 3 and 6, a sample of 10 gives 3 + 10 % 4 = 5. The + 1
        // also keeps the divisor at 1 when the bounds are equal. The full Int range needs a
        // divisor of 4294967296, which 32 bits cannot hold.
        m_oValue.SetInt(std::int32_t(iMin + iSample % (iMax - iMin + 1)));
    }
    (void)m_oValueOutput.Publish(m_oValue); // nothing follows
}
