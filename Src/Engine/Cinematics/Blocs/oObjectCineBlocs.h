#pragma once

#include "Engine/Cinematics/oIDurationCineBloc.h"
#include "Engine/Cinematics/oIInstantCineBloc.h"
#include "Engine/World/GameObjects/Periphery/oCGoBoneAttach.h"
#include "Engine/World/GameObjects/Pointers/oCTGoPtr.h"

#include <cstdint>

// Turns an object, when it starts, to face another (class 0x19D500A,
// version 1.0, "Look-at cinematic bloc"): from the from object (the target
// itself when that does not resolve) towards the at object, with up (0, 1, 0).
// From and at at one place face +X; a vertical direction, where that up
// gives no right axis, takes (1, 0, 0) as right. The position is kept.
//
// Stored form (keyless): the bloc's; the target, from and at pointers.
class oCObjectLookAtCineBloc : public oIInstantCineBloc
{
    oMETA_CLASS_DECLARE(oCObjectLookAtCineBloc);

public:
    static constexpr std::uint32_t ClassId = 0x19D500A;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCObjectLookAtCineBloc();
    oCObjectLookAtCineBloc(const oCObjectLookAtCineBloc& a_rOther);

    bool Serialize(oISerializer& a_rSerializer) override;
    void Start(const oSCineBlocTime& a_rTime) override;
    void AppendLabel(oCTString<char>& a_rOut) const override;
    void CheckData(std::uint32_t a_uLevel, oSCheckReport& a_rReport, oCGameObject* a_pGame) override;

    // The rotation looking from one point to another.
    static oCQuaternion LookRotation(const oCVec3& a_rv3From, const oCVec3& a_rv3At);

    oCTGoPtrImpl<oCGameObject> m_pTarget;
    oCTGoPtrImpl<oCGameObject> m_pFrom;
    oCTGoPtrImpl<oCGameObject> m_pAt;
};

// Keeps an object on a bone of another object while it runs (class
// 0x726AD79, version 1.0, "GO bone attach") through its embedded
// attachment; the object stays where the last update put it.
//
// Stored form (keyless): the bloc's; the duration; the attachment's.
class oCGoBoneAttachCineBloc : public oIDurationCineBloc
{
    oMETA_CLASS_DECLARE(oCGoBoneAttachCineBloc);

public:
    static constexpr std::uint32_t ClassId = 0x726AD79;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCGoBoneAttachCineBloc();
    // The attachment's settings, by way of its stored form.
    oCGoBoneAttachCineBloc(const oCGoBoneAttachCineBloc& a_rOther);

    bool Serialize(oISerializer& a_rSerializer) override;
    void Register() override;
    void OnPostGameRegister() override;
    void Unregister() override;
    void Start(const oSCineBlocTime& a_rTime) override;
    void Update(const oSCineBlocTime& a_rTime) override;
    void Stop(const oSCineBlocTime& a_rTime) override;
    bool IsActive() const { return m_bActive; }

    oCGoBoneAttach m_oAttach;

private:
    bool m_bActive = false;
};

// Shows or hides an object for its span (class 0x79D2BB3, version 1.4,
// "Show/hide object"): the visibility at the start, the opposite at the
// stop. A light target may be kept on while the bloc runs (its on flag put
// back at the stop), unless the light refuses camera switching.
//
// Stored form (keyless): the bloc's; the duration; the target; from 1.4 the
// show flag; from 1.1 the warning flag; from 1.2 the forced-light flag.
class oCShowHideCineBloc : public oIDurationCineBloc
{
    oMETA_CLASS_DECLARE(oCShowHideCineBloc);

public:
    static constexpr std::uint32_t ClassId = 0x79D2BB3;
    static constexpr std::uint16_t VersionMinor = 4;
    static constexpr std::int32_t NothingSaved = 2;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCShowHideCineBloc();
    oCShowHideCineBloc(const oCShowHideCineBloc& a_rOther);

    bool Serialize(oISerializer& a_rSerializer) override;
    void Register() override;
    void OnPostGameRegister() override;
    void Unregister() override;
    void Start(const oSCineBlocTime& a_rTime) override;
    void Update(const oSCineBlocTime& a_rTime) override;
    void Stop(const oSCineBlocTime& a_rTime) override;
    void AppendLabel(oCTString<char>& a_rOut) const override;
    void CheckData(std::uint32_t a_uLevel, oSCheckReport& a_rReport, oCGameObject* a_pGame) override;
    // 0 off, 1 on, 2 nothing saved.
    std::int32_t GetSavedLightFlag() const { return m_iSavedLight; }

    oCTGoPtrImpl<oCGameObject> m_pGo;
    bool m_bShow = true;
    bool m_bWarnIfNotFound = true;
    bool m_bForceLightVisibility = false;

private:
    std::int32_t m_iSavedLight = NothingSaved;
};
