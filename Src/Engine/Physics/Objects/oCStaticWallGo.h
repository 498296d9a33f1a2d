#pragma once

#include "Kernel/Containers/oCTVector.h"
#include "Engine/Physics/oCPhysicFilter.h"
#include "Engine/Scene/oCLine3d.h"
#include "Engine/World/GameObjects/Periphery/oCPosRotGo.h"

#include <cstdint>

class oIRigidObject;

// A wall along a polyline of world points: at registration a static
// cylinder post (radius thickness / 2, height the wall's) stands at every
// point and a static box joins each pair of neighbours, turned about y
// towards the next point and taller by their height difference. Its
// objects are placed once, when the wall is built; moving or turning the
// object moves its points. A wall without points builds nothing.
class oCStaticWallGo : public oCPosRotGo
{
    oMETA_CLASS_DECLARE(oCStaticWallGo);

public:
    static constexpr std::uint32_t ClassId = 0x1176175C;

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCStaticWallGo();
    oCStaticWallGo(const oCStaticWallGo&) = delete;
    oCStaticWallGo& operator=(const oCStaticWallGo&) = delete;
    ~oCStaticWallGo() override;

    // The placed object's part, the polyline, height, thickness, filter.
    bool Serialize(oISerializer& a_rSerializer) override;

    void GameRegister() override;
    void GameUnregister() override;
    // Moves every point by the change of position.
    void SetPosition(const oCVec3& a_rv3Position) override;
    // Turns every point about the position by the change of rotation.
    void SetRotation(const oCQuaternion& a_rqRotation) override;
    // The box of the points.
    void GetBounds(oCBox3& a_rOut) const override;
    // The game object's drawing, the polyline in the options' colour; with
    // physics drawing on, each post and segment box in the group's colour.
    void DebugDraw(oIDebugDrawer& a_rDrawer, const oSDebugDrawContext& a_rOptions) override;

    oCLine3d& GetPoints() { return m_oPoints; }
    const oCLine3d& GetPoints() const { return m_oPoints; }
    // 2n - 1 entries for n points: post i at 2i, the box after it at 2i + 1.
    const oCTVector<oIRigidObject*>& GetPhysicObjects() const { return m_vpObjects; }

    float m_fHeight = 0.5f;
    float m_fThickness = 0.25f;
    oCPhysicFilter m_oFilter;

private:
    void Build();
    void Destroy();

    oCLine3d m_oPoints;
    oCTVector<oIRigidObject*> m_vpObjects;
};
