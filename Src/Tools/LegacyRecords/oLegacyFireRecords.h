#pragma once

#include "Tools/LegacyRecords/oLegacyFrameworkRecords.h"

#include <array>
#include <cstdint>
#include <vector>

// Object data (kind 0) of the fire mechanisms: the hearth (2, 33), after
// its hook record. Its life is a mechanism life (oLegacyMecaLifeData).
// References are words (oLegacyRef, oLegacyNoRef).
struct oSLegacyHearthRecord
{
    oSLegacyHookRecord m_oHook;
    std::uint32_t m_uSounds = oLegacyNoRef;
    std::uint32_t m_uFireNode = oLegacyNoRef;
    // Lit, burning, signal A, signal B, put out.
    std::array<std::uint16_t, 5> m_auEvents = {0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF};
    float m_fOfferRadius = 2.0f;
    float m_fMarkerSize = 1.0f;
    std::array<float, 3> m_afFlameOffset = {};
    std::array<float, 3> m_afKept = {};
};
std::vector<std::uint8_t> oLegacyHearthData(const oSLegacyHearthRecord& a_rHearth);
