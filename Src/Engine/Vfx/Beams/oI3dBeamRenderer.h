#pragma once

#include "Common/Kernel/Math/oCBox3.h"
#include "Engine/Render/Pipeline/oRenderSettingsRuntimes.h"

#include <cstdint>

class oCBeamGraphic3dObject;
class oIDrawPrimitiveHandler;

// The bounds a beam object's renderers build while they draw: a box whose
// six coordinates are all 0 holds nothing yet, so the first box merged in
// is copied as it is (even one that leaves out the origin); later ones
// widen it.
struct oSBeamBoundsAccumulator
{
    oCBox3 m_oBox{oCVec3(), oCVec3()};

    void Merge(const oCBox3& a_rBox);
};

// The stored side of a beam renderer (class 307213339): whether it draws.
// Stored form: the active flag. The renderer kinds add their material and
// shape.
class oI3dBeamRendererSetting : public oIRsSettings
{
    oMETA_CLASS_DECLARE(oI3dBeamRendererSetting);

public:
    static constexpr std::uint32_t ClassId = 307213339;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    bool Serialize(oISerializer& a_rSerializer) override;

    bool m_bActive = true;
};

// The running side of a beam renderer (class 307213346): draws the beams of
// a beam object for one view and merges the box of what it built into the
// accumulator; answers true.
class oI3dBeamRenderer : public oIRsRuntime
{
    oMETA_CLASS_DECLARE(oI3dBeamRenderer);

public:
    static constexpr std::uint32_t ClassId = 307213346;
    oIMetaClass* GetMetaClass() const override { return GetStaticMetaClass(); }
    std::uint32_t GetClassHash() const override { return ClassId; }

    virtual bool Draw(oIDrawPrimitiveHandler& a_rView, oCBeamGraphic3dObject& a_rObject,
                      oSBeamBoundsAccumulator& a_rBounds) = 0;
    // The effect stopped at once: the geometry built for drawing goes.
    virtual void ReleaseGeometry(bool /*a_bAll*/) {}

    // Whether the applied setting is active (false without one).
    bool IsActive() const
    {
        const auto* pSetting = static_cast<const oI3dBeamRendererSetting*>(m_pSettings);
        return pSetting && pSetting->m_bActive;
    }
};
