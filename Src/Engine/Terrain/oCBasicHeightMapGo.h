#pragma once

#include "Engine/Terrain/oHmSampling.h"
#include "Engine/Terrain/oIHmInputLayer.h"
#include "Engine/Terrain/oIHmLayerOwner.h"

#include "Engine/Physics/oCPhysicFilter.h"
#include "Engine/Render/Resources/Materials/oCMaterial.h"
#include "Engine/Render/Resources/Textures/oCTexture.h"
#include "Engine/Resources/oCResourceRef.h"
#include "Engine/World/GameObjects/Periphery/oCPosRotGo.h"

#include "Kernel/Containers/oCTVector.h"
#include "Kernel/Math/oCBox3.h"
#include "Kernel/Math/oCUInt2.h"
#include "Kernel/Math/oCVec2.h"

#include <cstdint>

class oCBasicHeightMapLimiterGo;
class oIHmGenerator;
class oIHmLayerEffector;
struct oSHmGenerateFlags;

// "Basic Heightmap" (0x1085D8CA, version 1.10): the terrain levels place.
// It covers the horizontal rectangle from its position to position + size
// (it is never turned) and owns its terrain data (a built-in height grid of
// resolution X x Z points and a colour map, or an ordered list of input
// layers: layer 0 its heights, layer 1 its mix map when that is an RGBA
// layer), a private copy of its material, the generators that build meshes,
// collision and grass from that data, the layer effectors, and the list of
// the limiters of its level, collected when it registers.
//
// Registered height maps of a scene share one frame step (priority -11000,
// identifier the class identifier), which updates every generator of each.
//
// Stored form (minor m read): the placed object's part; the material
// reference; UInt32 resolution X and Z; (m >= 8) the input layers; (m 1..4)
// the built-in heights as a vector; (m >= 5, no input layers) the built-in
// heights as Bytes "HeightMap" of resolution X x Z floats; (m 1..4) one
// string dropped; (m >= 2) Float size X, Z; (m >= 3) the physics filter;
// (m >= 4) Bool switch A; (m >= 5) Bool mix map filled, then without input
// layers UInt32 width, height and Bytes "ColorMap" of width x height x 4;
// (m <= 6) one UInt32 and one Float dropped; (m >= 7) the generators, Bool
// switch C, Bool switch B; (m >= 9) the physics flags; (m >= 10) the layer
// effectors. A load fails on counts whose product passes 32 bits, blocks of
// another size, a non-finite height or size.
class oCBasicHeightMapGo : public oCPosRotGo, public oIHmLayerOwner
{
    oMETA_CLASS_DECLARE(oCBasicHeightMapGo);

public:
    static constexpr std::uint32_t ClassId = 0x1085D8CA;
    static constexpr std::uint16_t VersionMinor = 10;
    static constexpr std::int32_t UpdatePriority = -11000;

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCBasicHeightMapGo();
    oCBasicHeightMapGo(const oCBasicHeightMapGo&) = delete;
    oCBasicHeightMapGo& operator=(const oCBasicHeightMapGo&) = delete;
    // Destroys the generators, effectors and layers it owns.
    ~oCBasicHeightMapGo() override;

    bool Serialize(oISerializer& a_rSerializer) override;
    void GameRegister() override;
    void OnPostGameRegister() override;
    void GameUnregister() override;
    void GameUpdate(const oSTime& a_rTime) override;
    void SetVisible(bool a_bVisible) override;
    void DebugDraw(oIDebugDrawer& a_rDrawer, const oSDebugDrawContext& a_rOptions) override;
    // Position + (0, -100, 0) .. (size X, 100, size Z).
    void GetBounds(oCBox3& a_rOut) const override;
    void SetPosition(const oCVec3& a_rv3Position) override;
    // Ignored: the height map stays axis-aligned.
    void SetRotation(const oCQuaternion& /*a_rqRotation*/) override {}

    // --- oIHmLayerOwner
    oCVec2 GetHmSize() const override { return m_v2Size; }
    std::uint32_t GetHmLayerCount() const override { return m_vpLayers.Count(); }
    oIHmInputLayer* GetHmLayer(std::uint32_t a_uIndex) const override
    {
        return a_uIndex < m_vpLayers.Count() ? m_vpLayers[a_uIndex] : nullptr;
    }
    void OnHmLayerImageChanged(oIHmInputLayer* a_pLayer) override;

    // --- Data
    const oCVec2& GetSize() const { return m_v2Size; }
    // A non-finite or negative size is refused.
    bool SetSize(const oCVec2& a_rv2Size);
    const oCUInt2& GetResolution() const { return m_u2Resolution; }
    const oCVec2& GetSpacing() const { return m_v2Spacing; }
    // The built-in grid: resolution X x Z heights of a_fHeight; false past
    // oIHmInputLayer::MaxPoints or for a non-finite height.
    bool ResetBuiltInHeights(std::uint32_t a_uX, std::uint32_t a_uZ, float a_fHeight = 0.0f);
    const oCTVector<float>& GetBuiltInHeights() const { return m_vfHeights; }
    oCTVector<float>& EditBuiltInHeights() { return m_vfHeights; }
    const oCTVector<oIHmInputLayer*>& GetInputLayers() const { return m_vpLayers; }
    const oCTVector<oIHmGenerator*>& GetGenerators() const { return m_vpGenerators; }
    const oCTVector<oIHmLayerEffector*>& GetLayerEffectors() const { return m_vpEffectors; }
    const oCTVector<oCBasicHeightMapLimiterGo*>& GetLimiters() const { return m_vpLimiters; }
    // The height map takes them over (attached, owned); null is ignored. A
    // generator added while the map is registered is registered and built.
    void AddInputLayer(oIHmInputLayer* a_pLayer);
    void AddGenerator(oIHmGenerator* a_pGenerator);
    void AddLayerEffector(oIHmLayerEffector* a_pEffector);
    oCTResourceRef<oCMaterial>& GetMaterialRef() { return m_rMaterial; }
    oCMaterial* GetPrivateMaterial() const { return m_pPrivateMaterial.Get(); }

    // --- Services for generators and effectors
    void RebuildAll(const oSHmGenerateFlags& a_rFlags);
    void OnInputLayerChanged(std::uint32_t a_uLayer);
    // Every layer, and the built-in grid and colour map, wholly dirty.
    void ResetDirtyRegions();
    bool IsLayerDirtyInArea(float a_fX, float a_fZ, float a_fWidth, float a_fDepth, std::uint32_t a_uLayer) const;
    bool IsLayerDirtyInPointRect(const oSHmPointRect& a_rRect, std::uint32_t a_uLayer) const;
    // Whether the world box lies inside one collected limiter's world box
    // (X and Z; the box within heights -100000 .. 100000).
    bool IsCutByLimiters(const oCBox3& a_rBox) const;
    // The object's own mix map once filled; else the "u_mixmap" texture of
    // the referenced material; null without either.
    oCTexture* GetMixMapTexture() const;
    // Built-in heights at a world position (0 without a built-in grid).
    float GetHeightAt(float a_fX, float a_fZ) const;
    oSHmGridFrame GetGridFrameAt(std::uint32_t a_uColumn, std::uint32_t a_uRow) const;
    // The mix map's colour at a world position, with the layer's (or the
    // built-in) point counts; 0 without a mix map with CPU pixels.
    std::uint32_t GetColorAt(const oIHmInputLayer* a_pLayer, float a_fX, float a_fZ) const;
    std::uint32_t GetBuiltInColorAt(float a_fX, float a_fZ) const;
    // 4 alpha, 3 blue, 2 green, 1 red (the first non-zero from alpha), 0
    // none: read from input layer 1; 0 with fewer than two layers.
    std::uint32_t GetChannelAt(float a_fX, float a_fZ) const;
    // The first character-interaction effector on layer 1 and that channel;
    // null with fewer than two layers.
    oIHmLayerEffector* GetEffectorAt(float a_fX, float a_fZ) const;
    // (layer, channel in layer) of a channel counted over all layers; (0, 0)
    // past the last.
    oCUInt2 FindLayerChannel(std::uint32_t a_uChannel) const;
    oCBox3 GetWorldBox() const;
    // The first enabled generator reporting a hit answers.
    bool RayTest(const oCVec3& a_rv3Start, const oCVec3& a_rv3End, oCVec3& a_rv3Hit, oCBox3& a_rBounds);

    void _GameUpdate(const oSTime& a_rTime);

    oCPhysicFilter m_oPhysicFilter;
    oCPhysicFlagSet m_oPhysicFlags;
    bool m_bSwitchA = true;
    bool m_bSwitchB = false;
    bool m_bSwitchC = false;

private:
    void DestroyOwned();
    void CollectLimiters();
    void RefreshMixMap();
    void ApplyMaterialParams();
    void CopyColorsToMixMap(const std::uint32_t* a_puColors, std::uint32_t a_uWidth, std::uint32_t a_uHeight);
    void JoinUpdateStep();
    void LeaveUpdateStep();
    void AttachAll();

    oCVec2 m_v2Spacing;
    oSHmPointRect m_oHeightsDirty;
    oCUInt2 m_u2ColorMapSize;
    oSHmPointRect m_oColorMapDirty;
    oCTResourcePtr<oCTexture> m_pMixMap;
    oCVec2 m_v2FloorOffset;
    oCVec2 m_v2FloorScale;
    bool m_bRebuildPending = false;
    bool m_bMixMapFilled = false;
    bool m_bUpdating = false;
    bool m_bRegistered = false;
    oCTResourceRef<oCMaterial> m_rMaterial;
    oCTResourcePtr<oCMaterial> m_pPrivateMaterial;
    oCVec2 m_v2Size{512.0f, 512.0f};
    oCUInt2 m_u2Resolution;
    oCTVector<float> m_vfHeights;
    oCTVector<oIHmGenerator*> m_vpGenerators;
    oCTVector<oIHmLayerEffector*> m_vpEffectors;
    oCTVector<oIHmInputLayer*> m_vpLayers;
    oCTVector<oCBasicHeightMapLimiterGo*> m_vpLimiters;
};
