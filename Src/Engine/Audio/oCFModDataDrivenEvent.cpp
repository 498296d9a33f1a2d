/*
 * Keeps an event's volume and parameter list in step with the audio layer's description of the
 * event, and applies both to new instances. Load gets the description through the base class, then
 * prunes, completes and binds the list, so stored values survive a successful load only under
 * names the description knows. OnInstanceCreated is called by oCFModEventVisualEffect and
 * oSFModEventVoices before they start an instance. Separate helpers bind a control to one
 * parameter of a held instance, list an instance's parameters and look up their ranges.
 */
#include "Engine/Audio/oCFModDataDrivenEvent.h"

#include "Kernel/Serialize/oISerializer.h"
#include "Kernel/Serialize/oTSerializeVector.h"
#include "Common/Reflection/oCTClampMetaConstraint.h"
#include "Common/Reflection/oEMetaItemFlag.h"
#include "Common/Reflection/oKernelMetaTypes.h"
#include "Common/Reflection/oMetaMemberRegistration.h"
#include "Common/Reflection/oCTVectorMetaClass.h"

#include <cstring>

oMETA_CLASS_DEFINE_CONCRETE(oCFModDataDrivenEventParameter, oCFModDataDrivenEventParameter::kuClassId, oCNullClass,
                            oEMetaRoute::Static)
oMETA_CLASS_DEFINE_CONCRETE(oCFModDataDrivenEvent, oCFModDataDrivenEvent::kuClassId, oCFModEvent, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCFModCodeDrivenEvent, oCFModCodeDrivenEvent::kuClassId, oCFModEvent, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCFModCodeDrivenEventParameter, oCFModCodeDrivenEventParameter::kuClassId, oCNullClass,
                            oEMetaRoute::None)
oMETA_CLASS_DEFINE_CONCRETE(oCFModCue, oCFModCue::kuClassId, oISerializable, oEMetaRoute::Virtual)
oMETA_COLLECTION_DEFINE(oCFModDataDrivenEventParameter)

namespace
{
// Names compare exactly: same length, same bytes.
bool oFModSameName(const oCString& a_sA, const char* a_pB)
{
    // A null name matches nothing, not even an empty string. The lengths are compared first, so
    // memcmp stays within both texts.
    return a_pB != nullptr && std::strlen(a_pB) == a_sA.Length() && std::memcmp(a_sA.GetText(), a_pB, a_sA.Length()) == 0;
}

int32_t oFModParameterCount(const oCAudioEventDescription* a_pDescription)
{
    int32_t iCount = 0;
    // A missing description or a failed query counts as no parameters, so loops over the count
    // simply do not run.
    if (a_pDescription == nullptr || a_pDescription->GetParameterCount(&iCount) != oEAudioResult::Ok)
        return 0;
    return iCount;
}

bool oFModDescriptionHas(const oCAudioEventDescription* a_pDescription, const oCString& a_sName)
{
    const int32_t iCount = oFModParameterCount(a_pDescription);
    for (int32_t i = 0; i < iCount; ++i)
    {
        oSAudioParameterDescription o;
        if (a_pDescription->GetParameterDescriptionByIndex(i, &o) == oEAudioResult::Ok && oFModSameName(a_sName, o.m_pName))
            return true;
    }
    return false;
}
} // namespace

// --- parameter -------------------------------------------------------------------------

void oCFModDataDrivenEventParameter::RegisterMembers(oCMetaClass* a_pClass) { a_pClass->SetVersion(1, 0); }

oCFModDataDrivenEventParameter::oCFModDataDrivenEventParameter(oCAudioEventDescription* a_pDescription,
                                                               const char* a_pName)
    : m_pDescription(a_pDescription), m_sBoundName(a_pName), m_sName(a_pName)
{
}

// Unlike operator=, this copies only the name and value. The description and bound name are left
// out, so a copy-constructed entry is unbound until BindParameters runs.
oCFModDataDrivenEventParameter::oCFModDataDrivenEventParameter(const oCFModDataDrivenEventParameter& a_rOther)
    : m_sName(a_rOther.m_sName), m_fValue(a_rOther.m_fValue)
{
}

oCFModDataDrivenEventParameter& oCFModDataDrivenEventParameter::operator=(const oCFModDataDrivenEventParameter& a_rOther)
{
    m_pDescription = a_rOther.m_pDescription;
    m_sBoundName = a_rOther.m_sBoundName;
    m_sName = a_rOther.m_sName;
    m_fValue = a_rOther.m_fValue;
    return *this;
}

bool oCFModDataDrivenEventParameter::Serialize(oISerializer& a_rSerializer)
{
    // A version word precedes the name in the stored form. It is written as 0 and its value is not
    // looked at after a read, but it must be consumed or the name would be read from the wrong
    // place.
    uint32_t uVersion = 0;
    return a_rSerializer.SerializeUInt32(&uVersion, nullptr) && a_rSerializer.SerializeString(&m_sName, nullptr) &&
           a_rSerializer.SerializeFloat(&m_fValue, nullptr);
}

bool oCFModDataDrivenEventParameter::Apply(oCAudioEventInstance* a_pInstance) const
{
    return a_pInstance != nullptr &&
           a_pInstance->SetParameterByName(m_sName.GetText(), m_fValue, false) == oEAudioResult::Ok;
}

// --- data-driven event -------------------------------------------------------------------

void oCFModDataDrivenEvent::RegisterMembers(oCMetaClass* a_pClass)
{
    using C = oCFModDataDrivenEvent;
    a_pClass->SetLabel(oSStringRef("FMod data driven event"));
    a_pClass->SetVersion(1, 2);
    oIMetaAttribute* pVolume = oCreateMetaAttribute<float, C>(kuVolumeId, oSStringRef("m_fVolume"), oMETA_OFFSETOF(C, m_fVolume));
    // The clamp belongs to the reflected attribute; Serialize takes the stored float as it is.
    oAddMetaConstraint<oCTClampMetaConstraint<float>>(pVolume, 0.0f, 1.0f);
    oCreateMetaAttribute<oCTVector<oCFModDataDrivenEventParameter>, C>(kuParametersId, oSStringRef("m_vParameters"),
                                                                       oMETA_OFFSETOF(C, m_vParameters));
}

oCFModDataDrivenEvent::oCFModDataDrivenEvent(const oCFModDataDrivenEvent& a_rOther) : oCFModEvent(a_rOther)
{
    m_fVolume = a_rOther.m_fVolume;
    m_vParameters = a_rOther.m_vParameters;
}

oCFModDataDrivenEvent& oCFModDataDrivenEvent::operator=(const oCFModDataDrivenEvent& a_rOther)
{
    if (this != &a_rOther)
        Assign(a_rOther);
    return *this;
}

bool oCFModDataDrivenEvent::Serialize(oISerializer& a_rSerializer)
{
    if (!oCFModEvent::Serialize(a_rSerializer) || !a_rSerializer.SerializeFloat(&m_fVolume, nullptr))
        return false;
    // Reads that report version 0.0 are treated as the current layout, minor 2. Otherwise only the
    // minor number decides what is read.
    uint32_t uMinor = 2;
    if (!a_rSerializer.IsWriting())
    {
        const oSStoredVersion oStored = a_rSerializer.GetClassVersion(kuClassId);
        if (oStored.m_uMajor != 0 || oStored.m_uMinor != 0)
            uMinor = oStored.m_uMinor;
    }
    // Older layouts keep the pitch data between the volume and the parameters. After the base
    // part, minor 0 holds volume, pitch pair, pitch flag and parameters; minor 1 adds the distance
    // pair and its flag at the end; minor 2 holds just volume and parameters.
    if (!a_rSerializer.IsWriting() && uMinor <= 1 &&
        (!a_rSerializer.SerializeFloat(&m_v2PitchRange.m_fX, nullptr) ||
         !a_rSerializer.SerializeFloat(&m_v2PitchRange.m_fY, nullptr) ||
         !a_rSerializer.SerializeBool(&m_bRandomPitch, nullptr)))
        return false;
    if (!oTSerializeVector(a_rSerializer, m_vParameters, nullptr))
        return false;
    // Tested with == and not <=, because minor 0 has the pitch data but no distances.
    if (!a_rSerializer.IsWriting() && uMinor == 1 &&
        (!a_rSerializer.SerializeFloat(&m_v2DistanceRange.m_fX, nullptr) ||
         !a_rSerializer.SerializeFloat(&m_v2DistanceRange.m_fY, nullptr) ||
         !a_rSerializer.SerializeBool(&m_bDistanceOverride, nullptr)))
        return false;
    return true;
}

void oCFModDataDrivenEvent::PruneParameters()
{
    // Walks backwards so that RemoveAt shifts only entries already visited. With a null
    // description every entry would be removed, which is why Load returns before calling this.
    for (uint32_t i = m_vParameters.Count(); i-- > 0;)
        if (!oFModDescriptionHas(m_pDescription, m_vParameters[i].m_sName))
            m_vParameters.RemoveAt(i);
}

void oCFModDataDrivenEvent::CompleteParameters()
{
    const int32_t iCount = oFModParameterCount(m_pDescription);
    for (int32_t i = 0; i < iCount; ++i)
    {
        oSAudioParameterDescription o;
        if (m_pDescription->GetParameterDescriptionByIndex(i, &o) != oEAudioResult::Ok)
            continue;
        // Entries already listed keep their values; a missing parameter is appended with the
        // default value of its class.
        bool bListed = false;
        for (uint32_t j = 0; j < m_vParameters.Count() && !bListed; ++j)
            bListed = oFModSameName(m_vParameters[j].m_sName, o.m_pName);
        if (!bListed)
            m_vParameters.Add(oCFModDataDrivenEventParameter(m_pDescription, o.m_pName));
    }
}

void oCFModDataDrivenEvent::BindParameters()
{
    for (uint32_t i = m_vParameters.Count(); i-- > 0;)
    {
        oCFModDataDrivenEventParameter& r = m_vParameters[i];
        // The bound name is refreshed for every entry, but the description only for names it
        // contains; an entry with an unknown name keeps the pointer it had.
        r.m_sBoundName = r.m_sName;
        if (oFModDescriptionHas(m_pDescription, r.m_sName))
            r.m_pDescription = m_pDescription;
    }
}

void oCFModDataDrivenEvent::Load()
{
    oCFModEvent::Load();
    // Without a description the list stays as stored, so the values are still there for a later
    // load that succeeds.
    if (m_pDescription == nullptr)
        return;
    // Suppose the list holds Rain = 0.4 and Old = 1, and the description has Rain and Speed.
    // Pruning drops Old, completing appends Speed with its default, and Rain keeps 0.4. Binding
    // comes last so that it covers the appended entries too, which may lose their binding when
    // copied into the vector.
    PruneParameters();
    CompleteParameters();
    BindParameters();
}

void oCFModDataDrivenEvent::OnInstanceCreated(oSFModEventInstance& a_rHolder)
{
    if (a_rHolder.m_pInstance != nullptr)
        a_rHolder.m_pInstance->SetVolume(m_fVolume);
    // The instance is tested on each pass, so the loop does nothing more once the holder is empty.
    for (uint32_t i = 0; i < m_vParameters.Count(); ++i)
        if (a_rHolder.m_pInstance != nullptr)
            m_vParameters[i].Apply(a_rHolder.m_pInstance);
    oIAudioModule* pModule = oIAudioModule::GetInstance();
    if (pModule == nullptr || a_rHolder.m_pInstance == nullptr)
        return;
    // The global values go in last and win over the event's own: with Rain at 0.2 in the list and
    // 0.8 among the globals, the instance ends with 0.8.
    for (const auto& rEntry : pModule->GetGlobalEventParameters())
        a_rHolder.m_pInstance->SetParameterByName(rEntry.m_Key.GetText(), rEntry.m_Value, false);
}

void oCFModDataDrivenEvent::CopyFrom(const oCFModEvent& a_rSource)
{
    oCFModEvent::CopyFrom(a_rSource);
    const oCFModDataDrivenEvent* pSource = dynamic_cast<const oCFModDataDrivenEvent*>(&a_rSource);
    // Any other kind of source gives only the base part. Copying from itself stops here too.
    if (pSource == nullptr || pSource == this)
        return;
    m_fVolume = pSource->m_fVolume;
    // Shared positions are assigned, which also takes over the source's binding; extra entries are
    // copy-constructed and arrive unbound. With 3 entries here and 5 in the source, 3 are assigned
    // and 2 appended; with 5 here and 3 there, the last 2 are removed.
    const uint32_t uCommon = std::min(m_vParameters.Count(), pSource->m_vParameters.Count());
    for (uint32_t i = 0; i < uCommon; ++i)
        m_vParameters[i] = pSource->m_vParameters[i];
    for (uint32_t i = uCommon; i < pSource->m_vParameters.Count(); ++i)
        m_vParameters.Add(oCFModDataDrivenEventParameter(pSource->m_vParameters[i]));
    while (m_vParameters.Count() > pSource->m_vParameters.Count())
        m_vParameters.RemoveAt(m_vParameters.Count() - 1);
}

// --- code-driven event, parameters and controls -----------------------------------------

void oCFModCodeDrivenEvent::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("FMod code driven event"));
    a_pClass->SetVersion(1, 0);
}

void oCFModCodeDrivenEventParameter::RegisterMembers(oCMetaClass* a_pClass)
{
    using C = oCFModCodeDrivenEventParameter;
    a_pClass->SetVersion(1, 0);
    oCreateMetaAttribute<oCString, C>(kuNameId, oSStringRef("m_sName"), oMETA_OFFSETOF(C, m_sName));
    oIMetaAttribute* pRange = oCreateMetaAttribute<oCFloatInterval, C>(kuRangeId, oSStringRef("m_oRange"), oMETA_OFFSETOF(C, m_oRange));
    pRange->SetFlag(oEMetaItemFlag::Native, true);
}

bool oSFModParameterControl::Bind(oSFModEventInstance* a_pHolder, const char* a_pName)
{
    // A missing holder or instance leaves the control exactly as it was.
    if (a_pHolder == nullptr || a_pHolder->m_pInstance == nullptr)
        return false;
    // The name and holder are stored before the lookup. If the lookup fails the result is false
    // and the range keeps its old values, yet SetValue will still try this name on this holder.
    m_sName = oCString(a_pName != nullptr ? a_pName : "");
    m_pHolder = a_pHolder;
    oCAudioEventDescription* pDescription = nullptr;
    oSAudioParameterDescription o;
    if (a_pHolder->m_pInstance->GetDescription(&pDescription) != oEAudioResult::Ok ||
        pDescription->GetParameterDescriptionByName(m_sName.GetText(), &o) != oEAudioResult::Ok)
        return false;
    m_fMin = o.m_fMinimum;
    m_fMax = o.m_fMaximum;
    return true;
}

bool oSFModParameterControl::SetValue(float a_fValue) const
{
    if (m_pHolder == nullptr || m_pHolder->m_pInstance == nullptr)
        return false;
    // The value is passed on without being limited to m_fMin and m_fMax.
    return m_pHolder->m_pInstance->SetParameterByName(m_sName.GetText(), a_fValue, false) == oEAudioResult::Ok;
}

oEAudioResult oSFModParameterControl::SetValueUnchecked(float a_fValue) const
{
    // The caller must make sure that both the holder and its instance exist, since neither is
    // tested here. In return it gets the layer's own result code where SetValue gives a bool.
    return m_pHolder->m_pInstance->SetParameterByName(m_sName.GetText(), a_fValue, false);
}

void oFModListParameters(const oCAudioEventInstance* a_pInstance, oCTVector<oSFModParameterRecord>& a_rvOut)
{
    oCAudioEventDescription* pDescription = nullptr;
    if (a_pInstance == nullptr || a_pInstance->GetDescription(&pDescription) != oEAudioResult::Ok)
        return;
    const int32_t iCount = oFModParameterCount(pDescription);
    // Records are appended and earlier contents stay, so the room needed is the old count plus the
    // new: 4 records present and 3 parameters need a capacity of 7.
    if (a_rvOut.Capacity() < a_rvOut.Count() + static_cast<uint32_t>(iCount))
        a_rvOut.SetCapacity(a_rvOut.Count() + static_cast<uint32_t>(iCount));
    for (int32_t i = 0; i < iCount; ++i)
    {
        oSAudioParameterDescription o;
        // A parameter whose query fails is left out, so fewer than iCount records may be added.
        if (pDescription->GetParameterDescriptionByIndex(i, &o) == oEAudioResult::Ok)
            a_rvOut.Add(oSFModParameterRecord{pDescription, oCString(o.m_pName)});
    }
}

bool oFModParameterRange(const oSFModParameterRecord& a_rRecord, float& a_rfMin, float& a_rfMax, bool a_bMidpoint)
{
    oSAudioParameterDescription o;
    // On failure both outputs keep the values the caller gave them.
    if (a_rRecord.m_pDescription == nullptr ||
        a_rRecord.m_pDescription->GetParameterDescriptionByName(a_rRecord.m_sName.GetText(), &o) != oEAudioResult::Ok)
        return false;
    a_rfMin = o.m_fMinimum;
    a_rfMax = o.m_fMaximum;
    // Both ends collapse to the middle, so a range of 0 to 10 gives 5 and 5.
    if (a_bMidpoint)
        a_rfMin = a_rfMax = (o.m_fMinimum + o.m_fMaximum) * 0.5f;
    return true;
}

// --- cue ---------------------------------------------------------------------------------

void oCFModCue::RegisterMembers(oCMetaClass* a_pClass) { a_pClass->SetVersion(1, 0); }

bool oCFModCue::Serialize(oISerializer& a_rSerializer)
{
    // A cue stores nothing but this version word, written as 0 and ignored after a read.
    uint32_t uVersion = 0;
    return a_rSerializer.SerializeUInt32(&uVersion, nullptr);
}
