#pragma once

#include "Kernel/Containers/oCTVector.h"
#include "Engine/UiToolkit/oCUIPicture.h"

#include <cstdint>
#include <memory>

// One running curve of a board: a ring of the latest samples, at most the
// history length of them (a length of 0 keeps one), each the value given
// or, in delta mode, its difference to the value before.
struct oSUI2DBoardCurve
{
    void AddSample(int32_t a_iValue);
    // The history length in use: at least 1.
    uint32_t GetLength() const { return m_uHistoryLength ? m_uHistoryLength : 1u; }

    oCTVector<int32_t> m_vSamples;
    oCColor m_oColor{1.0f, 1.0f, 1.0f, 1.0f};
    uint32_t m_uHistoryLength = 50;
    int32_t m_iPreviousValue = 0;
    uint32_t m_uSamplesWritten = 0;
    bool m_bDeltaMode = true;
};

// A window plotting running curves of integer samples across its client
// area, oldest sample at the left, one step of the width per history entry;
// a sample is a pixel offset down from the top of the client area.
class oCUI2DBoard : public oCUIWindow
{
    oMETA_CLASS_DECLARE(oCUI2DBoard);

public:
    static constexpr uint32_t kuClassId = 5757;

    oMETA_CLASS_VIRTUALS()

        void Draw(oIUIDrawer& a_rDrawer) override;
    // The new curve, kept by the board (its address holds until the next
    // AddCurve).
    oSUI2DBoardCurve& AddCurve(const oCColor& a_rColor, bool a_bDeltaMode, uint32_t a_uHistoryLength);

    oCTVector<oSUI2DBoardCurve> m_vCurves;
};

// What paints a graph's picture; owned by the graph.
class oIUIGraphDrawing
{
public:
    virtual ~oIUIGraphDrawing() = default;
};

// A picture of the shared dynamic texture that draws only while it has a
// drawing object.
class oCUIGraph : public oCUIPicture
{
    oMETA_CLASS_DECLARE(oCUIGraph);

public:
    static constexpr uint32_t kuClassId = 5767;

    oCUIGraph();
    oMETA_CLASS_VIRTUALS()

        // With a drawing object: the changed flag cleared, then the picture.
        void Draw(oIUIDrawer& a_rDrawer) override;

    std::unique_ptr<oIUIGraphDrawing> m_pDrawing;
    bool m_bChanged = false;
};
