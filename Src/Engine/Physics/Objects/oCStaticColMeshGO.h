#pragma once

#include "Engine/Physics/Objects/oCGoCptStaticShapeList.h"
#include "Engine/Render/Resources/Meshes/oCStaticMeshGO.h"

#include <cstdint>

// A static mesh whose collision comes with it ("Static collision mesh",
// class 0x02E85995, version 1): a shape-list component placed by the mesh's
// world position, rotation and scale after every change of them, switched
// on and off with the mesh's visibility when m_bLinkCollisionToVisibility
// is set. Its scale is at least 0.01 on each axis.
class oCStaticColMeshGO : public oCStaticMeshGO
{
    oMETA_CLASS_DECLARE(oCStaticColMeshGO);

public:
    static constexpr std::uint32_t ClassId = 0x02E85995;
    static constexpr std::uint16_t VersionMinor = 1;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCStaticColMeshGO();
    oCStaticColMeshGO(const oCStaticColMeshGO&) = delete;
    oCStaticColMeshGO& operator=(const oCStaticColMeshGO&) = delete;
    ~oCStaticColMeshGO() override;

    // The static mesh's part, the component, then (version 1) the link
    // flag. A read clears the geometry component's stored flag 2.
    bool Serialize(oISerializer& a_rSerializer) override;
    // The static mesh's registration (which registers the component and
    // re-applies the stored placement), then the collision placed once.
    void GameRegister() override;
    // The static mesh's visibility; with the link flag, the collision
    // follows it.
    void SetVisible(bool a_bVisible) override;
    // The static mesh's bounds widened by the component's local bounds.
    void GetBounds(oCBox3& a_rOut) const override;

    void SetPosition(const oCVec3& a_rPosition) override;
    void SetRotation(const oCQuaternion& a_rRotation) override;
    void SetWorldPosition(const oCVec3& a_rPosition) override;
    void SetWorldRotation(const oCQuaternion& a_rRotation) override;
    void SetGeometryScale(const oCVec3& a_v3Scale) override;
    // (0.01, 0.01, 0.01).
    oCVec3 GetMinScale() const override;

    oCGoCptStaticShapeList& GetShapeList() { return m_oShapeList; }
    const oCGoCptStaticShapeList& GetShapeList() const { return m_oShapeList; }

    // --- Script methods ---------------------------------------------------------
    void Sc_SetColActive(bool a_bActive) { m_oShapeList.SetCollisionActive(a_bActive); }
    bool Sc_IsColActive() { return m_oShapeList.IsCollisionActive(); }
    void Sc_ActivateCol() { m_oShapeList.SetCollisionActive(true); }
    void Sc_DeactivateCol() { m_oShapeList.SetCollisionActive(false); }
    void Sc_ToggleColActivation() { m_oShapeList.SetCollisionActive(!m_oShapeList.IsCollisionActive()); }

    // Stored.
    bool m_bLinkCollisionToVisibility = false;

private:
    // The component at the mesh's world placement and scale, unless the
    // registration is still re-applying the placement.
    void PlaceShape();

    oCGoCptStaticShapeList m_oShapeList;
    bool m_bPlacing = false;
};
