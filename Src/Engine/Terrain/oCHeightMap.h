#pragma once

#include "Engine/Terrain/oIHmGenerator.h"

#include <memory>
#include <vector>

class oIGameScene;

// A height map as far as its generators see it: its placement and the
// ordered list of generators it owns. Each generator it holds points at the
// placement; entering a scene attaches every generator in list order,
// leaving it (or being destroyed while in one) detaches them in reverse.
// The terrain's own layers, material and game-object life are not there:
// the generators' heights are handed to them.
class oCHeightMap
{
public:
    oCHeightMap() = default;
    oCHeightMap(const oCHeightMap&) = delete;
    oCHeightMap& operator=(const oCHeightMap&) = delete;
    ~oCHeightMap();

    // Takes the generator and points it at the placement; one added while
    // the map is in a scene is attached at once. Null is ignored.
    oIHmGenerator* AddGenerator(std::unique_ptr<oIHmGenerator> a_pGenerator);
    // Leaves the scene it is in first; null only leaves.
    void EnterScene(oIGameScene* a_pScene);
    void LeaveScene();

    oIGameScene* GetScene() const { return m_pScene; }
    std::size_t GetGeneratorCount() const { return m_vpGenerators.size(); }
    oIHmGenerator* GetGenerator(std::size_t a_uIndex) const
    {
        return a_uIndex < m_vpGenerators.size() ? m_vpGenerators[a_uIndex].get() : nullptr;
    }

    oSHeightMapPlacement m_oPlacement;

private:
    std::vector<std::unique_ptr<oIHmGenerator>> m_vpGenerators;
    oIGameScene* m_pScene = nullptr;
};
