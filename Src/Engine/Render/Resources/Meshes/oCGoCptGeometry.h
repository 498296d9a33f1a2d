#pragma once

#include "Kernel/Containers/oSContainerElement.h"
#include "Kernel/Math/oCBox3.h"
#include "Kernel/Math/oCMatrix4.h"
#include "Kernel/Math/oCVec2.h"
#include "Kernel/Math/oCVec3.h"
#include "Kernel/Text/oCTString.h"
#include "Engine/Render/Resources/Materials/oCMaterial.h"
#include "Engine/Render/Resources/Meshes/oCGeometry.h"
#include "Engine/Resources/oCResourceRef.h"
#include "Engine/Scene/oCTGraphNodeRef.h"
#include "Engine/World/GameObjects/Periphery/oIGoBoneHolder.h"
#include "Engine/World/GameObjects/oCGoComponent.h"

#include <cstdint>
#include <memory>

class oCBasic3dGraphNode;
class oCQuaternion;
class oCGraphic3dObject;

using oCMaterialRef = oCTResourceRef<oCMaterial>;
oCONTAINER_SELF(oCMaterialRef);

// The geometry component ("Geometry component", class 0x3AF12A, version
// 1.13): shows a geometry resource for its owner on a scene node of its own.
// At registration it loads the geometry and, when the geometry has at least
// one mesh, makes the node (a child of the scene graph's root) and the
// graphic object on it (an animated one when the geometry has a skeleton).
// The owner places, scales, shows and hides the node through the operations
// below; they act on the node only while it exists and keep the stored
// values otherwise.
//
// The component also answers what its object shows: bone matrices of an
// animated object, in the node's space or in the world. As a bone source it
// offers bone followers its animated object while that object holds a
// skeleton (bones found by their exact name; the empty name never).
class oCGoCptGeometry : public oCGoComponent, public oIGoBoneSource
{
    oMETA_CLASS_DECLARE(oCGoCptGeometry);

public:
    static constexpr std::uint32_t ClassId = 0x3AF12A;
    static constexpr std::uint16_t VersionMinor = 13;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    // Called with the component after each change of its scale.
    using oFnScaleChanged = void (*)(void* a_pContext, oCGoCptGeometry& a_rComponent);

    oCGoCptGeometry();
    oCGoCptGeometry(const oCGoCptGeometry&) = delete;
    ~oCGoCptGeometry() override;

    // Every stored minor from 0 to 13 is read; writing stores minor 13 with
    // the trailing empty material entries removed.
    bool Serialize(oISerializer& a_rSerializer) override;
    // Without geometry: the component's name, else the class label; with
    // one: the reference's file name without a ".fbx" ending (any case).
    void AppendLabel(oCTString<char>& a_rOut) const override;
    void GameRegister() override;
    void GameUnregister() override;

    // Stores a scale that differs from the current one in any component,
    // scales the node and calls the change callback. A scale with a
    // component that is not finite is refused (nothing changes). A scale set
    // from inside the callback is stored and reaches the node, but the
    // callback is not called again for it.
    void SetScale(const oCVec3& a_v3Scale);
    const oCVec3& GetScale() const { return m_v3Scale; }
    void SetScaleCallback(oFnScaleChanged a_pfnChanged, void* a_pContext)
    {
        m_pfnScaleChanged = a_pfnChanged;
        m_pScaleContext = a_pContext;
    }
    // Moves the node to the position when a node exists and the position
    // differs from its translation; otherwise nothing (the node stays
    // unmarked).
    void PlaceNode(const oCVec3& a_v3Position);
    // Whether the node follows the owner's transform: while the component
    // is registered and follows, it listens to its owner (OnOwnerWorldTransform
    // as a transform listener, OnOwnerLocalTransform as a move listener).
    // Switching it while registered adds or removes the pair; leaving the
    // game removes it. Run time only: nothing stores it.
    void SetFollowOwner(bool a_bFollow);
    bool IsFollowingOwner() const { return m_bFollowOwner; }
    // The owner's listeners (context: the component). The node takes the
    // owner's world (or local) position, then its rotation, each only when
    // it differs, so an unchanged transform leaves the node unmarked. The
    // owner is asked for both, position first, with or without a node;
    // without a node nothing else happens.
    static void OnOwnerWorldTransform(void* a_pContext, std::uint32_t a_uFlags);
    static void OnOwnerLocalTransform(void* a_pContext, std::uint32_t a_uFlags);
    void SetSelfIllumination(bool a_bSelfIllum);
    void ClearNodeFlag4();
    void ClearNodeFlag5();
    // Whether decals are laid on the shown object; a value set before the
    // object exists is given to it when it is built.
    void SetDecalReceiver(bool a_bReceiver);
    bool IsDecalReceiver() const { return m_bDecalReceiver; }
    // Enables or disables the node when the value changes.
    void SetVisible(bool a_bVisible);
    bool IsVisible() const { return m_bVisible; }
    // The graphic object's bounds in the node's world transform (the node
    // brought up to date first); the empty box (maximum float as the
    // minimum, its negation as the maximum) without an object.
    oCBox3 GetWorldBounds() const;
    // Whether a node or a loaded geometry exists.
    bool HasContent() const;

    // The node and the object shown on: those set from outside (m_pNode,
    // m_pObject) when set, else the component's own while they stand. A
    // graph that ends deletes the nodes still in its tree, and a handler told
    // of an edit may delete the node or the object: the own ones then answer
    // null.
    oCBasic3dGraphNode* GetNode() const { return m_pNode ? m_pNode : m_oOwnNode.Get(); }
    oCGraphic3dObject* GetGraphicObject() const { return m_pObject ? m_pObject : m_oOwnObject.Get(); }
    // The named bone's matrix among those in use (the animation source's,
    // else the object's own). False, a_rOut untouched, unless the component
    // is ready, its object is animated with a skeleton, the skeleton knows
    // the name and the index is below the number of matrices in use.
    bool GetBoneMatrix(const oCString& a_rsBone, oCMatrix4& a_rOut) const;
    // The bone matrix followed by the node's world transform; false without
    // a node (nothing read) or when GetBoneMatrix fails.
    bool GetBoneWorldMatrix(const oCString& a_rsBone, oCMatrix4& a_rOut) const;
    // The animated object as bone followers see it, or null while the object
    // is not animated or holds no skeleton.
    oIGoBoneHolder* GetActiveBoneHolder() const override;

    // Stored.
    oCTResourceRef<oCGeometry> m_rGeometry;
    oCVec3 m_v3Scale{1.0f, 1.0f, 1.0f};
    // Stored; an owner keeps the scale uniform by it.
    bool m_bUniformScale = true;
    bool m_bStoredFlag2 = false;
    bool m_bNodeFlag4 = true;  // the node's shadow-casting bit
    bool m_bNodeFlag5 = true;  // the node's shadow-receiving bit
    bool m_bSelfIllum = false; // the node's unlit bit
    bool m_bStoredFlag3 = true;
    oCString m_sLayerName;
    oCVec2 m_v2UvSlideSpeed{0.0f, 0.0f};
    oCTVector<oCMaterialRef> m_vrMaterials;

    // Run time. A node and object set from outside (tests), shown on instead
    // of the component's own; not the component's to destroy.
    oCBasic3dGraphNode* m_pNode = nullptr;
    oCGraphic3dObject* m_pObject = nullptr;
    bool m_bReady = false;
    bool m_bAnimated = false;

private:
    // The bones of the component's animated object, asked afresh on every
    // call (the object and its skeleton may change under a follower).
    class oCBoneHolder : public oIGoBoneHolder
    {
    public:
        explicit oCBoneHolder(const oCGoCptGeometry& a_rOwner) : m_rOwner(a_rOwner) {}
        std::int32_t FindBoneIndex(const oSStringRef& a_rName) const override;
        std::uint32_t GetBoneCount() const override;
        bool GetBonePose(std::int32_t a_iIndex, oCMatrix4& a_rm4Out) const override;
        oCMatrix4 GetNodeWorldMatrix() const override;

    private:
        const oCGoCptGeometry& m_rOwner;
    };

    void BuildShownObject(oCGeometry& a_rGeometry);
    void DestroyShownObject();
    void ApplyNodeFlags();
    // Adds the listener pair to the owner, or takes it off, once each way.
    void ListenToOwner(bool a_bListen);
    void FollowTransform(const oCVec3& a_v3Position, const oCQuaternion& a_qRotation);

    // Made on the heap by BuildShownObject, deleted by DestroyShownObject
    // while they stand.
    oCTGraphNodeRef<oCBasic3dGraphNode> m_oOwnNode;
    oCTGraphNodeRef<oCGraphic3dObject> m_oOwnObject;
    oFnScaleChanged m_pfnScaleChanged = nullptr;
    void* m_pScaleContext = nullptr;
    bool m_bVisible = true;
    bool m_bDecalReceiver = true;
    bool m_bInScaleCallback = false;
    bool m_bFollowOwner = false;
    bool m_bListening = false;
    mutable oCBoneHolder m_oBoneHolder{*this};
};

// The geometry-animated component ("Geometry animated component", class
// 0x4EB918, version 1.1): a geometry component that also stores an
// animation reference and a bool (from minor 1). Nothing here plays the
// animation; the body's owner drives the animated object.
class oCGoCptGeometryAnim : public oCGoCptGeometry
{
    oMETA_CLASS_DECLARE(oCGoCptGeometryAnim);

public:
    static constexpr std::uint32_t ClassId = 0x4EB918;
    static constexpr std::uint16_t VersionMinor = 1;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCGoCptGeometryAnim() = default;
    oCGoCptGeometryAnim(const oCGoCptGeometryAnim&) = delete;

    bool Serialize(oISerializer& a_rSerializer) override;
    // "oCGoCptGeometryAnm" is read as this class (after the component's own
    // renames).
    bool FixupClassName(oSClassRenameContext& a_rContext) override;

    oCResourceRef m_rAnimation;
    bool m_bStoredFlag = false;
};
