#pragma once

#include "Kernel/Threads/oCMessageRelay.h"
#include "Engine/Entities/oCEntity.h"
#include "Engine/Entities/oCHeldMessageList.h"
#include "Engine/Entities/oCEntityCpntTest.h"
#include "Engine/Entities/oIEntityCpntSettings.h"

#include <cstdint>

// The settings of a tester (class 0x0F811190, version 1.4, "Cpnt Value
// Tester", filed under Scripting): a condition (a combiner of tests) on the
// outputs of other components, and four components switched by its result.
// New settings are one-shot (auto-deactivating): the condition is evaluated
// once per activation; without the flag the tester follows every change of
// a watched value while it is active. Its sort priority is 980.
//
// Stored form (version 4): the base part; the pickers activate-on-true,
// deactivate-on-false, activate-on-false, deactivate-on-true; the combiner
// embedded. Older forms convert on reading: version 0 held a vector of
// component pickers (each becomes a value picker of that component's
// activated output), 1 and 2 a vector of value pickers, each turned into a
// Bool test of the value against true; up to 3 the one-shot flag came from
// the version (set before 2) or from a Bool (set when it is false); up to 2
// the combiner's invert and all flags stood before the pickers, and the two
// deactivation pickers exist from 2 on.
class oCEntityCpntTesterSettings : public oIEntityCpntSettings
{
    oMETA_CLASS_DECLARE(oCEntityCpntTesterSettings);

public:
    static constexpr std::uint32_t ClassId = 0x0F811190;
    static constexpr std::uint16_t VersionMinor = 4;
    static constexpr std::int32_t SortPriority = 980;

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCEntityCpntTesterSettings();

    bool Serialize(oISerializer& a_rSerializer) override;
    oIMetaClass* GetCpntMetaClass() const override;
    oIEntityCpnt* CreateCpnt() const override;
    // The owner, then the condition attached to these settings; clearing
    // detaches it first.
    void SetOwner(oCEntitySettings* a_pOwner) override;
    void ClearOwner(oCEntitySettings* a_pOwner) override;
    std::int32_t GetSortPriority() const override { return SortPriority; }
    bool GetDefaultAutoDeactivate() const override { return true; }

    oCCombinerCpntTestSettings m_oTest;
    oCEntityCpntPicker m_oActivateOnTrue;
    oCEntityCpntPicker m_oDeactivateOnFalse;
    oCEntityCpntPicker m_oActivateOnFalse;
    oCEntityCpntPicker m_oDeactivateOnTrue;

private:
    bool SerializeLegacy(oISerializer& a_rSerializer, std::uint32_t a_uVersion);
};

// The runtime (class 0x0F8111A2). At activation it evaluates the condition,
// sends the result (0x103B05AF) and its negation (0x103B05B0) and applies
// it: true asks activate-on-true to activate and deactivate-on-true to
// deactivate, false the two others. A tester that is not one-shot then
// follows the condition: each change sends the outputs at once and posts a
// message to its relay in the scene context's deferred queue, whose
// delivery applies the result held at that moment. No phase.
class oCEntityCpntTester : public oIEntityCpnt
{
    oMETA_CLASS_DECLARE(oCEntityCpntTester);

public:
    static constexpr std::uint32_t ClassId = 0x0F8111A2;
    static constexpr std::uint32_t ResultOutputId = 0x103B05AF;
    static constexpr std::uint32_t NegatedResultOutputId = 0x103B05B0;
    oMETA_CLASS_VIRTUALS()

    explicit oCEntityCpntTester(const oCEntityCpntTesterSettings* a_pSettings) : oIEntityCpnt(a_pSettings) {}
    ~oCEntityCpntTester() override;

    oCEntityCpntOutput* GetOutput(std::uint32_t a_uId) override;
    // False when a receiver or a switched component destroyed this one.
    [[nodiscard]] bool EmitResult(bool a_bResult);
    bool ApplyResult(bool a_bResult);
    void OnTestChanged(bool a_bChanged);
    void OnRelayMessage();

    bool GetLastResult() const { return m_bLastResult; }
    const oCCombinerCpntTest& GetTest() const { return m_oTest; }
    const oCMessageRelay& GetRelay() const { return m_oRelay; }

protected:
    void _ResolveLinks() override;
    void _UnresolveLinks() override;
    void _OnActivate() override;
    void _OnDeactivate() override;

private:
    const oCEntityCpntTesterSettings& Settings() const
    {
        return *static_cast<const oCEntityCpntTesterSettings*>(m_pSettings);
    }
    static void OnTestChangedThunk(void* a_pTester, bool a_bChanged);
    static intptr_t OnRelayThunk(void* a_pTester, void* a_pArguments);
    void ForgetQueue();

    oIEntityCpnt* m_pActivateOnTrue = nullptr;
    oIEntityCpnt* m_pDeactivateOnFalse = nullptr;
    oIEntityCpnt* m_pActivateOnFalse = nullptr;
    oIEntityCpnt* m_pDeactivateOnTrue = nullptr;
    oCCombinerCpntTest m_oTest;
    bool m_bLastResult = false;
    oCMessageRelay m_oRelay;
    // The queue the relay's messages wait in (the entity's scene context's),
    // none once it went.
    oCHeldMessageList m_oQueue;
    oCEntityCpntOutput m_oResultOutput;
    oCEntityCpntOutput m_oNegatedResultOutput;
    // The two Bool values the outputs send (held, not built per change).
    oCEntityValueUnion m_oResultValue{false};
    oCEntityValueUnion m_oNegatedResultValue{true};
};
