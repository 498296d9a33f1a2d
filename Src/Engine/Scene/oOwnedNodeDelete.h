#pragma once

#include "Kernel/Memory/oCLifeGuard.h"
#include "Engine/Scene/oCTGraphNodeRef.h"
#include "Engine/Scene/oI3dGraphNode.h"
#include "Engine/Scene/oI3dObject.h"

// The teardown of a node (or a node object) its holder owns, held through a
// ref because others may delete it first (the end of the graph it hangs in, a
// handler): the ref is cleared, the node leaves its parent (the object its
// node), and it is deleted only while it still stands, since a listener told
// of the removal (the detach) may delete it. Nothing happens when the ref
// answers null. The removal's answer is not needed: a teardown goes on.

// Takes the owned node out of its parent, then deletes it while it stands.
template <class TNode> void oDeleteOwnedNode(oCTGraphNodeRef<TNode>& a_rRef)
{
    TNode* const pNode = a_rRef.Get();
    a_rRef.Reset();
    if (!pNode)
        return;
    const oCLifeGuard oNode(pNode->GetLifeAnchor());
    (void)pNode->RemoveFromParent(); // a teardown goes on
    if (oNode.IsAlive())
        delete pNode;
}

// Takes the owned object off the node it is on, then deletes it while it
// stands.
template <class TObject> void oDeleteOwnedObject(oCTGraphNodeRef<TObject>& a_rRef)
{
    TObject* const pObject = a_rRef.Get();
    a_rRef.Reset();
    if (!pObject)
        return;
    const oCLifeGuard oObject(pObject->GetLifeAnchor());
    if (oI3dGraphNode* pNode = pObject->GetNode())
        (void)pNode->DetachObject(pObject); // a teardown goes on
    if (oObject.IsAlive())
        delete pObject;
}

// Deletes what the ref still holds, with nothing to take it out of first.
template <class TNode> void oDeleteStanding(oCTGraphNodeRef<TNode>& a_rRef)
{
    TNode* const pNode = a_rRef.Get();
    a_rRef.Reset();
    delete pNode;
}

// The teardown of a shown node and the object on it, both owned: the node
// leaves its parent and, while it still stands, lets go of every object on it
// (a listener told of the removal may delete it); then the object and the node
// are deleted while they still stand.
template <class TNode, class TObject>
void oDeleteShownNode(oCTGraphNodeRef<TNode>& a_rNode, oCTGraphNodeRef<TObject>& a_rObject)
{
    if (TNode* const pNode = a_rNode.Get())
    {
        const oCLifeGuard oNode(pNode->GetLifeAnchor());
        (void)pNode->RemoveFromParent(); // a teardown goes on
        if (oNode.IsAlive())
            (void)pNode->DetachAllObjects(); // a teardown goes on
    }
    oDeleteStanding(a_rObject);
    oDeleteStanding(a_rNode);
}
