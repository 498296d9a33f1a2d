/*
 * Keeps a list of timed keys that a track owns, and copies, stores, starts and stops them
 * together. The track works through the abstract key class, while a concrete key adds its own
 * fields, label and Clone. The vector holds raw owning pointers, so destruction, assignment and
 * reading all free the old keys through DestroyKeys. The editor adds keys by class id through
 * Ui_CreateKey.
 */
#include "Engine/Animation/oCEventTrack.h"

#include "Kernel/Math/oSUnit.h"
#include "Kernel/Serialize/oISerializer.h"
#include "Kernel/Serialize/oTSerializeVector.h"
#include "Common/Reflection/oMetaFieldUnit.h"
#include "Common/Reflection/oMetaMemberRegistration.h"
#include "Common/Reflection/oMetaRegistry.h"
#include "Common/Reflection/oCTVectorMetaClass.h"
#include "Common/Reflection/oEditedDataNotice.h"

oMETA_CLASS_DEFINE_ABSTRACT(oIEventTrackKey, oIEventTrackKey::ClassId, oISerializable, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCEventTrackKeyString, oCEventTrackKeyString::ClassId, oIEventTrackKey,
                            oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCEventTrack, oCEventTrack::ClassId, oISerializable, oEMetaRoute::Virtual)
oMETA_COLLECTION_DEFINE(oIEventTrackKey*)

void oIEventTrackKey::RegisterMembers(oCMetaClass* a_pClass)
{
    using C = oIEventTrackKey;
    a_pClass->SetLabel(oSStringRef("Event track key"));
    auto* pTime = oCreateMetaAttribute<float, C>(0, "m_fTime", oMETA_OFFSETOF(C, m_fTime));
    oSetMetaFieldUnit(pTime, oSUnit::Find("Duration", "s"));
}

bool oIEventTrackKey::Serialize(oISerializer& a_rSerializer)
{
    return a_rSerializer.SerializeFloat(&m_fTime, nullptr);
}

void oIEventTrackKey::AppendTime(oCString& a_rOut) const
{
    a_rOut.AppendFloat(m_fTime);
    a_rOut.AppendCStr("s : ");
}

// The default label: the time, then the class label, or the class name when that label is empty.
// The string key replaces it to show its event name.
void oIEventTrackKey::AppendLabel(oCString& a_rOut) const
{
    AppendTime(a_rOut);
    oIMetaClass* pClass = GetMetaClass();
    a_rOut.Append(pClass->GetLabel().IsEmpty() ? pClass->GetName() : pClass->GetLabel());
}

void oCEventTrackKeyString::RegisterMembers(oCMetaClass* a_pClass)
{
    using C = oCEventTrackKeyString;
    a_pClass->SetLabel(oSStringRef("String key"));
    oCreateMetaAttribute<oCString, C>(0, "m_sEventName", oMETA_OFFSETOF(C, m_sEventName));
}

bool oCEventTrackKeyString::Serialize(oISerializer& a_rSerializer)
{
    // The base part comes first, so the time precedes the name in the stream; a failed time skips
    // the name.
    return oIEventTrackKey::Serialize(a_rSerializer) && a_rSerializer.SerializeString(&m_sEventName, nullptr);
}

void oCEventTrackKeyString::AppendLabel(oCString& a_rOut) const
{
    AppendTime(a_rOut);
    a_rOut.Append(m_sEventName);
}

oIEventTrackKey* oCEventTrackKeyString::Clone() const
{
    // Made by the serializable factory to match oDestroySerializable in DestroyKeys. Fields are
    // copied one by one, so a new field must be added here or copies lose it.
    oCEventTrackKeyString* pCopy = oTCreateSerializable<oCEventTrackKeyString>();
    if (pCopy)
    {
        pCopy->m_fTime = m_fTime;
        pCopy->m_sEventName = m_sEventName;
    }
    return pCopy;
}

void oCEventTrack::RegisterMembers(oCMetaClass* a_pClass)
{
    using C = oCEventTrack;
    a_pClass->SetLabel(oSStringRef("Event track"));
    oCreateMetaAttribute<oCTVector<oIEventTrackKey*>, C>(0, "m_vpKeys", oMETA_OFFSETOF(C, m_vpKeys))
        ->SetLabel(oSStringRef("Keys"));
    // Setting this property is what creates a key: the value written is the class id handed to
    // Ui_CreateKey.
    oCreateMetaProperty<C>(0, "Ui_GetKeyBaseClassId/Ui_CreateKey", &C::Ui_GetKeyBaseClassId, &C::Ui_CreateKey)
        ->SetLabel(oSStringRef("Add new"));
}

// The key vector starts empty, so the assignment has nothing to free. Copying the pointers instead
// would leave two tracks owning the same keys.
oCEventTrack::oCEventTrack(const oCEventTrack& a_rOther) : oISerializable(a_rOther)
{
    *this = a_rOther;
}

oCEventTrack& oCEventTrack::operator=(const oCEventTrack& a_rOther)
{
    // Without this test DestroyKeys would free the very keys about to be cloned.
    if (this == &a_rOther)
        return *this;
    DestroyKeys();
    // Null keys and failed clones are left out, so the copy can be shorter: A, null, B becomes two
    // keys. The clones are not started here.
    for (const oIEventTrackKey* pKey : a_rOther.m_vpKeys)
        if (oIEventTrackKey* pCopy = pKey ? pKey->Clone() : nullptr)
            m_vpKeys.Add(pCopy);
    return *this;
}

oCEventTrack::~oCEventTrack()
{
    DestroyKeys();
}

void oCEventTrack::DestroyKeys()
{
    for (oIEventTrackKey* pKey : m_vpKeys)
        oDestroySerializable(pKey);
    m_vpKeys.Clear();
}

bool oCEventTrack::Serialize(oISerializer& a_rSerializer)
{
    // Keys already held are freed before a read, so they are gone even if the read then fails.
    if (!a_rSerializer.IsWriting())
        DestroyKeys();
    return oTSerializeOwnedVector(a_rSerializer, m_vpKeys, nullptr);
}

void oCEventTrack::StartKeys()
{
    // Runs in vector order, not by time, and passes over null entries.
    for (oIEventTrackKey* pKey : m_vpKeys)
        if (pKey)
            pKey->OnKeyStart();
}

void oCEventTrack::StopKeys()
{
    for (oIEventTrackKey* pKey : m_vpKeys)
        if (pKey)
            pKey->OnKeyStop();
}

void oCEventTrack::Ui_CreateKey(std::uint32_t a_uClassId)
{
    oIMetaClass* pClass = oFindMetaClassById(a_uClassId);
    oIMetaClass* pKeyBase = oIEventTrackKey::GetStaticMetaClass();
    // Accepts the key base or a class derived from it, which is what makes the cast below valid;
    // an unknown id is ignored.
    if (!pClass || !pKeyBase || (pClass != pKeyBase && !oIsBaseMetaClassOf(pClass, pKeyBase)))
        return;
    // The abstract base itself (or any key class without storage) cannot be
    // built: nothing is added.
    oISerializable* pMade = oCreateSerializable(pClass);
    if (!pMade)
        return;
    oIEventTrackKey* pKey = static_cast<oIEventTrackKey*>(pMade);
    m_vpKeys.Add(pKey);
    // Started at once, because an earlier StartKeys pass could not have reached it.
    pKey->OnKeyStart();
    // The edited data changed: the editor in front shows it.
    oNotifyEditedDataChanged();
}
