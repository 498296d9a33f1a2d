/*
 * Shows a geometry resource in the scene on behalf of a game object. Registration resolves the
 * geometry and its material overrides, then hangs a node with a graphic object in the scene graph.
 * While the component follows its owner, two transform listeners move that node; setters store
 * their value and pass it on if the node or object exists. Both are held by refs that turn null
 * when something else deletes them, so they are fetched and tested again at each use.
 * Unregistering takes the listeners, node and resources down again.
 */
#include "Engine/Render/Resources/Meshes/oCGoCptGeometry.h"

#include "Common/Files/oSClassRenameContext.h"
#include "Common/Files/oTSerializeArray.h"
#include "Kernel/Math/oVectorSerialize.h"
#include "Kernel/Serialize/oISerializer.h"
#include "Kernel/Serialize/oTSerializeVector.h"
#include "Engine/Render/Resources/Meshes/oCAnimGraphic3dObject.h"
#include "Engine/Render/Resources/Meshes/oCSkeleton.h"
#include "Engine/Scene/oCBasic3dGraphNode.h"
#include "Engine/Scene/oOwnedNodeDelete.h"
#include "Engine/Scene/oCSceneGraph.h"
#include "Engine/World/GameObjects/Bindings/oGoMemberRegistration.h"
#include "Engine/World/GameObjects/Pointers/oCTGoPtr.h"
#include "Engine/World/GameObjects/oCGameObject.h"
#include "Engine/World/Scene/oCGameScene.h"

#include <cmath>
#include <string_view>

oMETA_CLASS_DEFINE_CONCRETE(oCGoCptGeometry, oCGoCptGeometry::ClassId, oCGoComponent, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCGoCptGeometryAnim, oCGoCptGeometryAnim::ClassId, oCGoCptGeometry, oEMetaRoute::Virtual)

namespace
{
// Files of minor 12 keep the materials in a fixed array of this length.
constexpr std::uint32_t OldMaterialSlots = 16;

// An entry's index is its mesh number, so only the tail may go and gaps must stay. A list of A,
// empty, B, empty, empty becomes A, empty, B.
void RemoveTrailingEmpty(oCTVector<oCMaterialRef>& a_rvMaterials)
{
    while (a_rvMaterials.Count() != 0 && a_rvMaterials[a_rvMaterials.Count() - 1].IsEmpty())
        a_rvMaterials.RemoveAt(a_rvMaterials.Count() - 1);
}

void GrowTo(oCTVector<oCMaterialRef>& a_rvMaterials, std::uint32_t a_uCount)
{
    if (a_rvMaterials.Count() < a_uCount)
        a_rvMaterials.InsertDefault(a_rvMaterials.Count(), a_uCount - a_rvMaterials.Count());
}

bool IsFinite(const oCVec3& a_v3)
{
    return std::isfinite(a_v3[0]) && std::isfinite(a_v3[1]) && std::isfinite(a_v3[2]);
}

// The comparison is exact, without a tolerance. A NaN differs even from itself, so SetScale
// rejects such values with IsFinite first.
bool Differs(const oCVec3& a_v3A, const oCVec3& a_v3B)
{
    return a_v3A[0] != a_v3B[0] || a_v3A[1] != a_v3B[1] || a_v3A[2] != a_v3B[2];
}

// The old forms' materials (minor 11 or less): entry 0 from minor 5,
// entries 1 to 3 from minor 6.
bool ReadOldMaterials(oISerializer& a_rSerializer, oCTVector<oCMaterialRef>& a_rvMaterials, std::uint32_t a_uMinor)
{
    // All four entries are made first so the fixed indexes below exist. A file of minor 5 fills
    // only entry 0, and the trim at the end leaves one entry, or none if that one is empty. The
    // caller must clear the list beforehand.
    GrowTo(a_rvMaterials, 4);
    if (a_uMinor >= 5 && !a_rvMaterials[0].Serialize(a_rSerializer))
        return false;
    if (a_uMinor >= 6)
        for (std::uint32_t i = 1; i < 4; ++i)
            if (!a_rvMaterials[i].Serialize(a_rSerializer))
                return false;
    RemoveTrailingEmpty(a_rvMaterials);
    return true;
}

// Minor 12: a fixed array whose non-empty entries keep their place.
bool ReadFixedMaterials(oISerializer& a_rSerializer, oCTVector<oCMaterialRef>& a_rvMaterials)
{
    oCMaterialRef arSlots[OldMaterialSlots];
    if (!oTSerializeArray(a_rSerializer, arSlots, "m_arMaterials"))
        return false;
    for (std::uint32_t i = 0; i < OldMaterialSlots; ++i)
        if (!arSlots[i].IsEmpty())
        {
            // The list grows only as far as the last filled slot. Slots 0 and 3 filled give four
            // entries with 1 and 2 empty, and no trailing ones to trim.
            GrowTo(a_rvMaterials, i + 1);
            a_rvMaterials[i] = arSlots[i];
        }
    return true;
}
} // namespace

void oCGoCptGeometry::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Geometry component"));
    a_pClass->SetVersion(1, VersionMinor);
}

oCGoCptGeometry::oCGoCptGeometry() = default;

// The listeners go first because they hold a raw pointer to this component, which the owner would
// otherwise still call after its end. This matters when the component is destroyed while
// registered.
oCGoCptGeometry::~oCGoCptGeometry()
{
    ListenToOwner(false);
    DestroyShownObject();
}

// The order of the fields is the file format. Each optional field is handled when writing or when
// the stored minor is high enough; a field the file lacks keeps the value it had.
bool oCGoCptGeometry::Serialize(oISerializer& a_rSerializer)
{
    const bool bWriting = a_rSerializer.IsWriting();
    const std::uint32_t uMinor = bWriting ? VersionMinor : a_rSerializer.GetClassVersion(ClassId).m_uMinor;
    if (!oCGoComponent::Serialize(a_rSerializer) || !m_rGeometry.Serialize(a_rSerializer))
        return false;

    if (!bWriting && uMinor >= 1 && uMinor <= 7)
    {
        float fScale = 1.0f;
        if (!a_rSerializer.SerializeFloat(&fScale, nullptr))
            return false;
        // Minors 1 to 7 hold one scale for all axes, so a stored 2 becomes (2, 2, 2). Minor 0
        // holds none.
        m_v3Scale = oCVec3(fScale, fScale, fScale);
    }
    else if ((bWriting || uMinor >= 8) && !oSerializeVec3(a_rSerializer, m_v3Scale))
        return false;

    if ((bWriting || uMinor >= 2) &&
        !(a_rSerializer.SerializeBool(&m_bNodeFlag4, nullptr) && a_rSerializer.SerializeBool(&m_bNodeFlag5, nullptr) &&
          a_rSerializer.SerializeBool(&m_bSelfIllum, nullptr) && a_rSerializer.SerializeString(&m_sLayerName, nullptr)))
        return false;
    if ((bWriting || uMinor >= 3) && !oSerializeVec2(a_rSerializer, m_v2UvSlideSpeed))
        return false;
    if (!bWriting && (uMinor == 4 || uMinor == 5))
    {
        // A pointer and a string of a removed feature.
        oCTGoPtr<oCGameObject> oPointer;
        oCString sDropped;
        // Both values are read only to move past them; otherwise the materials would be read from
        // the wrong place.
        if (!oPointer.Serialize(a_rSerializer) || !a_rSerializer.SerializeString(&sDropped, nullptr))
            return false;
    }

    if (bWriting)
    {
        // Empty entries at the end carry nothing, and GameRegister pads the list to the mesh count
        // again. Writing a registered component therefore shortens its live list, so its length
        // must not be taken for the mesh count.
        RemoveTrailingEmpty(m_vrMaterials);
        if (!oTSerializeVector(a_rSerializer, m_vrMaterials, "m_vrMaterials"))
            return false;
    }
    else if (uMinor >= 13)
    {
        if (!oTSerializeVector(a_rSerializer, m_vrMaterials, "m_vrMaterials"))
            return false;
    }
    else if (uMinor == 12)
    {
        // The readers for old files only grow the list, so entries left from before would survive
        // without this.
        m_vrMaterials.Clear();
        if (!ReadFixedMaterials(a_rSerializer, m_vrMaterials))
            return false;
    }
    else
    {
        m_vrMaterials.Clear();
        if (!ReadOldMaterials(a_rSerializer, m_vrMaterials, uMinor))
            return false;
    }

    if (!bWriting && uMinor >= 7 && uMinor <= 10)
    {
        // Minors 7 to 10 hold a bool that has no field now; it is read to keep the stream in step.
        bool bDropped = false;
        if (!a_rSerializer.SerializeBool(&bDropped, nullptr))
            return false;
    }
    if ((bWriting || uMinor >= 8) && !a_rSerializer.SerializeBool(&m_bUniformScale, nullptr))
        return false;
    if ((bWriting || uMinor >= 9) && !a_rSerializer.SerializeBool(&m_bStoredFlag2, nullptr))
        return false;
    // For files below minor 10 the left side is already true, and nothing more is read.
    return !(bWriting || uMinor >= 10) || a_rSerializer.SerializeBool(&m_bStoredFlag3, nullptr);
}

// With a geometry set, a_rOut is replaced and not added to. A path ending in "props/Crate.FBX"
// gives "Crate", while a name with another extension is kept whole.
void oCGoCptGeometry::AppendLabel(oCTString<char>& a_rOut) const
{
    if (m_rGeometry.IsEmpty())
    {
        oCGoComponent::AppendLabel(a_rOut);
        return;
    }
    // The file name: the path after its last separator.
    const std::string_view svPath = m_rGeometry.GetPath().AsStdView();
    const std::size_t uAt = svPath.find_last_of("\\/");
    const std::string_view svName = uAt == std::string_view::npos ? svPath : svPath.substr(uAt + 1);
    a_rOut = oCString(oSStringRef(svName.data(), std::uint32_t(svName.size()), false, false));
    constexpr char szFbx[] = ".fbx";
    const std::uint32_t uLength = a_rOut.Length();
    // A shorter name cannot end in ".fbx", and the unsigned uLength - 4 below would wrap around.
    if (uLength < 4)
        return;
    for (std::uint32_t i = 0; i < 4; ++i)
    {
        const char c = a_rOut.AsStdView()[uLength - 4 + i];
        const char cLower = (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
        if (cLower != szFbx[i])
            return;
    }
    a_rOut.Truncate(uLength - 4);
}

void oCGoCptGeometry::GameRegister()
{
    oCGoComponent::GameRegister();
    // Listening starts even if no geometry gets shown; the callbacks then find no node and do
    // nothing.
    if (m_bFollowOwner)
        ListenToOwner(true);
    if (m_rGeometry.IsEmpty())
        return;
    m_rGeometry.Resolve();
    oCGeometry* pGeometry = m_rGeometry.GetResource();
    // A file the library could not find comes back with stand-in content:
    // nothing is shown for it.
    if (pGeometry && pGeometry->m_bDefaultContent)
    {
        m_rGeometry.ReleaseResource();
        pGeometry = nullptr;
    }
    if (!pGeometry)
        return;
    const std::uint32_t uMeshes = pGeometry->m_vpMeshes.Count();
    // Overrides are matched to meshes by index. With 3 meshes, a list of 2 gains an empty third
    // entry, while in a list of 5 entries 3 and 4 are emptied but stay in place until the next
    // write trims them.
    GrowTo(m_vrMaterials, uMeshes);
    for (std::uint32_t i = uMeshes; i < m_vrMaterials.Count(); ++i)
        m_vrMaterials[i].Clear();
    for (std::uint32_t i = 0; i < uMeshes; ++i)
        if (!m_vrMaterials[i].IsEmpty())
            m_vrMaterials[i].Resolve();
    if (uMeshes != 0)
        BuildShownObject(*pGeometry);
}

// The node and its object go before the geometry and materials are released, so nothing is still
// shown when the component lets go of them. The base class comes last, the reverse of
// registration.
void oCGoCptGeometry::GameUnregister()
{
    ListenToOwner(false);
    DestroyShownObject();
    m_rGeometry.ReleaseResource();
    m_bAnimated = false;
    for (oCMaterialRef& rMaterial : m_vrMaterials)
        rMaterial.ReleaseResource();
    oCGoComponent::GameUnregister();
}

void oCGoCptGeometry::BuildShownObject(oCGeometry& a_rGeometry)
{
    DestroyShownObject();
    // The skeleton decides the class of the object. The bone queries further down depend on this,
    // as they cast to oCAnimGraphic3dObject.
    m_bAnimated = a_rGeometry.m_pSkeleton.Get() != nullptr;
    // Both are held by refs from the start: the graph's listeners, told of
    // the edits below, may delete them (or destroy the graph with them).
    oCGraphic3dObject* const pObject = m_bAnimated ? new oCAnimGraphic3dObject() : new oCGraphic3dObject();
    m_oOwnObject.Set(pObject);
    auto* const pNode = new oCBasic3dGraphNode();
    m_oOwnNode.Set(pNode);
    // Without a scene the node is still built, just not hung in a graph. If the graph refuses it,
    // both refs stay set and m_bReady stays false, and DestroyShownObject clears them up later.
    if (oCGameScene* pScene = GetScene())
        if (!pScene->GetSceneGraph().AddNode(pNode))
            return;
    pNode->m_v3Scale = m_v3Scale;
    pObject->SetGeometry(&a_rGeometry);
    pObject->m_bDecalReceiver = m_bDecalReceiver;
    // Attaching can also end with the node deleted by a listener, so the ref is asked again before
    // the raw pointer is used any further.
    if (!pNode->AttachObject(pObject) || !m_oOwnNode.Get())
        return;
    pNode->SetEnabled(m_bVisible);
    ApplyNodeFlags();
    // The starting pose is the owner's own position and rotation, as in OnOwnerLocalTransform, and
    // is taken even when the component does not follow its owner.
    if (const oCGameObject* pOwner = GetOwnerObject())
    {
        pNode->SetTranslation(pOwner->GetPosition());
        pNode->SetRotation(pOwner->GetRotation());
    }
    // The scale was written straight into the node's field, which marks nothing by itself, so the
    // node is marked here.
    pNode->MarkDirtyNode();
    // Set only after every step succeeded; GetBoneMatrix refuses to answer before that.
    m_bReady = true;
}

void oCGoCptGeometry::DestroyShownObject()
{
    // Either may have been deleted by another (a graph that ended, a
    // listener): the refs then answer null. The listeners told of the
    // removal and the detach may delete them too: each is deleted only
    // while it still stands.
    oDeleteShownNode(m_oOwnNode, m_oOwnObject);
    m_bReady = false;
}

void oCGoCptGeometry::ApplyNodeFlags()
{
    oCBasic3dGraphNode* const pNode = GetNode();
    if (!pNode)
        return;
    // Changes one bit and leaves the others alone: flags 0x03 with bit 0x04 become 0x07 when on
    // and 0x03 again when off. The operators work in int, so the cast brings the result back to
    // eight bits.
    auto Set = [pNode](std::uint8_t a_uBit, bool a_bOn) {
        pNode->m_uFlags = std::uint8_t(a_bOn ? (pNode->m_uFlags | a_uBit) : (pNode->m_uFlags & ~a_uBit));
    };
    Set(oI3dGraphNode::FlagUnlit, m_bSelfIllum);
    Set(oI3dGraphNode::FlagCastsShadows, m_bNodeFlag4);
    Set(oI3dGraphNode::FlagReceivesShadows, m_bNodeFlag5);
}

// A scale with an infinite or NaN part is ignored, as is an unchanged one, and neither reaches the
// callback. Without a node the value is only stored and BuildShownObject applies it later.
void oCGoCptGeometry::SetScale(const oCVec3& a_v3Scale)
{
    if (!IsFinite(a_v3Scale) || !Differs(a_v3Scale, m_v3Scale))
        return;
    m_v3Scale = a_v3Scale;
    if (oCBasic3dGraphNode* const pNode = GetNode())
    {
        pNode->m_v3Scale = m_v3Scale;
        pNode->MarkDirtyNode();
    }
    if (!m_pfnScaleChanged || m_bInScaleCallback)
        return;
    // The callback may call SetScale itself. That inner call still stores the scale and updates
    // the node, but does not call back again, which prevents endless recursion.
    m_bInScaleCallback = true;
    m_pfnScaleChanged(m_pScaleContext, *this);
    m_bInScaleCallback = false;
}

// An equal position returns early, so an owner that only turns does not touch the node's
// translation.
void oCGoCptGeometry::PlaceNode(const oCVec3& a_v3Position)
{
    oCBasic3dGraphNode* const pNode = GetNode();
    if (!pNode || !Differs(a_v3Position, pNode->GetTranslation()))
        return;
    pNode->SetTranslation(a_v3Position);
}

// While unregistered only the flag changes; GameRegister reads it and starts listening then.
void oCGoCptGeometry::SetFollowOwner(bool a_bFollow)
{
    if (m_bFollowOwner == a_bFollow)
        return;
    m_bFollowOwner = a_bFollow;
    if (IsRegistered())
        ListenToOwner(a_bFollow);
}

// m_bListening keeps adding and removing in pairs, so repeated calls do not register twice.
// Without an owner nothing happens and the flag keeps its state.
void oCGoCptGeometry::ListenToOwner(bool a_bListen)
{
    if (m_bListening == a_bListen || GetOwnerObject() == nullptr)
        return;
    oSGoTransformListener oWorld, oLocal;
    oWorld.m_pContext = oLocal.m_pContext = this;
    oWorld.m_pfnChanged = &OnOwnerWorldTransform;
    oLocal.m_pfnChanged = &OnOwnerLocalTransform;
    SetOwnerListeners(oWorld, oLocal, a_bListen);
    m_bListening = a_bListen;
}

// The node is fetched again after PlaceNode rather than kept, so a ref that went null in between
// is noticed.
void oCGoCptGeometry::FollowTransform(const oCVec3& a_v3Position, const oCQuaternion& a_qRotation)
{
    PlaceNode(a_v3Position);
    // The node marks itself only when the rotation changes.
    if (oCBasic3dGraphNode* const pNode = GetNode())
        pNode->SetRotation(a_qRotation);
}

// The context is the component that ListenToOwner passed in, so it must stay alive as long as it
// listens. The pose is copied into locals before the node is moved.
void oCGoCptGeometry::OnOwnerWorldTransform(void* a_pContext, std::uint32_t)
{
    oCGoCptGeometry& rComponent = *static_cast<oCGoCptGeometry*>(a_pContext);
    const oCGameObject* pOwner = rComponent.GetOwnerObject();
    if (pOwner == nullptr)
        return;
    const oCVec3 v3Position = pOwner->GetWorldPosition();
    const oCQuaternion qRotation = pOwner->GetWorldRotation();
    rComponent.FollowTransform(v3Position, qRotation);
}

// This takes the owner's own pose instead of its world pose. Both callbacks write the same node
// transform, so the one called last decides where the node stands.
void oCGoCptGeometry::OnOwnerLocalTransform(void* a_pContext, std::uint32_t)
{
    oCGoCptGeometry& rComponent = *static_cast<oCGoCptGeometry*>(a_pContext);
    const oCGameObject* pOwner = rComponent.GetOwnerObject();
    if (pOwner == nullptr)
        return;
    const oCVec3 v3Position = pOwner->GetPosition();
    const oCQuaternion qRotation = pOwner->GetRotation();
    rComponent.FollowTransform(v3Position, qRotation);
}

// The member is stored first because ApplyNodeFlags sets the node's bits from the members. Without
// a node the value waits there until BuildShownObject applies it.
void oCGoCptGeometry::SetSelfIllumination(bool a_bSelfIllum)
{
    m_bSelfIllum = a_bSelfIllum;
    ApplyNodeFlags();
}

void oCGoCptGeometry::ClearNodeFlag4()
{
    m_bNodeFlag4 = false;
    ApplyNodeFlags();
}

void oCGoCptGeometry::ClearNodeFlag5()
{
    m_bNodeFlag5 = false;
    ApplyNodeFlags();
}

void oCGoCptGeometry::SetDecalReceiver(bool a_bReceiver)
{
    m_bDecalReceiver = a_bReceiver;
    if (oCGraphic3dObject* const pObject = GetGraphicObject())
        pObject->m_bDecalReceiver = a_bReceiver;
}

void oCGoCptGeometry::SetVisible(bool a_bVisible)
{
    if (a_bVisible == m_bVisible)
        return;
    if (oCBasic3dGraphNode* const pNode = GetNode())
        pNode->SetEnabled(a_bVisible);
    m_bVisible = a_bVisible;
}

oCBox3 oCGoCptGeometry::GetWorldBounds() const
{
    const oCGraphic3dObject* const pObject = GetGraphicObject();
    if (!pObject)
        return oCBox3::Empty();
    oCMatrix4 m4World;
    // An object without a node gets its local bounds back unchanged.
    m4World.SetIdentity();
    if (oCBasic3dGraphNode* const pNode = GetNode())
    {
        // A node that moved since its last refresh still holds its old world matrix, so the chain
        // is brought up to date before the matrix is read.
        if (pNode->IsDirty())
            pNode->RefreshDirtyChain();
        m4World = pNode->GetWorldTransform();
    }
    oCBox3 b3World;
    b3World.Transform(pObject->GetLocalBounds(), m4World);
    return b3World;
}

// True also for a geometry that is resolved but has no meshes, for which no node is built.
bool oCGoCptGeometry::HasContent() const
{
    return GetNode() != nullptr || m_rGeometry.GetResource() != nullptr;
}

// The matrix is relative to the node, and GetBoneWorldMatrix adds the node's transform. On failure
// a_rOut is left untouched.
bool oCGoCptGeometry::GetBoneMatrix(const oCString& a_rsBone, oCMatrix4& a_rOut) const
{
    if (!m_bReady)
        return false;
    const auto* pAnimated = dynamic_cast<const oCAnimGraphic3dObject*>(GetGraphicObject());
    const oCSkeleton* pSkeleton = pAnimated ? pAnimated->GetSkeleton() : nullptr;
    if (!pSkeleton)
        return false;
    const oCTVector<oCMatrix4>& rvMatrices = pAnimated->GetBoneMatrices();
    const int32_t iBone = pSkeleton->FindBone(a_rsBone);
    // A bone can be known to the skeleton while the object has no matrix for it, so the index is
    // also checked against the matrix list.
    if (iBone < 0 || uint32_t(iBone) >= rvMatrices.Count())
        return false;
    a_rOut = rvMatrices[uint32_t(iBone)];
    return true;
}

bool oCGoCptGeometry::GetBoneWorldMatrix(const oCString& a_rsBone, oCMatrix4& a_rOut) const
{
    const oCBasic3dGraphNode* const pNode = GetNode();
    if (!pNode)
        return false;
    oCMatrix4 m4Bone;
    if (!GetBoneMatrix(a_rsBone, m4Bone))
        return false;
    // The bone is placed within the node: with an unturned, unscaled node at x 10, a bone at x 1
    // ends at x 11. The node's transform is read as it stands, without a refresh.
    a_rOut.Multiply(pNode->GetWorldTransform(), m4Bone);
    return true;
}

// Null unless the shown object is animated and has a skeleton. The holder is a member of this
// component, so the pointer must not be kept beyond its life.
oIGoBoneHolder* oCGoCptGeometry::GetActiveBoneHolder() const
{
    const auto* pAnimated = dynamic_cast<const oCAnimGraphic3dObject*>(GetGraphicObject());
    return pAnimated && pAnimated->GetSkeleton() ? &m_oBoneHolder : nullptr;
}

namespace
{
// The holder looks the object up at every call and keeps no pointer, since the object may be
// deleted or rebuilt between two calls.
const oCAnimGraphic3dObject* oHolderObject(const oCGoCptGeometry& a_rOwner)
{
    return dynamic_cast<const oCAnimGraphic3dObject*>(a_rOwner.GetGraphicObject());
}
} // namespace

std::int32_t oCGoCptGeometry::oCBoneHolder::FindBoneIndex(const oSStringRef& a_rName) const
{
    const oCAnimGraphic3dObject* pObject = oHolderObject(m_rOwner);
    const oCSkeleton* pSkeleton = pObject ? pObject->GetSkeleton() : nullptr;
    // A bone may carry the empty name; a follower without a name follows none.
    if (!pSkeleton || a_rName.IsEmpty())
        return -1;
    return pSkeleton->FindBone(oCString(a_rName));
}

std::uint32_t oCGoCptGeometry::oCBoneHolder::GetBoneCount() const
{
    const oCAnimGraphic3dObject* pObject = oHolderObject(m_rOwner);
    const oCSkeleton* pSkeleton = pObject ? pObject->GetSkeleton() : nullptr;
    return pSkeleton ? pSkeleton->GetBoneCount() : 0;
}

bool oCGoCptGeometry::oCBoneHolder::GetBonePose(std::int32_t a_iIndex, oCMatrix4& a_rm4Out) const
{
    const oCAnimGraphic3dObject* pObject = oHolderObject(m_rOwner);
    // The -1 that FindBoneIndex gives for an unknown bone can be passed straight in and yields
    // false. The signed test must come before the cast, which would turn -1 into a huge index.
    if (!pObject || a_iIndex < 0)
        return false;
    const oCTVector<oCMatrix4>& rvMatrices = pObject->GetBoneMatrices();
    if (static_cast<std::uint32_t>(a_iIndex) >= rvMatrices.Count())
        return false;
    a_rm4Out = rvMatrices[static_cast<std::uint32_t>(a_iIndex)];
    return true;
}

oCMatrix4 oCGoCptGeometry::oCBoneHolder::GetNodeWorldMatrix() const
{
    const oCBasic3dGraphNode* const pNode = m_rOwner.GetNode();
    return pNode ? pNode->GetWorldTransform() : oCMatrix4();
}

void oCGoCptGeometryAnim::RegisterMembers(oCMetaClass* a_pClass)
{
    oRegisterGoClassIdentity(a_pClass);
}

// This class has a minor of its own, looked up by its own ClassId, while the base part goes by the
// base class's minor. The animation reference is in every minor, the flag from minor 1.
bool oCGoCptGeometryAnim::Serialize(oISerializer& a_rSerializer)
{
    const bool bWriting = a_rSerializer.IsWriting();
    const std::uint32_t uMinor = bWriting ? VersionMinor : a_rSerializer.GetClassVersion(ClassId).m_uMinor;
    return oCGoCptGeometry::Serialize(a_rSerializer) && m_rAnimation.Serialize(a_rSerializer) &&
           (!(bWriting || uMinor >= 1) || a_rSerializer.SerializeBool(&m_bStoredFlag, nullptr));
}

bool oCGoCptGeometryAnim::FixupClassName(oSClassRenameContext& a_rContext)
{
    if (oCGoCptGeometry::FixupClassName(a_rContext))
        return true;
    if (!a_rContext.m_sStoredName.EqualsCStr("oCGoCptGeometryAnm"))
        return false;
    // The stored version is kept: it tells which fields the file holds.
    a_rContext.m_sStoredName.AssignCStr("oCGoCptGeometryAnim");
    // The id changes along with the name, so that both point to this class.
    a_rContext.m_uStoredId = ClassId;
    return true;
}
