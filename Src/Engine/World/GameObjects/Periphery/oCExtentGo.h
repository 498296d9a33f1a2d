#pragma once

#include "Kernel/Math/oCExtentUnion.h"
#include "Engine/World/GameObjects/Periphery/oCMatrixGo.h"

// A matrix game object that carries a volume, the extent, placed by the
// stored matrix (whose rows may carry scale). It stores the volume, draws it,
// bounds it and hands it to callers that test points in its frame; the
// volume's own transform plays no part here (only the matrix places it).
class oCExtentGo : public oCMatrixGo
{
    oMETA_CLASS_DECLARE(oCExtentGo);

public:
    static constexpr std::uint32_t ClassId = 0x53BFF4;

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCExtentGo() = default;

    // The matrix game object's part, then the volume in its own stored form
    // (version, kind, that kind's sizes).
    bool Serialize(oISerializer& a_rSerializer) override;

    // The base's drawing, then the volume placed by the matrix in the
    // options' colour: solid when the options ask for bounds or selection,
    // else its flat outline.
    void DebugDraw(oIDebugDrawer& a_rDrawer, const oSDebugDrawContext& a_rOptions) override;
    // The volume's local box carried through the matrix (the world box of
    // its eight corners).
    void GetBounds(oCBox3& a_rOut) const override;

    // Scales the volume's sizes of its current kind (oCExtentUnion::Scale).
    virtual void ScaleExtent(const oCVec3& a_rv3Scale) { m_oExtent.Scale(a_rv3Scale); }

    // Stored (reflected): a box of half sizes (1, 1, 1) by default.
    oCExtentUnion m_oExtent;
};
