#pragma once

#include "Kernel/Serialize/oISerializer.h"
#include "Engine/Render/Resources/Meshes/oCGoCptGeometry.h"
#include "Engine/World/GameObjects/oCGameObject.h"

// A game object that shows meshes the way mesh objects do: a geometry
// component and a geometry-animated component attached at construction
// (not owned), stored as embedded objects after the object's own data, run
// through the object's registration, start and stop, and rescaled and
// placed from the object's update. Seeds are written with the same class.
class oCLevelFuzzGeometryHolderGo : public oCGameObject
{
    oMETA_CLASS_DECLARE(oCLevelFuzzGeometryHolderGo);

public:
    static constexpr std::uint32_t ClassId = 0x7E57B0AA;
    oMETA_CLASS_VIRTUALS()

    oCLevelFuzzGeometryHolderGo()
    {
        AddComponent(&m_oMesh, oCString("Geometry"));
        AddComponent(&m_oBody, oCString("Body"));
        m_oMesh.SetScaleCallback(&KeepUniform, nullptr);
        SetWantsGameUpdate(true);
    }
    oCLevelFuzzGeometryHolderGo(const oCLevelFuzzGeometryHolderGo&) = delete;
    ~oCLevelFuzzGeometryHolderGo() override
    {
        RemoveComponent(&m_oBody);
        RemoveComponent(&m_oMesh);
    }

    bool Serialize(oISerializer& a_rSerializer) override
    {
        return oCGameObject::Serialize(a_rSerializer) && a_rSerializer.SerializeObject(&m_oMesh, nullptr) &&
               a_rSerializer.SerializeObject(&m_oBody, nullptr);
    }
    void GameUpdate(const oSTime& a_rTime) override
    {
        oCGameObject::GameUpdate(a_rTime);
        // The stored scale doubles each frame (refused once it is no longer
        // finite); the body takes it over.
        m_oMesh.SetScale(m_oMesh.GetScale() * 2.0f);
        m_oBody.SetScale(m_oMesh.GetScale());
        m_oMesh.PlaceNode(GetPosition());
        m_oBody.SetVisible(!m_oBody.IsVisible());
        (void)m_oMesh.GetWorldBounds();
        (void)m_oBody.GetWorldBounds();
    }

    oCGoCptGeometry m_oMesh;
    oCGoCptGeometryAnim m_oBody;

private:
    // Owners that keep the scale uniform set it again from the callback.
    static void KeepUniform(void*, oCGoCptGeometry& a_rComponent)
    {
        if (a_rComponent.m_bUniformScale)
        {
            const float f = a_rComponent.GetScale()[0];
            a_rComponent.SetScale(oCVec3(f, f, f));
        }
    }
};
