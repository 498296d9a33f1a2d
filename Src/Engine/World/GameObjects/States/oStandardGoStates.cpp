/*
 * Registers and serialises the small state records of the standard game objects. For each class,
 * RegisterMembers describes the fields to the reflection system, while Serialize passes the same
 * fields to the serializer, one function serving both saving and loading. The values carry no
 * keys, so the order of the calls is the stored format. Only the light and the static mesh states
 * ask for a class version while reading, which lets them accept older data holding fewer values.
 */
#include "Engine/World/GameObjects/States/oStandardGoStates.h"

#include "Kernel/Math/oVectorSerialize.h"
#include "Kernel/Serialize/oISerializer.h"
#include "Common/Reflection/oKernelMetaTypes.h"
#include "Common/Reflection/oMetaMemberRegistration.h"
#include "Engine/World/GameObjects/Bindings/oGoMemberRegistration.h"

oMETA_CLASS_DEFINE_CONCRETE(oCTimerGoState, oCTimerGoState::ClassId, oIGoState, oEMetaRoute::Static)
oMETA_CLASS_DEFINE_CONCRETE(oCGoStateDetectorGo, oCGoStateDetectorGo::ClassId, oIGoState, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCGoStateBasicSignalGo, oCGoStateBasicSignalGo::ClassId, oIGoState, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCToggleGoState, oCToggleGoState::ClassId, oIGoState, oEMetaRoute::Static)
oMETA_CLASS_DEFINE_CONCRETE(oCMultiToggleGoState, oCMultiToggleGoState::ClassId, oIGoState, oEMetaRoute::Static)
oMETA_CLASS_DEFINE_CONCRETE(oCCounterGoState, oCCounterGoState::ClassId, oIGoState, oEMetaRoute::Static)
oMETA_CLASS_DEFINE_CONCRETE(oCGoStateBaseLight, oCGoStateBaseLight::ClassId, oIGoState, oEMetaRoute::Static)
oMETA_CLASS_DEFINE_CONCRETE(oCDecalGoState, oCDecalGoState::ClassId, oIGoState, oEMetaRoute::Static)
oMETA_CLASS_DEFINE_CONCRETE(oCGoStateStaticMesh, oCGoStateStaticMesh::ClassId, oIGoState, oEMetaRoute::Virtual)

void oCTimerGoState::RegisterMembers(oCMetaClass* a_pClass)
{
    using C = oCTimerGoState;
    a_pClass->SetLabel(oSStringRef("Timer save state"));
    // Ties a fixed id to a name and a member offset. Serialize names the members itself, so
    // neither the ids nor the order of these calls changes what is stored.
    oCreateMetaAttribute<std::uint32_t, C>(0x08855C75, "m_uRunLoopsLeft", oMETA_OFFSETOF(C, m_uRunLoopsLeft));
    oCreateMetaAttribute<std::uint32_t, C>(0x08855C77, "m_uRunLoopDone", oMETA_OFFSETOF(C, m_uRunLoopDone));
    oCreateMetaAttribute<float, C>(0x08855C7A, "m_fRunLoopsDuration", oMETA_OFFSETOF(C, m_fRunLoopsDuration));
    oCreateMetaAttribute<float, C>(0x08855C78, "m_fCurrentLoopTimeLeft", oMETA_OFFSETOF(C, m_fCurrentLoopTimeLeft));
}

bool oCTimerGoState::Serialize(oISerializer& a_rSerializer)
{
    // The chain stops at the first value that fails, so a failed load can leave the state half
    // new: if the third call fails, both loop counts are already overwritten while
    // m_fCurrentLoopTimeLeft still has its old value.
    return a_rSerializer.SerializeUInt32(&m_uRunLoopsLeft, nullptr) &&
           a_rSerializer.SerializeUInt32(&m_uRunLoopDone, nullptr) &&
           a_rSerializer.SerializeFloat(&m_fRunLoopsDuration, nullptr) &&
           a_rSerializer.SerializeFloat(&m_fCurrentLoopTimeLeft, nullptr);
}

void oCGoStateDetectorGo::RegisterMembers(oCMetaClass* a_pClass)
{
    using C = oCGoStateDetectorGo;
    a_pClass->SetLabel(oSStringRef("Detector state"));
    oCreateMetaAttribute<bool, C>(0x06E65D80, "m_bActive", oMETA_OFFSETOF(C, m_bActive));
}

bool oCGoStateDetectorGo::Serialize(oISerializer& a_rSerializer)
{
    // A single bool with no version test. A second value added here would not be found in data
    // saved earlier, unless the class also gained a version and a check like the one in
    // oCGoStateBaseLight::Serialize.
    return a_rSerializer.SerializeBool(&m_bActive, nullptr);
}

void oCGoStateBasicSignalGo::RegisterMembers(oCMetaClass* a_pClass)
{
    using C = oCGoStateBasicSignalGo;
    // The detector's state label: both states hold the same one bool.
    a_pClass->SetLabel(oSStringRef("Detector state"));
    // Same member name as in the detector state, but an id of its own. The two classes share only
    // their base, so oLoadGoStateChecked does not accept one in place of the other.
    oCreateMetaAttribute<bool, C>(0x08CC665A, "m_bActive", oMETA_OFFSETOF(C, m_bActive));
}

bool oCGoStateBasicSignalGo::Serialize(oISerializer& a_rSerializer)
{
    return a_rSerializer.SerializeBool(&m_bActive, nullptr);
}

void oCToggleGoState::RegisterMembers(oCMetaClass* a_pClass)
{
    using C = oCToggleGoState;
    // No label or member id is written here, unlike in the states above: the row returned for this
    // class is passed on to the attribute call together with the member's name.
    const oSGoClassRow* pRow = oRegisterGoClassIdentity(a_pClass);
    oAddGoTableAttribute<bool, C>(pRow, "m_bCurrentValue", oMETA_OFFSETOF(C, m_bCurrentValue));
}

bool oCToggleGoState::Serialize(oISerializer& a_rSerializer)
{
    return a_rSerializer.SerializeBool(&m_bCurrentValue, nullptr);
}

void oCMultiToggleGoState::RegisterMembers(oCMetaClass* a_pClass)
{
    using C = oCMultiToggleGoState;
    const oSGoClassRow* pRow = oRegisterGoClassIdentity(a_pClass);
    oAddGoTableAttribute<unsigned int, C>(pRow, "m_uCurrentValue", oMETA_OFFSETOF(C, m_uCurrentValue));
}

bool oCMultiToggleGoState::Serialize(oISerializer& a_rSerializer)
{
    return a_rSerializer.SerializeUInt32(&m_uCurrentValue, nullptr);
}

void oCCounterGoState::RegisterMembers(oCMetaClass* a_pClass)
{
    using C = oCCounterGoState;
    const oSGoClassRow* pRow = oRegisterGoClassIdentity(a_pClass);
    oAddGoTableAttribute<std::int32_t, C>(pRow, "m_iCurrentValue", oMETA_OFFSETOF(C, m_iCurrentValue));
}

bool oCCounterGoState::Serialize(oISerializer& a_rSerializer)
{
    // Stored signed, unlike the multi toggle's value, so a counter at -3 comes back as -3.
    return a_rSerializer.SerializeInt32(&m_iCurrentValue, nullptr);
}

void oCGoStateBaseLight::RegisterMembers(oCMetaClass* a_pClass)
{
    using C = oCGoStateBaseLight;
    a_pClass->SetLabel(oSStringRef("Base Light State"));
    // Serialize depends on this minor number to tell data with the camera flag from data without
    // it; a further stored value needs a higher number here and a matching test there.
    a_pClass->SetVersion(1, 1);
    oCreateMetaAttribute<bool, C>(0x06AD827C, "m_bVisible", oMETA_OFFSETOF(C, m_bVisible));
    oCreateMetaAttribute<bool, C>(0x06AD827D, "m_bCameraEnabled", oMETA_OFFSETOF(C, m_bCameraEnabled));
}

bool oCGoStateBaseLight::Serialize(oISerializer& a_rSerializer)
{
    if (!a_rSerializer.SerializeBool(&m_bVisible, nullptr))
        return false;
    // Data of minor version 0 ends after m_bVisible, so reading another bool would consume what
    // follows this state. The flag is set explicitly because the state being loaded into may
    // already hold false. Writing skips this branch and stores both values.
    if (!a_rSerializer.IsWriting() && a_rSerializer.GetClassVersion(ClassId).m_uMinor == 0)
    {
        m_bCameraEnabled = true;
        return true;
    }
    return a_rSerializer.SerializeBool(&m_bCameraEnabled, nullptr);
}

void oCDecalGoState::RegisterMembers(oCMetaClass* a_pClass)
{
    using C = oCDecalGoState;
    a_pClass->SetLabel(oSStringRef("Texture decal state"));
    oCreateMetaAttribute<bool, C>(124881081, "m_bVisible", oMETA_OFFSETOF(C, m_bVisible));
}

bool oCDecalGoState::Serialize(oISerializer& a_rSerializer)
{
    return a_rSerializer.SerializeBool(&m_bVisible, nullptr);
}

void oCGoStateStaticMesh::RegisterMembers(oCMetaClass* a_pClass)
{
    using C = oCGoStateStaticMesh;
    a_pClass->SetLabel(oSStringRef("Static Mesh State"));
    // Minor version 2 matches the highest threshold tested in Serialize.
    a_pClass->SetVersion(1, 2);
    oCreateMetaAttribute<bool, C>(239197295, "m_bVisible", oMETA_OFFSETOF(C, m_bVisible));
    oCreateMetaAttribute<oCTriBool, C>(112034429, "m_bSelfIllumActivated", oMETA_OFFSETOF(C, m_bSelfIllumActivated));
    oCreateMetaAttribute<bool, C>(137238915, "m_bSaveRuntimePosition", oMETA_OFFSETOF(C, m_bSaveRuntimePosition));
    oCreateMetaAttribute<oCVec3, C>(137238916, "m_v3RuntimePosition", oMETA_OFFSETOF(C, m_v3RuntimePosition));
    oCreateMetaAttribute<bool, C>(137238917, "m_bSaveRuntimeOrientation",
                                  oMETA_OFFSETOF(C, m_bSaveRuntimeOrientation));
    oCreateMetaAttribute<oCQuaternion, C>(137238918, "m_qRuntimeOrientation",
                                          oMETA_OFFSETOF(C, m_qRuntimeOrientation));
}

bool oCGoStateStaticMesh::Serialize(oISerializer& a_rSerializer)
{
    // Writing takes the largest possible number, so each version test below passes and all values
    // are stored. Reading takes the data's minor version: 0 reads one value, 1 reads two, 2 reads
    // all six.
    const std::uint32_t uVersion = a_rSerializer.IsWriting() ? ~0u : a_rSerializer.GetClassVersion(ClassId).m_uMinor;
    if (!a_rSerializer.SerializeBool(&m_bVisible, nullptr))
        return false;
    if (uVersion >= 1)
    {
        // The signed value travels as an unsigned word through a local. The casts keep it intact:
        // -1 goes out as 4294967295 and comes back as -1.
        std::uint32_t uSelfIllum = static_cast<std::uint32_t>(m_bSelfIllumActivated.m_iValue);
        if (!a_rSerializer.SerializeUInt32(&uSelfIllum, nullptr))
            return false;
        m_bSelfIllumActivated.m_iValue = static_cast<std::int32_t>(uSelfIllum);
    }
    // Below 2 this succeeds without touching the four placement members, which keep what the state
    // held before. From 2 on, position and orientation are stored even when their flags are false,
    // so the sequence of values does not depend on the flags.
    return uVersion < 2 ||
           (a_rSerializer.SerializeBool(&m_bSaveRuntimePosition, nullptr) &&
            oSerializeVec3(a_rSerializer, m_v3RuntimePosition) &&
            a_rSerializer.SerializeBool(&m_bSaveRuntimeOrientation, nullptr) &&
            oSerializeFloat4(a_rSerializer, &m_qRuntimeOrientation.m_fX, nullptr));
}
