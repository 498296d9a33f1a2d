#pragma once

#include "Kernel/Containers/oCTVector.h"
#include "Kernel/Containers/oSContainerElement.h"
#include "Engine/Entities/oCEntity.h"
#include "Engine/Entities/oCEntityCpntValueListener.h"
#include "Engine/Entities/oCEntityCpntValuePicker.h"
#include "Engine/Entities/oCMixerValue.h"

#include <cstdint>
#include <memory>

// The settings of a value mixer (class 0x103C0504, version 1, "Value
// Mixer", filed under Value): the entries' weighted values combined by the
// operation as a Float (type 0), an Int (1) or a Vec3 (any other type).
// Sort priority 990; activated on start.
//
// Stored form (no member names): the base part, the entries; from version 1
// on the type and the operation (version 0 files are Vec3 Add mixers).
class oCEntityCpntValueMixerSettings : public oIEntityCpntSettings
{
    oMETA_CLASS_DECLARE(oCEntityCpntValueMixerSettings);

public:
    static constexpr std::uint32_t ClassId = 0x103C0504;
    static constexpr std::uint16_t VersionMinor = 1;

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCEntityCpntValueMixerSettings() { m_bActivatedOnStart = GetDefaultActivatedOnStart(); }

    bool Serialize(oISerializer& a_rSerializer) override;
    oIMetaClass* GetCpntMetaClass() const override;
    oIEntityCpnt* CreateCpnt() const override;
    // Every entry's pickers owned by these settings, the weights' defaults
    // made Floats and the values' the mixer's type, each keeping the number
    // it holds; then their references. Clearing releases them.
    void SetOwner(oCEntitySettings* a_pOwner) override;
    void ClearOwner(oCEntitySettings* a_pOwner) override;
    std::int32_t GetSortPriority() const override { return 990; }
    bool GetDefaultActivatedOnStart() const override { return true; }

    oCTVector<oCMixerValue> m_vEntries;
    std::uint32_t m_eValueType = 0;
    oSEntityCpntValueMixerOperation m_eOperation = oEMixerOperation_Add;
};

// The runtime (class 0x103C0509): once at activation and at every change of
// a weight or value while active, publishes the mix on 0xFD28685. Float:
// from the start (1 for Multiply, the largest float for Min, the lowest for
// Max, else 0) each weight x value is added, multiplied, or taken when not
// beaten (Min: unless the mix is below it; Max: unless above); Average
// divides the sum by the count. Int: the same on the Ints as floats, then
// rounded (down unless the fraction is above 0.5; so negative fractions go
// down), saturating at the Int range (NaN gives 0). Vec3: componentwise
// sums and products; Min and Max keep the mix only when every component
// beats the entry's, else take the entry's vector whole.
class oCEntityCpntValueMixer : public oIEntityCpnt
{
    oMETA_CLASS_DECLARE(oCEntityCpntValueMixer);

public:
    static constexpr std::uint32_t ClassId = 0x103C0509;
    static constexpr std::uint32_t ValueOutputId = 0xFD28685;
    oMETA_CLASS_VIRTUALS()

    explicit oCEntityCpntValueMixer(const oCEntityCpntValueMixerSettings* a_pSettings) : oIEntityCpnt(a_pSettings) {}

    oCEntityCpntOutput* GetOutput(std::uint32_t a_uId) override;
    void Recompute();

protected:
    void _ResolveLinks() override;
    void _UnresolveLinks() override;
    void _OnActivate() override;
    void _OnDeactivate() override;

private:
    const oCEntityCpntValueMixerSettings& Settings() const
    {
        return *static_cast<const oCEntityCpntValueMixerSettings*>(m_pSettings);
    }
    static void OnInputChanged(void* a_pThis, const oCEntityValueUnion& a_rValue);
    void SetHandlers(bool a_bOn);

    // One listener pair per entry (listeners must not move while bound).
    std::unique_ptr<oCEntityCpntValueListener[]> m_pWeights;
    std::unique_ptr<oCEntityCpntValueListener[]> m_pValues;
    std::uint32_t m_uCount = 0;
    oCEntityCpntOutput m_oValueOutput;
};
