#pragma once

#include "Kernel/Containers/oCTVector.h"
#include "Kernel/Containers/oSContainerElement.h"
#include "Kernel/Math/oCFloatInterval.h"
#include "Kernel/Text/oCTString.h"
#include "Engine/Audio/oCFModEvent.h"

#include <cstdint>

class oISerializer;

// One named parameter value of a data-driven event (class 8870). Stored as
// the word 0, the name and the value. The description and the bound name
// are set by the event's binding pass; a copy takes the name and the value
// only.
class oCFModDataDrivenEventParameter
{
    oMETA_CLASS_DECLARE(oCFModDataDrivenEventParameter);

public:
    static constexpr uint32_t kuClassId = 8870;
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCFModDataDrivenEventParameter() = default;
    oCFModDataDrivenEventParameter(oCAudioEventDescription* a_pDescription, const char* a_pName);
    oCFModDataDrivenEventParameter(const oCFModDataDrivenEventParameter& a_rOther);
    // Every field, the description and the bound name too.
    oCFModDataDrivenEventParameter& operator=(const oCFModDataDrivenEventParameter& a_rOther);
    virtual ~oCFModDataDrivenEventParameter() = default;

    bool Serialize(oISerializer& a_rSerializer);
    // False without an instance; else whether the layer took the value.
    bool Apply(oCAudioEventInstance* a_pInstance) const;

    oCAudioEventDescription* m_pDescription = nullptr;
    oCString m_sBoundName;
    oCString m_sName;
    float m_fValue = 0.0f;
};
oCONTAINER_ELEMENT(oCFModDataDrivenEventParameter, oTSelfElement<oCFModDataDrivenEventParameter>());

// The event reference with a volume and named parameter values from data
// (class 8860, version 1.2). Each new instance gets the volume, then the
// event's parameter values in list order, then the audio module's global
// parameters in the table's order (so a global value wins). Load reconciles
// the list with the parameters the description really has (exact names):
// names it lacks go, its missing names are appended with 0, and every
// element is bound to the description.
//
// Stored form (no member names): the base event's form, the volume, the
// parameters (container form); a stream of class version 1.0 or 1.1 carries
// the pitch range and random-pitch flag between the volume and the list,
// and one of 1.1 the distance range and override after the list.
class oCFModDataDrivenEvent : public oCFModEvent
{
    oMETA_CLASS_DECLARE(oCFModDataDrivenEvent);

public:
    static constexpr uint32_t kuClassId = 8860;
    static constexpr uint32_t kuVolumeId = 8872;
    static constexpr uint32_t kuParametersId = 8871;

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCFModDataDrivenEvent() = default;
    oCFModDataDrivenEvent(const oCFModDataDrivenEvent& a_rOther);
    oCFModDataDrivenEvent& operator=(const oCFModDataDrivenEvent& a_rOther);

    bool Serialize(oISerializer& a_rSerializer) override;
    // The base Load, then with a description: prune, complete, bind.
    void Load() override;
    void OnInstanceCreated(oSFModEventInstance& a_rHolder) override;
    // The base copy, the volume, then the list made equal to the source's.
    void CopyFrom(const oCFModEvent& a_rSource) override;

    // The three passes of Load on the current description.
    void PruneParameters();
    void CompleteParameters();
    void BindParameters();

    float m_fVolume = 1.0f;
    oCTVector<oCFModDataDrivenEventParameter> m_vParameters;
};

// The code-driven event reference (class 8857): the base event unchanged;
// code drives its parameters through parameter controls.
class oCFModCodeDrivenEvent : public oCFModEvent
{
    oMETA_CLASS_DECLARE(oCFModCodeDrivenEvent);

public:
    static constexpr uint32_t kuClassId = 8857;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);
};

// The description of one code-driven parameter (class 8856): its name
// (member 8859) and its value interval (member 8858). The run-time word is
// neither reflected nor stored and a copy starts it at 0.
class oCFModCodeDrivenEventParameter
{
    oMETA_CLASS_DECLARE(oCFModCodeDrivenEventParameter);

public:
    static constexpr uint32_t kuClassId = 8856;
    static constexpr uint32_t kuNameId = 8859;
    static constexpr uint32_t kuRangeId = 8858;
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCFModCodeDrivenEventParameter() = default;
    explicit oCFModCodeDrivenEventParameter(const char* a_pName) : m_sName(a_pName) {}
    oCFModCodeDrivenEventParameter(const oCFModCodeDrivenEventParameter& a_rOther)
        : m_sName(a_rOther.m_sName), m_oRange(a_rOther.m_oRange)
    {
    }
    oCFModCodeDrivenEventParameter& operator=(const oCFModCodeDrivenEventParameter& a_rOther)
    {
        m_sName = a_rOther.m_sName;
        m_oRange = a_rOther.m_oRange;
        m_uRuntime = 0;
        return *this;
    }

    oCString m_sName;
    oCFloatInterval m_oRange;
    uint32_t m_uRuntime = 0;
};

// Binds a parameter name to a holder and keeps the layer's range of it.
struct oSFModParameterControl
{
    // False on an idle holder; otherwise keeps the name and the holder, and
    // true with the range when the event has the parameter.
    bool Bind(oSFModEventInstance* a_pHolder, const char* a_pName);
    // False without a bound holder or instance; else whether the layer took it.
    bool SetValue(float a_fValue) const;
    // Without checks: the layer's result.
    oEAudioResult SetValueUnchecked(float a_fValue) const;

    oCString m_sName;
    oSFModEventInstance* m_pHolder = nullptr;
    float m_fMin = 0.0f;
    float m_fMax = 0.0f;
};

// A (description, parameter name) record.
struct oSFModParameterRecord
{
    oCAudioEventDescription* m_pDescription = nullptr;
    oCString m_sName;
};
// Appends one record per parameter of the instance's event, in index order.
void oFModListParameters(const oCAudioEventInstance* a_pInstance, oCTVector<oSFModParameterRecord>& a_rvOut);
// The layer's minimum and maximum of the parameter, or with a_bMidpoint their
// midpoint in both; false when the event has no such parameter.
bool oFModParameterRange(const oSFModParameterRecord& a_rRecord, float& a_rfMin, float& a_rfMax, bool a_bMidpoint = false);

// A serialisable class with no data (class 8910): object files may hold it.
// Stored as one word 0 (the value read is ignored).
class oCFModCue : public oISerializable
{
    oMETA_CLASS_DECLARE(oCFModCue);

public:
    static constexpr uint32_t kuClassId = 8910;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);
    bool Serialize(oISerializer& a_rSerializer) override;
};
