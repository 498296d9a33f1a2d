#pragma once

#include "Kernel/Math/oCExtentUnion.h"
#include "Kernel/Math/oCMatrix4.h"
#include "Engine/Entities/Perception/oIGpnTraverser.h"

// The list traversers of the engine's GPN queries: around a position, along
// a band, in a sector and in a volume. Each recomputes its box in
// UpdateBounds and tests candidates on X-Z (the extent kinds in 3D), the
// node radius widening the tests unless m_bIgnoreRadius is set.

// Nodes within a ring around the position. Box: position +- maximum radius.
// With a minimum radius above 0 the ring test (nodes without a position
// fail); otherwise the disc test, which does not read the position flag.
class oCGpnAroundPosTraverser : public oCGpnTraverser
{
public:
    void UpdateBounds() override;

    float m_fMinRadius = 0.0f;
    float m_fMaxRadius = 10.0f;

protected:
    bool Test(const oSGpnNode& a_rNode) const override;
};

// Nodes on a band of the width from the position to the end point. A band
// whose ends meet runs along +Z with its width along X.
class oCGpnInLineTraverser : public oCGpnTraverser
{
public:
    void UpdateBounds() override;

    oCVec3 m_v3End{0.0f, 0.0f, 0.0f};
    float m_fWidth = 1.0f;

protected:
    bool Test(const oSGpnNode& a_rNode) const override;

private:
    // The band's unit axis and length on X-Z.
    void Axis(float& a_rfAxisX, float& a_rfAxisZ, float& a_rfLength) const;
};

// Nodes in a circular sector with its apex at the position, its axis along
// row 2 of the frame.
class oCGpnInConeTraverser : public oCGpnTraverser
{
public:
    void UpdateBounds() override;

    oCMatrix4 m_m4Frame;
    float m_fHalfAngle = 0.7853982f;
    float m_fMinDistance = 0.0f;
    float m_fMaxDistance = 10.0f;

protected:
    bool Test(const oSGpnNode& a_rNode) const override;
};

// Nodes in a volume: box, sphere, vertical cylinder or cone, placed by the
// extent's transform. A capsule holds no node, nor does a box whose
// transform has a row of no length.
class oCGpnInExtentTraverser : public oCGpnTraverser
{
public:
    void UpdateBounds() override;

    oCExtentUnion m_oExtent;

protected:
    bool Test(const oSGpnNode& a_rNode) const override;
};

// The sector test shared by the cone traverser and the cone extent: apex,
// axis (its X-Z direction; +Z when degenerate), half angle, distances.
bool oGpnInSector(const oSGpnNode& a_rNode, const oCVec3& a_v3Apex, const oCVec3& a_v3Axis, float a_fHalfAngle,
                  float a_fMinDistance, float a_fMaxDistance, float a_fPad);
