#pragma once

#include "Engine/Cinematics/oICineBloc.h"

// A bloc that stores its own duration (class 0x1391CFD, version 1.0,
// abstract): the kind's constructor gives it. Stored form: the bloc's, then
// the duration (keyless float).
class oIDurationCineBloc : public oICineBloc
{
    oMETA_CLASS_DECLARE(oIDurationCineBloc);

public:
    static constexpr std::uint32_t ClassId = 0x1391CFD;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    explicit oIDurationCineBloc(float a_fDuration = 1.0f) : m_fDuration(a_fDuration) {}

    bool Serialize(oISerializer& a_rSerializer) override;
    bool HasDuration() const override { return true; }
    void SetDuration(float a_fDuration) override { m_fDuration = a_fDuration; }
    float GetDuration() const override { return m_fDuration; }

    float m_fDuration;
};
