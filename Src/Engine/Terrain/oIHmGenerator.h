#pragma once

#include "Engine/Terrain/oCHmInputLayerSelector.h"

#include "Common/Files/oISerializable.h"
#include "Kernel/Containers/oSContainerElement.h"
#include "Kernel/Math/oCUInt2.h"
#include "Kernel/Math/oCVec2.h"
#include "Kernel/Math/oCVec3.h"
#include "Kernel/Memory/oCLifeGuard.h"
#include "Kernel/Text/oCTString.h"

#include <cstdint>

class oCBasicHeightMapGo;
class oCBox3;
class oIDebugDrawer;
struct oSDebugDrawContext;
struct oSTime;

// What a generator rebuilds: every piece of its output or only what meets a
// changed input region, and whether materials are resolved again.
struct oSHmGenerateFlags
{
    bool bAllTiles = false;
    bool bMaterials = false;
};

// Heights a generator reads: the designated height layer's, or its height
// map's own built-in grid.
struct oSHmGeneratorGrid
{
    const float* m_pfHeights = nullptr;
    std::uint32_t m_uCountX = 0;
    std::uint32_t m_uCountZ = 0;
};

// One generator of a height map's chain (0x10F67F53, version 1.2,
// abstract): it turns the map's grids into what the world uses. Its height
// map owns it, attaches it after loading (AttachToHeightMap), calls
// OnGameRegister when it registers, then Generate with {false, true} (Clear
// when disabled), Generate with {false, false} when a layer it reads
// changes (every generator when layer 0 does), Update every frame,
// OnTransformChanged after each move, and OnGameUnregister then Clear when
// it leaves.
//
// Stored form: Bool enabled; from 1.1 the input selector as an object;
// from 1.2 the display name.
class oIHmGenerator : public oISerializable
{
    oMETA_CLASS_DECLARE(oIHmGenerator);

public:
    static constexpr std::uint32_t ClassId = 0x10F67F53;
    static constexpr std::uint16_t VersionMinor = 2;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oIHmGenerator() = default;
    oIHmGenerator(const oIHmGenerator& a_rOther)
        : oISerializable(a_rOther), m_bEnabled(a_rOther.m_bEnabled), m_oInput(a_rOther.m_oInput),
          m_sDisplayName(a_rOther.m_sDisplayName)
    {
    }
    oIHmGenerator& operator=(const oIHmGenerator&) = delete;
    ~oIHmGenerator() override = default;

    bool Serialize(oISerializer& a_rSerializer) override;
    // The display name, or the class label when it is empty.
    void AppendLabel(oCString& a_rOut) const override;

    virtual void OnGameRegister() {}
    virtual void OnGameUnregister() {}
    // Takes the height map and fills the inputs: the embedded selector
    // (height layer required) first. Subclasses with more selectors attach
    // them after calling this.
    virtual void AttachToHeightMap(oCBasicHeightMapGo* a_pHeightMap);
    virtual void OnTransformChanged() {}
    virtual void Generate(const oSHmGenerateFlags& a_rFlags) = 0;
    virtual void Clear() = 0;
    virtual void DebugDraw(oIDebugDrawer& /*a_rDrawer*/, const oSDebugDrawContext& /*a_rOptions*/) {}
    virtual void Update(const oSTime& /*a_rTime*/) {}
    virtual void SetVisible(bool /*a_bVisible*/) {}
    // 0 no hit, 1 hit (the nearest written to the hit position and bounds),
    // 2 not handled.
    virtual std::uint32_t RayTest(const oCVec3& /*a_rv3Start*/, const oCVec3& /*a_rv3End*/, oCVec3& /*a_rv3Hit*/,
                                  oCBox3& /*a_rBounds*/)
    {
        return 2;
    }

    // --- Inputs: the designated height layer, else the height map's grid.
    bool HasHeightLayer() const;
    oCUInt2 GetPointCount() const;
    // The heights for the generator's work, GetPointCount of them (null
    // when there are none); from a layer its range is marked stale, since
    // the caller may write into them.
    float* GetHeights();
    oSHmGeneratorGrid GetHeightGrid() const;
    // The layer's lowest and highest height; (0, 0) without a layer.
    oCVec2 GetHeightRange() const;
    // The height map's size over the point count, per axis (0 along an axis
    // without points or without a height map).
    oCVec2 GetSpacing() const;

    oCBasicHeightMapGo* GetHeightMap() const { return m_pHeightMap; }
    // The generator's place in its map's list: a generator stays in its map
    // until it is destroyed, so the place ends with it (the map's walks
    // stand guard on it).
    const oCLifeAnchor& GetMapPlace() const { return m_oMapPlace; }
    const oSHmSelectorList& GetInputs() const { return m_oInputs; }
    // Whether one of the inputs designates the layer.
    bool ReadsLayer(std::uint32_t a_uLayer) const;
    oCHmInputLayerSelector& GetInputSelector() { return m_oInput; }
    const oCString& GetDisplayName() const { return m_sDisplayName; }
    void SetDisplayName(const oCString& a_sName) { m_sDisplayName = a_sName; }

    bool m_bEnabled = true;

protected:
    oSHmSelectorList& EditInputs() { return m_oInputs; }

private:
    oCHmInputLayerSelector m_oInput;
    oCString m_sDisplayName;
    oCBasicHeightMapGo* m_pHeightMap = nullptr;
    oSHmSelectorList m_oInputs;
    oCLifeAnchor m_oMapPlace;
};

oCONTAINER_OBJECT_POINTER(oIHmGenerator);
