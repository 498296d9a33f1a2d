#pragma once

#include "Engine/Entities/oCEntity.h"
#include "Engine/Entities/oCEntityCpntPicker.h"
#include "Engine/Entities/oCEntityCpntValueListener.h"
#include "Engine/Entities/oCEntityCpntValuePicker.h"
#include "Engine/Game/oCTStateObject.h"

#include <cstdint>

class oIEntityCpntAnimNode;

// The settings of an animation clip sequencer (class 0xFCED4B9, version 7,
// "Anim clip", filed under Animation): the component activated when the
// sequence ends, the start, loop and end animation nodes (each linked only
// when named), whether the loop lasts a number of cycles of its node (Bool,
// false) or a time, the cycles (Float, 1), the loop time (Float, 0 s; 0 or
// less: no limit) and the stop value (Bool, false: while true the loop ends).
//
// Stored form (no member names), after the base part, V the file's version:
// the on-end picker from 5; for 0 and 1 two value pickers, dropped; for 3 a
// component picker and a float, dropped; the start, loop and end pickers;
// up to 6 a float, the loop time's constant; from 7 the loop-time and stop
// pickers; for 0 and 1 a bool and steering-angle settings, dropped; for 1
// one more value picker, dropped; from 6 the by-cycles and cycles pickers.
// Objects stored as "oCEntityCpntBasicAttackSettings" load as this class.
class oCEntityCpntAnimClipSettings : public oIEntityCpntSettings
{
    oMETA_CLASS_DECLARE(oCEntityCpntAnimClipSettings);

public:
    static constexpr std::uint32_t ClassId = 0xFCED4B9;
    static constexpr std::uint16_t VersionMinor = 7;
    static constexpr const char* OldClassName = "oCEntityCpntBasicAttackSettings";

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCEntityCpntAnimClipSettings();

    bool Serialize(oISerializer& a_rSerializer) override;
    bool FixupClassName(oSClassRenameContext& a_rContext) override;
    oIMetaClass* GetCpntMetaClass() const override;
    oIEntityCpnt* CreateCpnt() const override;
    void SetOwner(oCEntitySettings* a_pOwner) override;
    void ClearOwner(oCEntitySettings* a_pOwner) override;

    oCEntityCpntPicker m_oOnEndCpnt;
    oCEntityCpntPicker m_oStartNode;
    oCEntityCpntPicker m_oLoopNode;
    oCEntityCpntPicker m_oEndNode;
    oCEntityCpntValuePicker m_oLoopByCycles;
    oCEntityCpntValuePicker m_oLoopCycles;
    oCEntityCpntValuePicker m_oLoopDuration;
    oCEntityCpntValuePicker m_oStopLoop;
};

// The clip sequencer (class 0xC8D9A5A): a state object that, once
// activated, asks its start node active and waits until it will reach its
// end, then its loop node for the loop time (cycles x the node's duration,
// divided by an animatic's speed; a speed not above 1e-7 gives no limit)
// or until the stop value, then its end node until it will reach its end;
// a missing node is skipped. At the end it asks the on-end component
// active and deactivates itself. It steps in the post-update phase at 900;
// the loop timer restarts at each activation only. It never deactivates
// the nodes it started.
class oCEntityCpntAnimClip : public oIEntityCpnt, public oCTStateObject<oCEntityCpntAnimClip, const oSTime&, 0>
{
    oMETA_CLASS_DECLARE(oCEntityCpntAnimClip);

public:
    static constexpr std::uint32_t ClassId = 0xC8D9A5A;
    static constexpr std::int32_t PostUpdatePriority = 900;
    oMETA_CLASS_VIRTUALS()

    explicit oCEntityCpntAnimClip(const oCEntityCpntAnimClipSettings* a_pSettings) : oIEntityCpnt(a_pSettings) {}

    void OnPostUpdate(const oSTime& a_rTime) override { UpdateState(a_rTime); }
    void _StateStart(std::int32_t a_iEvent, const oSTime& a_rTime);
    void _StateLoop(std::int32_t a_iEvent, const oSTime& a_rTime);
    void _StateEnd(std::int32_t a_iEvent, const oSTime& a_rTime);
    bool IsStarting() const { return IsInState(&oCEntityCpntAnimClip::_StateStart); }
    bool IsLooping() const { return IsInState(&oCEntityCpntAnimClip::_StateLoop); }
    bool IsEnding() const { return IsInState(&oCEntityCpntAnimClip::_StateEnd); }
    float GetLoopTimer() const { return m_fLoopTimer; }
    // The loop part's length in seconds (0: no limit).
    float GetLoopTime() const;

protected:
    void _ResolveLinks() override;
    void _UnresolveLinks() override;
    void _OnActivate() override;
    void _OnDeactivate() override;

private:
    const oCEntityCpntAnimClipSettings& Settings() const
    {
        return *static_cast<const oCEntityCpntAnimClipSettings*>(m_pSettings);
    }
    void Finish();

    oIEntityCpnt* m_pOnEnd = nullptr;
    oIEntityCpntAnimNode* m_pStartNode = nullptr;
    oIEntityCpntAnimNode* m_pLoopNode = nullptr;
    oIEntityCpntAnimNode* m_pEndNode = nullptr;
    oCEntityCpntValueListener m_oLoopByCycles;
    oCEntityCpntValueListener m_oLoopCycles;
    oCEntityCpntValueListener m_oLoopDuration;
    oCEntityCpntValueListener m_oStopLoop;
    float m_fLoopTimer = 0.0f;
};
