#pragma once

#include "Engine/Graphs/oC2dGraph.h"

class oCGameObject;

// The node of a game-object graph: stands for one object of the graph's
// level, which it refers to without owning it.
class oCGoGraphNodeObject : public oI2dGraphNode
{
    oMETA_CLASS_DECLARE(oCGoGraphNodeObject);

public:
    static constexpr std::uint32_t ClassId = 5779;

    oMETA_CLASS_VIRTUALS()

    // The node, then the object as a reference. A stored object that is not
    // a game object fails the read.
    bool Serialize(oISerializer& a_rSerializer) override;

    // Names the node after the object's class, keeps the object and sizes
    // the node 100 wide and 20 per input plug plus 20 high.
    void SetNodeObject(oCGameObject* a_pObject);
    oCGameObject* GetObject() const { return m_pObject; }
    void ForgetObject() { m_pObject = nullptr; }

private:
    oCGameObject* m_pObject = nullptr;
};

// The graph view of a level's objects, named "GoGraph"; saved with its level.
class oCGoGraph : public oC2dGraph
{
    oMETA_CLASS_DECLARE(oCGoGraph);

public:
    static constexpr std::uint32_t ClassId = 5778;

    oMETA_CLASS_VIRTUALS()

    oCGoGraph();

    // The first node standing for the object, or null.
    oCGoGraphNodeObject* FindNode(const oCGameObject* a_pObject) const;
    // Removes (and destroys) the first node standing for the object.
    void RemoveNodeOf(const oCGameObject* a_pObject);
    // A new node for the object, appended and placed at x 100, y 20 + 20
    // per index in the node list.
    oCGoGraphNodeObject* AddNodeOf(oCGameObject* a_pObject);
};
