#pragma once

#include "Common/Files/oISerializable.h"
#include "Kernel/Containers/oSContainerElement.h"
#include "Kernel/Text/oCTString.h"

#include <cstdint>
#include <typeinfo>

class oCGameObject;
struct oSCheckReport;

// A render-settings record: values that drive part of a pipeline (fog, colour
// grading, gamma, shadows, the settings of an effect bloc). Owners (settings
// objects, zones, cinematics, components) publish their records through
// settings users; the settings stack keeps one blended record per class,
// resets it to the class defaults before each evaluation, blends every
// contribution into it by ascending priority and hands it to the pipeline.
//
// Concrete records restore their own fields in ResetToDefaults and blend
// them in BlendFrom (value x (1 - w) + other x w; unsigned integers through
// floats, truncated). Their Serialize writes this base part first, then
// their fields. Every concrete class is creatable through its meta class
// (the stack creates blended records that way).
//
// Class version 1.2: the override flag is stored from minor 1, the active
// flag from minor 2; an older file keeps the defaults of what it lacks. The
// solo mark is never stored. Main thread only.
class oIRenderPipelineSettings : public oISerializable
{
    oMETA_CLASS_DECLARE(oIRenderPipelineSettings);

public:
    static constexpr std::uint32_t ClassId = 0x0F4DA6C7;
    static constexpr std::uint16_t VersionMajor = 1;
    static constexpr std::uint16_t VersionMinor = 2;

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oIRenderPipelineSettings() = default;
    oIRenderPipelineSettings(const oIRenderPipelineSettings&) = default;
    oIRenderPipelineSettings& operator=(const oIRenderPipelineSettings&) = default;
    ~oIRenderPipelineSettings() override = default;

    // The override flag (from minor 1 when reading), then the active flag
    // (from minor 2). False at the first value that fails.
    bool Serialize(oISerializer& a_rSerializer) override;

    // Called by an owner when it starts publishing the record (records that
    // reference resources resolve them) and when it stops.
    virtual void AcquireResources() {}
    virtual void ReleaseResources() {}
    // The class defaults of the record's own fields; the flags stay.
    virtual void ResetToDefaults() = 0;
    // Blends the own fields towards a record of the same class by a_fWeight.
    // A record of another class is ignored.
    virtual void BlendFrom(const oIRenderPipelineSettings& a_rOther, float a_fWeight) = 0;
    // Records that can be misconfigured add warnings to the report here.
    virtual void CheckData(std::uint32_t /*a_uLevel*/, oSCheckReport& /*a_rReport*/, oCGameObject* /*a_pObject*/,
                           std::int32_t /*a_iValue*/, const oCString& /*a_rsOwnerName*/)
    {
    }

    bool GetActive() const { return m_bActive; }
    void SetActive(bool a_bActive) { m_bActive = a_bActive; }
    bool GetOverrideDefaultValues() const { return m_bOverrideDefaultValues; }
    void SetOverrideDefaultValues(bool a_bOverride) { m_bOverrideDefaultValues = a_bOverride; }
    bool GetSolo() const { return m_bSolo; }
    void SetSolo(bool a_bSolo) { m_bSolo = a_bSolo; }

protected:
    // Whether a_rOther is a record of this very class (the guard of a
    // BlendFrom whose own work outweighs a call, as a table's): objects of
    // one class share its type information object, so equal addresses
    // answer at once; the types' equality decides otherwise.
    bool IsSameClass(const oIRenderPipelineSettings& a_rOther) const
    {
        const std::type_info& rMine = typeid(*this);
        const std::type_info& rTheirs = typeid(a_rOther);
        return &rMine == &rTheirs || rMine == rTheirs;
    }
    // BlendFrom's guard and blend in one: a_fBlend(a_rOther as a TRecord,
    // a_fWeight) when a_rOther is a record of this very class. The common
    // case (one type information object) blends inline; equal types of
    // different objects are compared out of line, so that a blend needs no
    // frame of its own for a comparison it almost never makes.
    template <class TRecord, class TBlend>
    void BlendFromSameClass(const oIRenderPipelineSettings& a_rOther, float a_fWeight, TBlend a_fBlend)
    {
        if (&typeid(*this) == &typeid(a_rOther))
            a_fBlend(static_cast<const TRecord&>(a_rOther), a_fWeight);
        else
            BlendFromEqualType<TRecord>(a_rOther, a_fWeight, a_fBlend);
    }

private:
    template <class TRecord, class TBlend>
    [[gnu::noinline]] void BlendFromEqualType(const oIRenderPipelineSettings& a_rOther, float a_fWeight,
                                              TBlend a_fBlend)
    {
        if (typeid(*this) == typeid(a_rOther))
            a_fBlend(static_cast<const TRecord&>(a_rOther), a_fWeight);
    }

    bool m_bSolo = false;
    bool m_bActive = true;
    bool m_bOverrideDefaultValues = true;
};

oCONTAINER_OBJECT_POINTER(oIRenderPipelineSettings);

// Linear interpolation as every record blends: a x (1 - w) + b x w.
inline float oBlendSettingsValue(float a_fValue, float a_fOther, float a_fWeight)
{
    return a_fValue * (1.0f - a_fWeight) + a_fOther * a_fWeight;
}
