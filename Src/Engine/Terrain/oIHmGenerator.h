#pragma once

#include "Common/Files/oISerializable.h"
#include "Common/Kernel/Math/oCVec3.h"

#include <cstdint>
#include <vector>

class oIGameScene;

// What a generator knows of the height map that holds it: the map's
// horizontal extent from its origin (x and z of the size), its reference
// height (the origin's y) and the world position of its object.
struct oSHeightMapPlacement
{
    oCVec3 m_v3Origin{0.0f, 0.0f, 0.0f};
    oCVec3 m_v3Size{0.0f, 0.0f, 0.0f};
    oCVec3 m_v3WorldPosition{0.0f, 0.0f, 0.0f};
};

// One height input layer: row-major heights, columns along x, rows along z.
struct oSHmLayerData
{
    const float* m_pfSamples = nullptr;
    std::uint32_t m_uColumns = 0;
    std::uint32_t m_uRows = 0;
};

// A generator of a height map's chain, as far as the navigation uses it:
// the enabled switch (on by default), the height map that holds it, its
// selected height input layer, and the hooks called when the height map
// enters or leaves a scene (oCHeightMap calls them). The height map's own
// layers are not there yet: the layer is handed to the generator
// (SetInputLayer).
class oIHmGenerator : public oISerializable
{
public:
    oIHmGenerator() = default;
    oIHmGenerator(const oIHmGenerator&) = delete;
    oIHmGenerator& operator=(const oIHmGenerator&) = delete;
    ~oIHmGenerator() override = default;

    // The base's stored data (none yet).
    bool Serialize(oISerializer& a_rSerializer) override;
    virtual void OnAttach(oIGameScene* /*a_pScene*/) {}
    virtual void OnDetach(oIGameScene* /*a_pScene*/) {}

    void GetInputLayerSize(std::uint32_t& a_ruColumns, std::uint32_t& a_ruRows) const;
    oSHmLayerData GetInputLayerData() const;
    // Copies the heights; a count that does not match columns x rows
    // leaves the layer empty.
    void SetInputLayer(const std::vector<float>& a_rvfSamples, std::uint32_t a_uColumns, std::uint32_t a_uRows);

    bool m_bEnabled = true;
    // The height map holding the generator (not owned; null when none).
    const oSHeightMapPlacement* m_pHeightMap = nullptr;

private:
    std::vector<float> m_vfLayer;
    std::uint32_t m_uColumns = 0;
    std::uint32_t m_uRows = 0;
};
