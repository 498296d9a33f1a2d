#pragma once

#include "Kernel/Math/oCMatrix4.h"
#include "Engine/Entities/oCEntity.h"
#include "Engine/Entities/oIEntityCpntSettings.h"
#include "Engine/Render/Resources/Materials/oCMaterial.h"
#include "Engine/Resources/oCResourceRef.h"
#include "Engine/Terrain/oCGrassField.h"
#include "Engine/Terrain/oCGrassFieldSettings.h"

#include <cstdint>

class oCCamera;

// The settings of a grass field on an entity (class 0x11030FDC, version
// 1.3, "Grass field", filed under Graphic), by position: the base part;
// the grass settings (embedded); the material; grass height, width ratio,
// height noise ratio, camera oriented; up to 1.2 a game-object pointer,
// read and dropped; follow wind; from 1.1 the quads per blade (1 before).
class oCEntityCpntGrassFieldSettings : public oIEntityCpntSettings
{
    oMETA_CLASS_DECLARE(oCEntityCpntGrassFieldSettings);

public:
    static constexpr std::uint32_t ClassId = 0x11030FDC;
    static constexpr std::uint16_t VersionMinor = 3;

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    bool Serialize(oISerializer& a_rSerializer) override;
    oIMetaClass* GetCpntMetaClass() const override;
    oIEntityCpnt* CreateCpnt() const override;

    oCGrassFieldSettings m_oGrass;
    oCTResourceRef<oCMaterial> m_rMaterial;
    float m_fGrassHeight = 1.0f;
    float m_fWidthRatio = 0.1f;
    float m_fHeightNoiseRatio = 1.0f;
    std::uint32_t m_uQuadsPerBlade = 1;
    bool m_bCameraOriented = false;
    bool m_bFollowWind = false;
};

// The grass field component (class 0x11030FDD): owns a grass field that
// stands under the scene's root node while the entity is spawned. While
// active, every frame in the last-update phase (order 90) it hands the
// field the settings' material and blade values (each only when it
// changed), moves its node to the entity, builds its points once and its
// box when the grass height changed, and sets its wind from the scene's
// weather (zero unless the weather's wind blows and the settings follow
// it). The top view's view-projection comes from the main pipeline's "Top
// View Layer" when it holds a camera; the render layers here hold none,
// so the matrix keeps its last value.
class oCEntityCpntGrassField : public oIEntityCpnt
{
    oMETA_CLASS_DECLARE(oCEntityCpntGrassField);

public:
    static constexpr std::uint32_t ClassId = 0x11030FDD;
    static constexpr std::int32_t LastOrder = 90;
    oMETA_CLASS_VIRTUALS()

    explicit oCEntityCpntGrassField(const oCEntityCpntGrassFieldSettings* a_pSettings) : oIEntityCpnt(a_pSettings) {}

    oCGrassField& GetGrassField() { return m_oGrass; }
    // Projection x view of a layer camera for a target of that size: the
    // camera's aspect override, else width / height, and 1 when a side is
    // 0.
    static oCMatrix4 TopViewProjection(const oCCamera& a_rCamera, std::uint32_t a_uWidth, std::uint32_t a_uHeight);

protected:
    void _OnSpawn(oCEntity& a_rEntity) override;
    void _OnDespawn() override;
    void _OnActivate() override;
    void _OnDeactivate() override;
    void OnLastUpdate(const oSTime& a_rTime) override;

private:
    const oCEntityCpntGrassFieldSettings& Settings() const
    {
        return *static_cast<const oCEntityCpntGrassFieldSettings*>(m_pSettings);
    }

    oCGrassField m_oGrass;
    bool m_bScheduled = false;
};
