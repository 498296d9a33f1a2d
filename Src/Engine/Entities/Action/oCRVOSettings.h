#pragma once

#include "Common/Files/oISerializable.h"

#include <cstdint>

// The weights and the sampling grids of a reciprocal velocity obstacle
// solver (class 0x0CB3DB5C, "RVO settings", 1.9): the six cost weights
// (category "Weight"), then the velocity scale, the cells per grid side,
// the share of the speed range the first grid covers and the number of
// grids (category "Setup"). The editor keeps the scale at 0.1, the side at
// 2 and the grids at 1 at least.
//
// Stored form (no member names): the six weights, the side, the bias, the
// grids, the scale. Older files hold less, by their minor v: v 2 and 3 start
// with a float (dropped); the penetration weight from 7, the collision,
// side and desired weights from 3, the current-velocity weight from 6, the
// speed weight from 8; from 4 the side, then (v 4) a dropped bool or (from
// 5) the bias, then the grids; the scale from 9. A field a file lacks keeps
// its value. A file's side, grid count and scale are brought within
// [2, MaxCellSideCount], [1, MaxAdaptiveIteration] and 0.1 or more: a solve
// claims side x side cells per grid.
class oCRVOSettings : public oISerializable
{
    oMETA_CLASS_DECLARE(oCRVOSettings);

public:
    static constexpr std::uint32_t ClassId = 0x0CB3DB5C;
    static constexpr std::uint16_t VersionMinor = 9;
    static constexpr std::uint32_t MaxCellSideCount = 64;
    static constexpr std::uint32_t MaxAdaptiveIteration = 16;
    static constexpr float MinVelocityScale = 0.1f;

    oMETA_CLASS_VIRTUALS() static void RegisterMembers(oCMetaClass* a_pClass);

    oCRVOSettings() = default;
    oCRVOSettings(const oCRVOSettings& a_rOther) : oISerializable() { *this = a_rOther; }
    oCRVOSettings& operator=(const oCRVOSettings& a_rOther);

    bool Serialize(oISerializer& a_rSerializer) override;

    float m_fPenetrationWeight = 20.0f;
    float m_fTOIWeight = 2.5f;
    float m_fSideWeight = 0.75f;
    float m_fDVelWeight = 2.0f;
    float m_fDCurVelWeight = 1.0f;
    float m_fDNormVelWeight = 0.0f;
    float m_fVelocityScale = 1.0f;
    std::uint32_t m_uCellSideCount = 7;
    float m_fBiasRatio = 0.7f;
    std::uint32_t m_uAdaptiveIteration = 3;
};
