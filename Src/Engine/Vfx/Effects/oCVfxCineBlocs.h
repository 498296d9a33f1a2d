#pragma once

#include "Engine/Cinematics/oIDurationCineBloc.h"
#include "Engine/Cinematics/oIInstantCineBloc.h"

#include <cstdint>

class oIGameNamedEventReceiver;
class oIVisualEffect;

// Starts and stops one effect of a scheduled effect's list on the timeline
// (class 127740852, version 1.1, "VFX Schedule"): the effect is the played
// copy's first runtime whose settings bear the bloc's VFX name, bound by
// name when the copy is set up (null when the name is empty or matches
// none: the bloc then drives nothing). Its label is the VFX name.
//
// Stored form: the duration bloc's, then (keyless) the VFX name and, from
// 1.1, a flag nothing reads.
class oCVfxControlCineBloc : public oIDurationCineBloc
{
    oMETA_CLASS_DECLARE(oCVfxControlCineBloc);

public:
    static constexpr std::uint32_t ClassId = 127740852;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCVfxControlCineBloc() : oIDurationCineBloc(1.0f) {}

    bool Serialize(oISerializer& a_rSerializer) override;
    void AppendLabel(oCTString<char>& a_rOut) const override { a_rOut.Append(m_sVfxName); }
    // The effect's start with the bloc's time (delta, local time).
    void Start(const oSCineBlocTime& a_rTime) override;
    // The effect's graceful stop.
    void Stop(const oSCineBlocTime& a_rTime) override;
    // A warning for an empty VFX name.
    void CheckData(std::uint32_t a_uFlag, oSCheckReport& a_rReport, oCGameObject* a_pGame) override;

    oCString m_sVfxName;
    bool m_bFlag = false;
    // Not owned: a runtime of the copy's pool.
    oIVisualEffect* m_pEffect = nullptr;
};

// Sends a named event of the bloc's own name when the timeline reaches it
// (class 127731852, version 1.1, "Game Named Event"): to its receiver (the
// played copy) when set, then to the cinematic's named-event receiver.
//
// Stored form: the bloc's; files of version 1.0 then hold the name.
class oCVfxEventCineBloc : public oIInstantCineBloc
{
    oMETA_CLASS_DECLARE(oCVfxEventCineBloc);

public:
    static constexpr std::uint32_t ClassId = 127731852;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    bool Serialize(oISerializer& a_rSerializer) override;
    // A receiver may take the bloc out of its cinematic or destroy them
    // both: the second receiver is reached only while the cinematic lives.
    void Start(const oSCineBlocTime& a_rTime) override;

    // Not owned.
    oIGameNamedEventReceiver* m_pReceiver = nullptr;
};
