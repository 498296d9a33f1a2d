#pragma once

#include "Engine/Navigation/Objects/oCGoCptPfAstarGraph.h"
#include "Engine/World/GameObjects/oCGameObject.h"

#include "Kernel/Math/oCVec3.h"

#include <cstdint>

// "Engine A* graph": a square grid of A* nodes around the object, built at
// its first registration (16 a side, 2.5 apart, the points inside other
// objects of its level left out) and kept in its level from then on;
// moving the object moves the graph; "Create graph" builds it again.
class oCPfAstarGraphGO : public oCGameObject
{
    oMETA_CLASS_DECLARE(oCPfAstarGraphGO);

public:
    static constexpr std::uint32_t ClassId = 0x0000174B;
    static constexpr std::uint32_t DefaultGridSize = 16;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCPfAstarGraphGO();
    oCPfAstarGraphGO(const oCPfAstarGraphGO&) = delete;
    oCPfAstarGraphGO& operator=(const oCPfAstarGraphGO&) = delete;
    ~oCPfAstarGraphGO() override;

    // The object's part, the graph component, the spacing, the size, the
    // crosses switch.
    bool Serialize(oISerializer& a_rSerializer) override;
    // The base; a grid size of 0 becomes 16 and the grid is built (a
    // loaded graph of another size stays as it was stored).
    void GameRegister() override;
    // The graph's bounds.
    void GetBounds(oCBox3& a_rOut) const override;
    const oCVec3& GetPosition() const override { return m_v3Position; }
    // A new position moves the graph by the difference.
    void SetPosition(const oCVec3& a_rPosition) override;

    bool _UiGetCreateGraph() const { return false; }
    // Any value builds the grid again with the current spacing and size.
    void _UiSetCreateGraph(bool a_bCreate);

    oCGoCptPfAstarGraph& GetGraphComponent() { return m_oGraphCpt; }

    float m_fGridSpace = 2.5f;
    std::uint32_t m_uGridSize = 0;
    bool m_bCrosses = false;

private:
    oCGoCptPfAstarGraph m_oGraphCpt;
    oCVec3 m_v3Position = oCVec3(0.0f, 0.0f, 0.0f);
};
