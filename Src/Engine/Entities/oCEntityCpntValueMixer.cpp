/*
 * Combines a list of weighted entries into one number or vector and publishes it. The settings
 * load the entries, and SetOwner gives each default the type that Recompute later reads. Linking
 * binds a weight listener and a value listener per entry; activation adds the handlers, after
 * which a change in one input reruns the whole mix from the stored values. Deactivation removes
 * the handlers but leaves the listeners bound, so they keep taking values silently.
 */
#include "Engine/Entities/oCEntityCpntValueMixer.h"

#include "Kernel/Serialize/oISerializer.h"
#include "Kernel/Serialize/oTSerializeVector.h"
#include "Common/Reflection/oCMetaClassCategory.h"
#include "Engine/Entities/oCEntityCpntValueOperation.h"

#include <cmath>
#include <limits>

oMETA_CLASS_DEFINE_CONCRETE(oCEntityCpntValueMixerSettings, oCEntityCpntValueMixerSettings::ClassId,
                            oIEntityCpntSettings, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCEntityCpntValueMixer, oCEntityCpntValueMixer::ClassId, oIEntityCpnt,
                            oEMetaRoute::Virtual)

namespace
{
constexpr std::uint32_t MixFloatType = 0;
constexpr std::uint32_t MixIntType = 1;

// The default made of the type, keeping the number it holds where the
// types can carry it.
void MixTypeDefault(oCEntityValueUnion& a_rValue, std::uint32_t a_uType)
{
    using oEType = oCEntityValueUnion::oEType;
    const oEType eFrom = a_rValue.GetTag();
    if (a_uType == MixFloatType)
    {
        if (eFrom != oEType::Float)
            a_rValue.SetFloat(eFrom == oEType::Int ? float(a_rValue.AsInt()) : 0.0f);
    }
    else if (a_uType == MixIntType)
    {
        // A Float 2.7 becomes 2 and a NaN becomes 0; a Vec3 has no single number to carry over, so
        // it also becomes 0.
        if (eFrom != oEType::Int)
            a_rValue.SetInt(eFrom == oEType::Float ? oEntityCpntSaturatingInt(a_rValue.AsFloat()) : 0);
    }
    else if (eFrom != oEType::Vec3)
        a_rValue.SetVec3(oCVec3());
}
} // namespace

void oCEntityCpntValueMixerSettings::RegisterMembers(oCMetaClass* a_pClass)
{
    oSetMetaClassCategory(a_pClass, oGetValueMetaClassCategory());
    a_pClass->SetLabel(oSStringRef("Value Mixer"));
    a_pClass->SetVersion(1, VersionMinor);
}

bool oCEntityCpntValueMixerSettings::Serialize(oISerializer& a_rSerializer)
{
    // Writing uses the current version, so the type and operation are always stored; reading
    // follows the version of the data.
    const std::uint32_t uVersion =
        a_rSerializer.IsWriting() ? VersionMinor : a_rSerializer.GetClassVersion(ClassId).m_uMinor;
    if (!oIEntityCpntSettings::Serialize(a_rSerializer) || !oTSerializeVector(a_rSerializer, m_vEntries, nullptr))
        return false;
    if (uVersion == 0)
    {
        // Any number other than 0 and 1 selects the Vec3 path. The operation is left alone, so
        // newly built settings keep Add.
        m_eValueType = 3;
        return true;
    }
    std::uint32_t uOperation = std::uint32_t(m_eOperation);
    if (!a_rSerializer.SerializeUInt32(&m_eValueType, nullptr) || !a_rSerializer.SerializeUInt32(&uOperation, nullptr))
        return false;
    // The number is not range-checked. One that matches no case in Recompute leaves the mix at its
    // start value of 0.
    m_eOperation = oSEntityCpntValueMixerOperation(uOperation);
    return true;
}

oIMetaClass* oCEntityCpntValueMixerSettings::GetCpntMetaClass() const
{
    return oCEntityCpntValueMixer::GetStaticMetaClass();
}

oIEntityCpnt* oCEntityCpntValueMixerSettings::CreateCpnt() const { return new oCEntityCpntValueMixer(this); }

void oCEntityCpntValueMixerSettings::SetOwner(oCEntitySettings* a_pOwner)
{
    oIEntityCpntSettings::SetOwner(a_pOwner);
    for (oCMixerValue& r : m_vEntries)
    {
        r.m_oWeight.m_pOwner = this;
        r.m_oValue.m_pOwner = this;
        MixTypeDefault(r.m_oWeight.m_oDefaultValue, MixFloatType);
        // The listener copies this default with its tag, and the tag decides which slot of an
        // incoming value it takes. It must therefore match the getter Recompute uses for the same
        // type. Retyping comes before ResolveRefs, so references are taken for the final default.
        MixTypeDefault(r.m_oValue.m_oDefaultValue, m_eValueType);
        r.m_oWeight.ResolveRefs();
        r.m_oValue.ResolveRefs();
    }
}

void oCEntityCpntValueMixerSettings::ClearOwner(oCEntitySettings* a_pOwner)
{
    for (oCMixerValue& r : m_vEntries)
    {
        r.m_oWeight.ReleaseRefs();
        r.m_oValue.ReleaseRefs();
    }
    oIEntityCpntSettings::ClearOwner(a_pOwner);
}

oCEntityCpntOutput* oCEntityCpntValueMixer::GetOutput(std::uint32_t a_uId)
{
    return a_uId == ValueOutputId ? &m_oValueOutput : oIEntityCpnt::GetOutput(a_uId);
}

void oCEntityCpntValueMixer::_ResolveLinks()
{
    const oCTVector<oCMixerValue>& rvEntries = Settings().m_vEntries;
    m_uCount = rvEntries.Count();
    // Both arrays get their full size before the first Bind, because the outputs keep the address
    // of each bound listener.
    m_pWeights = std::make_unique<oCEntityCpntValueListener[]>(m_uCount);
    m_pValues = std::make_unique<oCEntityCpntValueListener[]>(m_uCount);
    for (std::uint32_t i = 0; i < m_uCount; ++i)
    {
        // No handler is set yet, so a value sent before activation is stored without starting a
        // mix.
        m_pWeights[i].Bind(m_pEntity, rvEntries[i].m_oWeight);
        m_pValues[i].Bind(m_pEntity, rvEntries[i].m_oValue);
    }
}

void oCEntityCpntValueMixer::_UnresolveLinks()
{
    for (std::uint32_t i = 0; i < m_uCount; ++i)
    {
        // Must come before the arrays are freed: destroying a listener does not unsubscribe it,
        // and the output would keep a pointer to freed memory.
        m_pWeights[i].Unbind();
        m_pValues[i].Unbind();
    }
    m_pWeights.reset();
    m_pValues.reset();
    // Keeps the loops in SetHandlers and Recompute from indexing the null arrays.
    m_uCount = 0;
}

void oCEntityCpntValueMixer::SetHandlers(bool a_bOn)
{
    for (std::uint32_t i = 0; i < m_uCount; ++i)
        for (oCEntityCpntValueListener* p : {&m_pWeights[i], &m_pValues[i]})
        {
            if (a_bOn)
                p->SetHandler(this, &OnInputChanged);
            else
                p->ClearHandler();
        }
}

void oCEntityCpntValueMixer::_OnActivate()
{
    SetHandlers(true);
    // Picks up the defaults and whatever the sources sent while no handler was set.
    Recompute();
}

void oCEntityCpntValueMixer::_OnDeactivate() { SetHandlers(false); }

void oCEntityCpntValueMixer::OnInputChanged(void* a_pThis, const oCEntityValueUnion&)
{
    static_cast<oCEntityCpntValueMixer*>(a_pThis)->Recompute();
}

void oCEntityCpntValueMixer::Recompute()
{
    const oCEntityCpntValueMixerSettings& rSettings = Settings();
    const oSEntityCpntValueMixerOperation eOp = rSettings.m_eOperation;
    // Each start value gives way to the first entry. With no entries it is published as it stands:
    // an empty Int mixer gives 1 for Multiply and 2147483647 for Min, after saturation.
    const float fStart = eOp == oEMixerOperation_Multiply ? 1.0f
                         : eOp == oEMixerOperation_Min    ? std::numeric_limits<float>::max()
                         : eOp == oEMixerOperation_Max    ? std::numeric_limits<float>::lowest()
                                               : 0.0f;
    if (rSettings.m_eValueType == MixFloatType || rSettings.m_eValueType == MixIntType)
    {
        const bool bInt = rSettings.m_eValueType == MixIntType;
        float fMix = fStart;
        for (std::uint32_t i = 0; i < m_uCount; ++i)
        {
            const float fValue = bInt ? float(m_pValues[i].GetInt()) : m_pValues[i].GetFloat();
            // The weight is applied before the operation, so Multiply multiplies the weights in
            // too: weights 2 and 0.5 with values 3 and 4 give 6 x 2 = 12.
            const float c = m_pWeights[i].GetFloat() * fValue;
            switch (eOp)
            {
            case oEMixerOperation_Add:
            case oEMixerOperation_Average:
                fMix += c;
                break;
            case oEMixerOperation_Multiply:
                fMix *= c;
                break;
            case oEMixerOperation_Min:
                // The negated test also takes the entry when either side is NaN, so a NaN mix is
                // replaced by the next entry.
                if (!(fMix < c))
                    fMix = c;
                break;
            case oEMixerOperation_Max:
                if (!(fMix > c))
                    fMix = c;
                break;
            }
        }
        // Divides by the number of entries, not by the sum of weights: values 4 and 8 with weights
        // 1 and 0.5 give (4 + 4) / 2 = 4. The count test avoids dividing by zero.
        if (eOp == oEMixerOperation_Average && m_uCount > 0)
            fMix /= float(m_uCount);
        if (!bInt)
        {
            (void)m_oValueOutput.PublishFloat(fMix); // nothing follows
            return;
        }
        // 2.5 gives 2 and 2.75 gives 3. For -2.25 the difference is -0.25, so floor is used and
        // gives -3.
        const float fRounded = fMix - std::trunc(fMix) > 0.5f ? std::ceil(fMix) : std::floor(fMix);
        (void)m_oValueOutput.PublishInt(oEntityCpntSaturatingInt(fRounded)); // nothing follows
        return;
    }
    oCVec3 v3Mix(fStart, fStart, fStart);
    for (std::uint32_t i = 0; i < m_uCount; ++i)
    {
        const oCVec3 v = m_pValues[i].GetValue().AsVec3() * m_pWeights[i].GetFloat();
        switch (eOp)
        {
        case oEMixerOperation_Add:
        case oEMixerOperation_Average:
            v3Mix = v3Mix + v;
            break;
        case oEMixerOperation_Multiply:
            v3Mix = oCVec3(v3Mix.m_fX * v.m_fX, v3Mix.m_fY * v.m_fY, v3Mix.m_fZ * v.m_fZ);
            break;
        case oEMixerOperation_Min:
            // The vector is taken whole, so entry order matters: (1, 5, 1) followed by (2, 3, 4)
            // gives (2, 3, 4), and the reverse order gives (1, 5, 1).
            if (!(v3Mix.m_fX < v.m_fX && v3Mix.m_fY < v.m_fY && v3Mix.m_fZ < v.m_fZ))
                v3Mix = v;
            break;
        case oEMixerOperation_Max:
            if (!(v3Mix.m_fX > v.m_fX && v3Mix.m_fY > v.m_fY && v3Mix.m_fZ > v.m_fZ))
                v3Mix = v;
            break;
        }
    }
    if (eOp == oEMixerOperation_Average && m_uCount > 0)
        v3Mix = v3Mix * (1.0f / float(m_uCount));
    (void)m_oValueOutput.PublishVec3(v3Mix); // nothing follows
}
