/*
 * Default answers for a graph panel's host: the three permission questions get true and the
 * notifications are dropped, so a listener that overrides nothing leaves editing unrestricted. No
 * state is kept between calls.
 */
#include "Engine/Render/GraphPanel/oI2dGraphPanelListener.h"

// a_ppReplace is left unwritten, so a caller that reads it afterwards must have set it before
// asking.
bool oI2dGraphPanelListener::MayConnect(oI2dGraphPlug*, oI2dGraphPlug*, oC2dGraphConnector**)
{
    return true;
}

void oI2dGraphPanelListener::OnConnected(oC2dGraphConnector*) {}
void oI2dGraphPanelListener::OnDisconnected(oI2dGraphPlug*, oI2dGraphPlug*) {}

bool oI2dGraphPanelListener::MayDeletePlug(oI2dGraphPlug*)
{
    return true;
}

bool oI2dGraphPanelListener::MayDeleteNode(oI2dGraphNode*)
{
    return true;
}

void oI2dGraphPanelListener::OnNodeActivated(oI2dGraphNode*) {}
void oI2dGraphPanelListener::OnNodesDeleted() {}
void oI2dGraphPanelListener::OnHoveredPlugChanged(oI2dGraphPlug*) {}
void oI2dGraphPanelListener::OnActivePlugChanged(oI2dGraphPlug*) {}
void oI2dGraphPanelListener::OnSelectionChanged(int32_t) {}
void oI2dGraphPanelListener::OnGraphChanged(oC2dGraph*) {}
void oI2dGraphPanelListener::OnPlugValueChanged(oI2dGraphPlug*) {}
void oI2dGraphPanelListener::OnGraphModified() {}
void oI2dGraphPanelListener::OnNodesMoved() {}
void oI2dGraphPanelListener::OnPlugAction(oI2dGraphPlug*) {}
