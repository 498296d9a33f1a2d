#pragma once

#include "Engine/Entities/oCEntity.h"
#include "Engine/Entities/oCEntityCpntValueListener.h"
#include "Engine/Entities/oCEntityCpntValuePicker.h"

#include <cstdint>

// The settings of a counter (class 0x1163B2A3, version 1.2, "Counter", no
// editor category): an integer between 0 and a picked maximum that named
// events sent to the entity move up and down, optionally wrapping at both
// ends, with a component activated at each end. Sort priority 1000.
//
// Stored form (no member names): the base part; the loop flag; from 1.2 on
// the initial-value picker; in 1.0 files only a u32 maximum (it becomes
// the maximum picker's constant Int); the max-reached picker; from 1.2 on
// the zero-reached picker; from 1.1 on the maximum picker; from 1.2 on the
// increment and decrement names (older files keep "COUNTER_INC" and
// "COUNTER_DEC").
class oCEntityCpntCounterSettings : public oIEntityCpntSettings
{
    oMETA_CLASS_DECLARE(oCEntityCpntCounterSettings);

public:
    static constexpr std::uint32_t ClassId = 0x1163B2A3;
    static constexpr std::uint16_t VersionMinor = 2;
    static constexpr std::int32_t SortPriority = 1000;

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCEntityCpntCounterSettings();

    bool Serialize(oISerializer& a_rSerializer) override;
    oIMetaClass* GetCpntMetaClass() const override;
    oIEntityCpnt* CreateCpnt() const override;
    // The owner, then the two value pickers' references; clearing releases
    // them first.
    void SetOwner(oCEntitySettings* a_pOwner) override;
    void ClearOwner(oCEntitySettings* a_pOwner) override;
    std::int32_t GetSortPriority() const override { return SortPriority; }
    bool GetKindFlag() const override { return true; }

    bool m_bLoop = false;
    oCEntityCpntValuePicker m_oInitialValue;
    oCEntityCpntPicker m_oMaxReachedCpnt;
    oCEntityCpntPicker m_oZeroReachedCpnt;
    oCEntityCpntValuePicker m_oMaxValue;
    oCString m_sIncrementEvent;
    oCString m_sDecrementEvent;
};

// The runtime (class 0x1163B2A4). Activation starts from the initial value
// (0 when it is 0 or less, else at most the maximum), publishes, and joins
// the entity's named-event handlers; deactivation leaves them and stops
// following the maximum. An event of exactly the increment name (checked
// first) or the decrement name moves the value by one within [0, maximum],
// or wraps with the loop flag; arriving at the maximum or at 0 asks that
// end's component to activate. Every such event publishes, also when the
// value stays. A change of the maximum clamps the value and publishes.
//
// Outputs, in publishing order: the value (Int), the maximum (Int), the
// filled ratio min(value, maximum) / maximum (Float; 0 for a maximum of 0
// or less, where the division has no meaning) and the text
// "<min(value, maximum)>/<maximum>".
class oCEntityCpntCounter : public oIEntityCpnt
{
    oMETA_CLASS_DECLARE(oCEntityCpntCounter);

public:
    static constexpr std::uint32_t ClassId = 0x1163B2A4;
    static constexpr std::uint32_t ValueOutputId = 0x1163B1E9;
    static constexpr std::uint32_t MaxOutputId = 0x11ED9B6E;
    static constexpr std::uint32_t RatioOutputId = 0x11ED9B70;
    static constexpr std::uint32_t TextOutputId = 0x11ED9B72;
    oMETA_CLASS_VIRTUALS()

    explicit oCEntityCpntCounter(const oCEntityCpntCounterSettings* a_pSettings) : oIEntityCpnt(a_pSettings) {}
    ~oCEntityCpntCounter() override;

    oCEntityCpntOutput* GetOutput(std::uint32_t a_uId) override;
    // False when a receiver destroyed the component.
    [[nodiscard]] bool EmitValues();
    void OnNamedEvent(const oCGameNamedEvent& a_rEvent);
    void OnMaxChanged(const oCEntityValueUnion& a_rValue);

    std::int32_t GetValue() const { return m_iValue; }
    std::int32_t GetMax() const { return m_oMaxListener.GetInt(); }

protected:
    void _ResolveLinks() override;
    void _UnresolveLinks() override;
    void _OnActivate() override;
    void _OnDeactivate() override;

private:
    const oCEntityCpntCounterSettings& Settings() const
    {
        return *static_cast<const oCEntityCpntCounterSettings*>(m_pSettings);
    }
    static void OnNamedEventThunk(void* a_pCounter, const oCGameNamedEvent& a_rEvent);
    static void OnMaxChangedThunk(void* a_pCounter, const oCEntityValueUnion& a_rValue);
    void Unregister();

    std::int32_t m_iValue = 0;
    oCEntityCpntValueListener m_oMaxListener;
    oCEntityCpntValueListener m_oInitialListener;
    oIEntityCpnt* m_pMaxReached = nullptr;
    oIEntityCpnt* m_pZeroReached = nullptr;
    // The entity whose handler list it is in (null when in none).
    oCEntity* m_pListened = nullptr;
    oCEntityCpntOutput m_oValueOutput;
    oCEntityCpntOutput m_oMaxOutput;
    oCEntityCpntOutput m_oRatioOutput;
    oCEntityCpntOutput m_oTextOutput;
};
