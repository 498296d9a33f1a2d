#pragma once

#include "Engine/World/GameObjects/oCGoComponent.h"

#include <cstdint>

class oCGameObject;
class oCPathFindingAstarGraph;

// Owns one A* graph for its game object. Registered in a scene that has an
// A* context, the graph joins the context's world (which then draws it);
// unregistered, it leaves it.
class oCGoCptPfAstarGraph : public oCGoComponent
{
    oMETA_CLASS_DECLARE(oCGoCptPfAstarGraph);

public:
    static constexpr std::uint32_t ClassId = 0x0163A113;
    oMETA_CLASS_VIRTUALS()
    // "Pathfinding A* graph component".
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCGoCptPfAstarGraph();
    oCGoCptPfAstarGraph(const oCGoCptPfAstarGraph&) = delete;
    oCGoCptPfAstarGraph& operator=(const oCGoCptPfAstarGraph&) = delete;
    ~oCGoCptPfAstarGraph() override;

    // The component's part, then the graph as an owned reference (a read
    // deletes the graph it had first; a reference of another class fails
    // the read and leaves an empty graph).
    bool Serialize(oISerializer& a_rSerializer) override;
    void GameRegister() override;
    void GameUnregister() override;
    // The graph, only while it is in no world (a world draws its graphs).
    void DebugDraw(oIDebugDrawer& a_rDrawer, const oSDebugDrawContext& a_rOptions) override;

    // A square grid of a_uSize nodes a side, a_fSpacing apart, centred on
    // a_v3Centre in its horizontal plane; the points inside the bounds of
    // another object of a_pObject's level are left out; 4-neighbours
    // linked. The graph is cleared first. Sizes above MaxGridSize build
    // MaxGridSize.
    void BuildGrid(const oCGameObject* a_pObject, const oCVec3& a_v3Centre, std::uint32_t a_uSize, float a_fSpacing);

    oCPathFindingAstarGraph& GetGraph() { return *m_pGraph; }
    const oCPathFindingAstarGraph& GetGraph() const { return *m_pGraph; }

    static constexpr std::uint32_t MaxGridSize = 256;

private:
    oCPathFindingAstarGraph* m_pGraph = nullptr;
};
