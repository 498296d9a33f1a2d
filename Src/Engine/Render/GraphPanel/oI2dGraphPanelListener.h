#pragma once

#include <cstdint>

class oC2dGraph;
class oC2dGraphConnector;
class oI2dGraphNode;
class oI2dGraphPlug;

// What the editor hosting a graph panel hears of the edits, and the vetoes it
// may give. Every operation has a body that allows and ignores, so a host
// overrides only what it needs; a panel without listener behaves as this
// class does. Main thread only.
class oI2dGraphPanelListener
{
public:
    virtual ~oI2dGraphPanelListener() = default;

    // Whether a link from the source to the target may be made. The host may
    // name, in a_ppReplace, a connector of the graph to remove when the link
    // is made (the one already feeding the target, typically).
    virtual bool MayConnect(oI2dGraphPlug* a_pSource, oI2dGraphPlug* a_pTarget, oC2dGraphConnector** a_ppReplace);
    virtual void OnConnected(oC2dGraphConnector* a_pConnector);
    virtual void OnDisconnected(oI2dGraphPlug* a_pSource, oI2dGraphPlug* a_pTarget);
    virtual bool MayDeletePlug(oI2dGraphPlug* a_pPlug);
    virtual bool MayDeleteNode(oI2dGraphNode* a_pNode);
    // A double click on a node.
    virtual void OnNodeActivated(oI2dGraphNode* a_pNode);
    virtual void OnNodesDeleted();
    virtual void OnHoveredPlugChanged(oI2dGraphPlug* a_pPlug);
    virtual void OnActivePlugChanged(oI2dGraphPlug* a_pPlug);
    // Always 0.
    virtual void OnSelectionChanged(int32_t a_iUnused);
    virtual void OnGraphChanged(oC2dGraph* a_pGraph);
    virtual void OnPlugValueChanged(oI2dGraphPlug* a_pPlug);
    virtual void OnGraphModified();
    virtual void OnNodesMoved();
    // A link released over empty space, or the right button released (the
    // active plug, which may be null).
    virtual void OnPlugAction(oI2dGraphPlug* a_pPlug);
};
