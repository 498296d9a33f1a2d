#pragma once

#include <array>
#include <cstdint>
#include <vector>

// Object data (kind 0) of the legacy detection service (1, 7).

struct oSLegacyDetectionBox
{
    std::array<float, 3> m_afMax = {};
    std::array<float, 3> m_afMin = {};
};

// The radius squared is written from the radius.
struct oSLegacyDetectionSphere
{
    std::array<float, 3> m_afCentre = {};
    float m_fRadius = 0.0f;
};

struct oSLegacyDetectionGate
{
    std::array<float, 3> m_afCentre = {};
    float m_fHalfU = 0.0f;
    float m_fHalfV = 0.0f;
    std::uint8_t m_uDirection = 0;
};

// Flags: bit 0 active (the reader takes bit 1 instead), bit 1 active at
// start, bit 8 the wanted state of the state lists.
struct oSLegacyDetector
{
    std::uint16_t m_uZone = 0;
    std::uint16_t m_uTracked = 0;
    std::uint16_t m_uFlags = 2;
    std::uint16_t m_uEvent = 0xFFFF;
};

struct oSLegacyDetectionRecord
{
    std::vector<oSLegacyDetectionBox> m_vBoxes;
    std::vector<oSLegacyDetectionSphere> m_vSpheres;
    std::vector<oSLegacyDetectionGate> m_vGates;
    // Box-enter, sphere-enter, gate-cross, box-state, sphere-state.
    std::array<std::vector<oSLegacyDetector>, 5> m_avLists;
    // Object references of the tracked nodes; one previous position each.
    std::vector<std::uint32_t> m_vTracked;
};

// The counts (16 bits each: five lists, boxes, spheres, gates, tracked
// nodes, previous positions), the zones, the detectors, the tracked nodes.
std::vector<std::uint8_t> oLegacyDetectionServiceData(const oSLegacyDetectionRecord& a_rService);
