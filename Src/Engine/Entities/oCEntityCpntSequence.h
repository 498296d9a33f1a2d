#pragma once

#include "Engine/Entities/oCEntity.h"
#include "Engine/Entities/oCEntityCpntPicker.h"
#include "Engine/Entities/oIEntityCpntSettings.h"

#include <cstdint>

// The settings of a sequence (class 0x103AFDAF, version 1.0, "Sequence",
// filed under Scripting): components run one after another, each step as
// long as its component stays activated. Sort priority 990.
//
// Stored form: the base part, then the steps (a container of embedded
// component pickers).
class oCEntityCpntSequenceSettings : public oIEntityCpntSettings
{
    oMETA_CLASS_DECLARE(oCEntityCpntSequenceSettings);

public:
    static constexpr std::uint32_t ClassId = 0x103AFDAF;
    static constexpr std::uint16_t VersionMinor = 0;
    static constexpr std::int32_t SortPriority = 990;

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    bool Serialize(oISerializer& a_rSerializer) override;
    oIMetaClass* GetCpntMetaClass() const override;
    oIEntityCpnt* CreateCpnt() const override;
    // The owner, and these settings as every step picker's owner.
    void SetOwner(oCEntitySettings* a_pOwner) override;
    std::int32_t GetSortPriority() const override { return SortPriority; }

    oCTVector<oCEntityCpntPicker> m_vSteps;
};

// The runtime of a sequence (class 0x103AFDAC). Activation starts the first
// step whose picker found a component; each time the running step
// deactivates, the next one starts (steps without a component are
// skipped); past the last step the sequence deactivates itself. A step
// that deactivates within its own activation advances the sequence at
// once. Deactivating the sequence asks every step to deactivate and starts
// no further step; the next activation starts from the first step. No
// output of its own, no phase.
class oCEntityCpntSequence : public oIEntityCpnt
{
    oMETA_CLASS_DECLARE(oCEntityCpntSequence);

public:
    static constexpr std::uint32_t ClassId = 0x103AFDAC;
    oMETA_CLASS_VIRTUALS()

    explicit oCEntityCpntSequence(const oCEntityCpntSequenceSettings* a_pSettings) : oIEntityCpnt(a_pSettings) {}

    void _Advance();
    void OnStepDeactivated(oIEntityCpnt& a_rCpnt);
    std::uint32_t GetCurrentStep() const { return m_uCurrentStep; }
    const oCTVector<oIEntityCpnt*>& GetSteps() const { return m_vpSteps; }

protected:
    void _ResolveLinks() override;
    void _UnresolveLinks() override;
    void _OnActivate() override;
    void _OnDeactivate() override;

private:
    static void OnStepDeactivatedThunk(void* a_pThis, oIEntityCpnt& a_rCpnt);
    oIEntityCpnt* RunningStep() const
    {
        return m_uCurrentStep < m_vpSteps.Count() ? m_vpSteps[m_uCurrentStep] : nullptr;
    }

    oCTVector<oIEntityCpnt*> m_vpSteps;
    std::uint32_t m_uCurrentStep = 0;
};
