#pragma once

#include "Engine/Vfx/oSParticle.h"

#include "Kernel/Containers/oCTVector.h"
#include "Kernel/Math/oCVec2.h"
#include "Kernel/Math/oCVec3.h"
#include "Engine/Resources/oIResource.h"

#include <cstdint>

class oIRenderModule;

// What particle and trail tanks share for drawing: the particle records the
// render module expands into one quad each, how many quads to draw, and the
// state of the rebuild test that lets a tank reuse the quads of an earlier
// frame while the view barely turns. The effect that fills the tank writes
// the records and the counts; the render module writes the stored view
// vectors and the last built change counter, and owns m_pDeviceData.
//
// The records are read from the start of m_voParticles: the first
// m_uRecordCount of them exist for drawing (never more than the array holds).
// The class has no meta class of its own; the concrete tanks have theirs.
class oITank : public oIResource
{
public:
    // m_uRebuildMode: 0 rebuilds on every draw; 1 only when the change
    // counter moved; any other value also when the view turned by more than
    // the threshold.
    static constexpr uint32_t RebuildAlways = 0;
    static constexpr uint32_t RebuildOnChange = 1;
    static constexpr uint32_t RebuildOnChangeOrTurn = 2;
    // m_uSortMode: 2 draws the farthest particle first.
    static constexpr uint32_t SortBackToFront = 2;

    oITank() = default;
    ~oITank() override = default;

    // The records the quad builder may read: at most the array's count.
    uint32_t GetUsableRecordCount() const
    {
        return m_uRecordCount < m_voParticles.Count() ? m_uRecordCount : m_voParticles.Count();
    }

    oCTVector<oSParticle> m_voParticles;
    uint32_t m_uRecordCount = 0;
    // Set: the first m_uQuadCount records are drawn without the visibility test.
    bool m_bAllRecords = false;
    uint32_t m_uQuadCount = 0;
    oCVec2 m_v2ViewOffset;         // along the view's right and up vectors
    float m_fCameraDistance = 0.0f; // moves every quad towards the camera
    oCVec3 m_v3BuiltForward;        // the view's third axis at the last build
    oCVec3 m_v3BuiltUp;             // the view's up vector at the last build
    uint32_t m_uChangeCounter = 0;  // the effect adds 1 when the records change
    float m_fRebuildThreshold = 0.0f;
    uint32_t m_uRebuildMode = RebuildAlways;
    uint32_t m_uBuiltChangeCounter = 0;
    // Renderer settings.
    uint32_t m_uSortMode = 0;
    uint32_t m_uAtlasColumns = 1; // frames of the texture atlas per row
    uint32_t m_uAtlasRows = 1;
    // The render module's device object (double-buffered vertex and index
    // buffers); null while there is none. Made, and given back, by
    // m_pDeviceModule, which may not be the current module when the tank
    // goes: a module that ends first takes its objects back from its tanks.
    void* m_pDeviceData = nullptr;
    oIRenderModule* m_pDeviceModule = nullptr;
};
