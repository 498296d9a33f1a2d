#pragma once

#include "Engine/Entities/Visual/oCFuzzField.h"
#include "Engine/Entities/Visual/oIEntityCpntGraphicObjectPlacer.h"

#include <cstdint>

// The settings of a fuzz placer (class 0x12C0BF7B, version 1.0, "Fuzz
// Placer", filed under Graphic): the grass material and the blade values
// its shader reads. Stored form, by position: the placer part; the
// material; the height, width ratio and height noise ratio (floats); the
// camera-oriented flag; the quads per point (uint32). Only the placement
// geometry is loaded with the owner; the field loads the material.
class oCEntityCpntFuzzPlacerSettings : public oIEntityCpntPlacerSettings
{
    oMETA_CLASS_DECLARE(oCEntityCpntFuzzPlacerSettings);

public:
    static constexpr std::uint32_t ClassId = 0x12C0BF7B;
    static constexpr std::uint16_t VersionMinor = 0;

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    bool Serialize(oISerializer& a_rSerializer) override;
    oIMetaClass* GetCpntMetaClass() const override;
    oIEntityCpnt* CreateCpnt() const override;

    oCMaterialRef m_rMaterial;
    float m_fGrassHeight = 1.0f;
    float m_fGrassWidthRatio = 0.1f;
    float m_fGrassHeightNoiseRatio = 1.0f;
    std::uint32_t m_uGrassNbQuad = 1;
    bool m_bGrassCameraOriented = false;
};

// Feeds its records to a fuzz field on the entity's node (class
// 0x12C0BF7C): at spawn and each last update the field follows the
// material, the blade values (written only when they change), the records
// (rebuilt when they changed) and the scene's viewpoint ("_camPos").
class oCEntityCpntFuzzPlacer : public oIEntityCpntGraphicObjectPlacer
{
    oMETA_CLASS_DECLARE(oCEntityCpntFuzzPlacer);

public:
    static constexpr std::uint32_t ClassId = 0x12C0BF7C;
    oMETA_CLASS_VIRTUALS()

    explicit oCEntityCpntFuzzPlacer(const oCEntityCpntFuzzPlacerSettings* a_pSettings)
        : oIEntityCpntGraphicObjectPlacer(a_pSettings)
    {
    }

    oCFuzzField& GetField() { return m_oField; }

protected:
    void _OnDespawn() override;
    void OnPlaced() override;
    void OnKindUpdate() override;

private:
    const oCEntityCpntFuzzPlacerSettings& Settings() const
    {
        return *static_cast<const oCEntityCpntFuzzPlacerSettings*>(m_pSettings);
    }

    oCFuzzField m_oField;
};
