#pragma once

#include "Common/Kernel/Containers/oCTVector.h"
#include "Common/Kernel/Math/oCBox3.h"
#include "Common/Kernel/Math/oCMatrix4.h"
#include "Common/Kernel/Math/oCQuaternion.h"
#include "Common/Kernel/Math/oCVec3.h"

#include <cstdint>

class oI3dGraphNode;

// Something placed on a scene node (a graphic object, a light, ...). The node
// does not own it: whoever attached it detaches and deletes it.
class oI3dGraphObject
{
public:
    virtual ~oI3dGraphObject() = default;
    oI3dGraphNode* GetNode() const { return m_pNode; }
    // Whether the object is attached to a node that is in the scene.
    bool IsInScene() const;

    // Drawn while set.
    bool m_bVisible = true;
    // Set: the object has no extent and its world box stays empty.
    bool m_bNoBounds = false;
    // Bounds in the node's space, and in the world (the local box through
    // the node's world matrix).
    oCBox3 m_b3Local;
    oCBox3 m_b3World;

private:
    friend class oI3dGraphNode;
    oI3dGraphNode* m_pNode = nullptr;
};

// A node of the scene tree: children, attached objects and two flags, enabled
// (2) and in the scene (4). A node enters the scene with its parent when it
// is enabled; disabling a node takes its whole subtree out of the scene.
// Children are not owned: whoever added a child removes and deletes it.
class oI3dGraphNode
{
public:
    enum : uint32_t
    {
        // Set while the scene graph holds the node; a detach clears it.
        FlagAttached = 1,
        FlagEnabled = 2,
        FlagInScene = 4,
    };

    oI3dGraphNode() = default;
    oI3dGraphNode(const oI3dGraphNode&) = delete;
    oI3dGraphNode& operator=(const oI3dGraphNode&) = delete;
    // Leaves its parent and lets its children and objects go (not deleted).
    virtual ~oI3dGraphNode();

    // Appends the child (taken from its previous parent first); it enters
    // the scene with this node when both are enabled.
    void AddChild(oI3dGraphNode* a_pChild);
    // Takes the child and its subtree out of the scene and out of the list.
    void RemoveChild(oI3dGraphNode* a_pChild);
    // Sets or clears the enabled flag; with a parent in the scene the
    // subtree enters or leaves the scene.
    void SetEnabled(bool a_bEnabled);
    bool IsEnabled() const { return (m_uFlags & FlagEnabled) != 0; }
    bool IsInScene() const { return (m_uFlags & FlagInScene) != 0; }
    void AttachObject(oI3dGraphObject* a_pObject);
    void DetachObject(oI3dGraphObject* a_pObject);
    // Told before and after an edit of the tree under this node.
    virtual void OnTreeEdit() {}
    // The node's own part of leaving the scene graph (nothing here).
    virtual void Detach() {}
    // Clears the in-scene flag on this node and every descendant.
    void DetachSubtreeFromScene();
    // Makes this node the root of a scene: it and its enabled descendants
    // are in the scene.
    void SetAsSceneRoot();

    oI3dGraphNode* GetParent() const { return m_pParent; }
    const oCTVector<oI3dGraphNode*>& GetChildren() const { return m_vpChildren; }
    const oCTVector<oI3dGraphObject*>& GetObjects() const { return m_vpObjects; }

    uint32_t m_uFlags = FlagEnabled;
    oCMatrix4 m_m4World;
    // Where the scene graph keeps the node (-1: nowhere) and how often it
    // was registered.
    int32_t m_iSlot = -1;
    uint32_t m_uRegistrationCount = 0;

private:
    void AttachSubtreeToScene();

    oI3dGraphNode* m_pParent = nullptr;
    oCTVector<oI3dGraphNode*> m_vpChildren;
    oCTVector<oI3dGraphObject*> m_vpObjects;
};

// A node placed by translation, rotation and scale.
class oCBasic3dGraphNode : public oI3dGraphNode
{
public:
    oCVec3 m_v3Translation;
    oCQuaternion m_qRotation;
    oCVec3 m_v3Scale{1.0f, 1.0f, 1.0f};
};
