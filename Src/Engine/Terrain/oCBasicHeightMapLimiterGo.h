#pragma once

#include "Engine/World/GameObjects/Periphery/oCDynPosRotGo.h"

#include "Kernel/Math/oCBox3.h"
#include "Kernel/Math/oCMatrix4.h"
#include "Kernel/Math/oCVec3.h"

#include <cstdint>

// "Basic HeightMap Limiter" (0x11E23861, version 1.0): a box, placed and
// turned like any moving object, that cuts a hole into what the height maps
// of its level build: a tile whose box lies inside the limiter's world box
// (its height aside) is not built.
//
// Stored form: the moving object's part, then Float size X, Y, Z.
class oCBasicHeightMapLimiterGo : public oCDynPosRotGo
{
    oMETA_CLASS_DECLARE(oCBasicHeightMapLimiterGo);

public:
    static constexpr std::uint32_t ClassId = 0x11E23861;
    static constexpr std::uint16_t VersionMinor = 0;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCBasicHeightMapLimiterGo() = default;

    // A load refuses a non-finite size.
    bool Serialize(oISerializer& a_rSerializer) override;
    void GameRegister() override;
    // Local changes rebuild the box; world changes (the moving copy) do not.
    void SetPosition(const oCVec3& a_rv3Position) override;
    void SetRotation(const oCQuaternion& a_rqRotation) override;
    // The world box of the oriented box {transform, local box}.
    void GetBounds(oCBox3& a_rOut) const override;
    // The base drawing, then the twelve edges of the oriented box in the
    // options' colour.
    void DebugDraw(oIDebugDrawer& a_rDrawer, const oSDebugDrawContext& a_rOptions) override;

    // size := size x factors, each component at least 1.
    void Scale(const oCVec3& a_rv3Factors);
    const oCVec3& GetSize() const { return m_v3Size; }
    void SetSize(const oCVec3& a_rv3Size)
    {
        m_v3Size = a_rv3Size;
        Rebuild();
    }
    const oCMatrix4& GetTransform() const { return m_m4Transform; }
    const oCBox3& GetLocalBox() const { return m_oLocalBox; }
    // Transform from the world position and rotation, box from the size.
    void Rebuild();

private:
    oCVec3 m_v3Size{10.0f, 3.0f, 10.0f};
    oCMatrix4 m_m4Transform;
    oCBox3 m_oLocalBox;
};
