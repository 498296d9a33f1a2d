/*
 * Places a mesh in the scene for an entity, with materials per part, a colour and an optional
 * animation. The settings load the geometry and fit two material lists to its parts; the component
 * builds a plain or skinned graphic object from them on spawn and hangs it on a mesh node below
 * its own node. Resolving binds the colour and finds the animation node, and activation schedules
 * _AnimUpdate, which evaluates the pose and passes it to ApplyPose. Despawn and destruction undo
 * this, taking borrowed shader parameters out of the overrides before anything is destroyed.
 */
#include "Engine/Entities/Visual/oCEntityCpnt3dGraphicObject.h"

#include "Common/Files/oSClassRenameContext.h"
#include "Kernel/Serialize/oISerializer.h"
#include "Kernel/Serialize/oTSerializeVector.h"
#include "Kernel/Math/oVectorSerialize.h"
#include "Common/Reflection/oCMetaClassCategory.h"
#include "Engine/Entities/Visual/oIEntityCpntAnimNode.h"
#include "Engine/Entities/Visual/oIEntityCpntBlendable.h"
#include "Engine/Animation/oIAnimNode.h"
#include "Engine/Entities/oCEntitySceneContext.h"
#include "Engine/Render/Resources/Meshes/oCSkeleton.h"
#include "Engine/Render/Resources/Shaders/oIShaderParam.h"
#include "Engine/Scheduling/oCTArrayScheduleStep.h"

#include <algorithm>
#include <cstring>

oMETA_CLASS_DEFINE_CONCRETE(oCEntityCpnt3dGraphicObjectSettings, oCEntityCpnt3dGraphicObjectSettings::ClassId,
                            oCEntityCpnt3dNodeSettings, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCEntityCpnt3dGraphicObject, oCEntityCpnt3dGraphicObject::ClassId, oCEntityCpnt3dNode,
                            oEMetaRoute::Virtual)

namespace
{
using oCAnimUpdateStep =
    oCTArrayScheduleStep<oCEntityCpnt3dGraphicObject, &oCEntityCpnt3dGraphicObject::_AnimUpdate>;

// Trims or grows at the end only, so entries below the new count keep their references; the added
// ones are empty.
void ResizeRefs(oCTVector<oCMaterialRef>& a_rv, std::uint32_t a_uCount)
{
    while (a_rv.Count() > a_uCount)
        a_rv.RemoveAt(a_rv.Count() - 1);
    if (a_rv.Count() < a_uCount)
        a_rv.InsertDefault(a_rv.Count(), a_uCount - a_rv.Count());
}

void ResizeOverrides(oCTVector<oCMaterialOverride>& a_rv, std::uint32_t a_uCount)
{
    while (a_rv.Count() > a_uCount)
        a_rv.RemoveAt(a_rv.Count() - 1);
    if (a_rv.Count() < a_uCount)
        a_rv.InsertDefault(a_rv.Count(), a_uCount - a_rv.Count());
}

// An index past the list or an empty reference gives null, so callers may pass any part index.
oCMaterial* MaterialOf(const oCTVector<oCMaterialRef>& a_rv, std::uint32_t a_uIndex)
{
    return a_uIndex < a_rv.Count() && !a_rv[a_uIndex].IsEmpty() ? a_rv[a_uIndex].GetResource() : nullptr;
}

const oCMatrix4 s_m4Identity;
} // namespace

// --- settings -----------------------------------------------------------------------

void oCEntityCpnt3dGraphicObjectSettings::RegisterMembers(oCMetaClass* a_pClass)
{
    oSetMetaClassCategory(a_pClass, oGetGraphicMetaClassCategory());
    a_pClass->SetLabel(oSStringRef("3d graphic object"));
    a_pClass->SetVersion(1, VersionMinor);
}

oCEntityCpnt3dGraphicObjectSettings::oCEntityCpnt3dGraphicObjectSettings()
{
    m_oColorPicker.m_oDefaultValue.SetColor(oCColor(1.0f, 1.0f, 1.0f, 1.0f));
    BindGraphicPickerOwners();
}

// Runs after construction, after reading and in SetOwner; setting the same pointers again changes
// nothing.
void oCEntityCpnt3dGraphicObjectSettings::BindGraphicPickerOwners()
{
    m_oColorPicker.m_pOwner = this;
    m_oAnimNodePicker.m_pOwner = this;
}

bool oCEntityCpnt3dGraphicObjectSettings::Serialize(oISerializer& a_rSerializer)
{
    oISerializer& s = a_rSerializer;
    const bool bWriting = s.IsWriting();
    const std::uint32_t uVersion = bWriting ? VersionMinor : s.GetClassVersion(ClassId).m_uMinor;
    // Up to minor 8 the stored base was the plain component settings, so the node's fields are not
    // in the stream and the placement is rebuilt from the older fields below.
    if (uVersion >= 9)
    {
        if (!oCEntityCpnt3dNodeSettings::Serialize(s))
            return false;
    }
    else
    {
        if (!oIEntityCpntSettings::Serialize(s))
            return false;
        // This is the placement of older files unless a stored position picker switches it to
        // WorldAttach further down.
        m_eAttachMode = oSEntityCpnt3dNodeAttachMode::LocalAttach;
    }
    if (!m_rGeometry.Serialize(s))
        return false;
    if (uVersion >= 4)
    {
        if (!oTSerializeVector(s, m_vrMaterials, nullptr) || !oTSerializeVector(s, m_vrSecondMaterials, nullptr))
            return false;
    }
    else
    {
        // One material of each list, shared by every part once the part
        // count is known.
        ResizeRefs(m_vrMaterials, 1);
        ResizeRefs(m_vrSecondMaterials, 1);
        if (!m_vrMaterials[0].Serialize(s) || !m_vrSecondMaterials[0].Serialize(s))
            return false;
        // SetOwner acts on this flag, since the number of parts is known only after the geometry
        // has loaded. From minor 5 on the flag is stored and read just below.
        m_bShareFirstMaterial = true;
    }
    if (uVersion >= 5 && !s.SerializeBool(&m_bShareFirstMaterial, nullptr))
        return false;
    if (uVersion >= 10 && (!s.SerializeBool(&m_bUniformScale, nullptr) || !oSerializeVec3(s, m_v3Scale)))
        return false;
    if (!s.SerializeFloat(&m_fUniformScale, nullptr) || !s.SerializeBool(&m_bGlobalSwitchHide, nullptr))
        return false;
    if (uVersion <= 8)
    {
        // The placement of older files: a node-component locator whose
        // offset is the local transform, then the scale picker.
        if (!s.SerializeObject(&m_oNodeCpntLocator, nullptr))
            return false;
        // The matrix is applied first and the stored scale read after it, so the stored picker has
        // the last word on m_oScaleX. These files hold a single scale, hence the uniform flag.
        m_oTransformPicker.SetFromMatrix(m_oNodeCpntLocator.m_m4Offset);
        if (!s.SerializeObject(&m_oTransformPicker.m_oScaleX, nullptr))
            return false;
        m_oTransformPicker.m_bUniformScale = true;
    }
    if (uVersion >= 2 && !s.SerializeObject(&m_oColorPicker, nullptr))
        return false;
    if (uVersion >= 3 && uVersion <= 8 && !s.SerializeObject(&m_oVisibilityPicker, nullptr))
        return false;
    if (uVersion >= 1 && !s.SerializeObject(&m_oAnimNodePicker, nullptr))
        return false;
    // Minor versions 6 to 8 hold an extra position picker, which has to be read even if it turns
    // out to name nothing.
    if (uVersion >= 6 && uVersion <= 8)
    {
        oCEntityCpntValuePicker oPosition;
        oPosition.m_pOwner = this;
        if (!s.SerializeObject(&oPosition, nullptr))
            return false;
        // Only a picker that names an output changes the placement. The position then comes from
        // that value in world space, and the component and name of the old locator move to the
        // position reference.
        if (oPosition.NamesOutput())
        {
            m_eAttachMode = oSEntityCpnt3dNodeAttachMode::WorldAttach;
            m_oLocator.m_ePositionMode = oSEntityLocatorPositionOverride::WorldPositionValue;
            m_oLocator.m_oPositionValue = oPosition;
            m_oLocator.m_oPositionRef.m_oCpnt.CopyFrom(m_oNodeCpntLocator.m_oCpnt);
            m_oLocator.m_oPositionRef.m_sName = m_oNodeCpntLocator.m_sName;
        }
    }
    if (uVersion >= 7 && !s.SerializeBool(&m_bReceiveDecals, nullptr))
        return false;
    if (uVersion >= 8 && !s.SerializeBool(&m_bRootDriven, nullptr))
        return false;
    // Reading has filled pickers and may have assigned a whole one from a local variable, so the
    // owner pointers are set again.
    if (!bWriting)
    {
        BindPickerOwners();
        BindGraphicPickerOwners();
    }
    return true;
}

bool oCEntityCpnt3dGraphicObjectSettings::FixupClassName(oSClassRenameContext& a_rContext)
{
    // Files in which this class was stored directly on oIEntityCpntSettings are accepted through
    // the alias, with the version of that base reset.
    return oCEntityCpnt3dNodeSettings::FixupClassName(a_rContext) ||
           oSClassAlias{"oIEntityCpntSettings", "oCEntityCpnt3dNodeSettings"}.MatchAndResetVersion(a_rContext);
}

oIMetaClass* oCEntityCpnt3dGraphicObjectSettings::GetCpntMetaClass() const
{
    return oCEntityCpnt3dGraphicObject::GetStaticMetaClass();
}

oIEntityCpnt* oCEntityCpnt3dGraphicObjectSettings::CreateCpnt() const
{
    return new oCEntityCpnt3dGraphicObject(this);
}

void oCEntityCpnt3dGraphicObjectSettings::LoadResources()
{
    if (!m_rGeometry.IsEmpty())
    {
        m_rGeometry.Resolve();
        // A file the library could not find comes back with stand-in
        // content: no geometry then.
        if (oCGeometry* pGeometry = m_rGeometry.GetResource(); pGeometry && pGeometry->m_bDefaultContent)
            m_rGeometry.ReleaseResource();
    }
    // Asked for again because the geometry may just have been released. Three meshes give two
    // lists of three entries; no geometry gives a count of 0, which empties both lists.
    const oCGeometry* pGeometry = GetGeometry();
    const std::uint32_t uParts = pGeometry ? pGeometry->m_vpMeshes.Count() : 0;
    for (oCTVector<oCMaterialRef>* pList : {&m_vrMaterials, &m_vrSecondMaterials})
    {
        ResizeRefs(*pList, uParts);
        // Empty references are left alone; their parts get a null material from MaterialOf.
        for (oCMaterialRef& rMaterial : *pList)
            if (!rMaterial.IsEmpty())
                rMaterial.Resolve();
    }
}

void oCEntityCpnt3dGraphicObjectSettings::ReleaseResources()
{
    for (oCTVector<oCMaterialRef>* pList : {&m_vrMaterials, &m_vrSecondMaterials})
        for (oCMaterialRef& rMaterial : *pList)
            rMaterial.ReleaseResource();
    // The geometry goes last, after the materials that were fitted to its parts.
    m_rGeometry.ReleaseResource();
}

void oCEntityCpnt3dGraphicObjectSettings::SetOwner(oCEntitySettings* a_pOwner)
{
    oCEntityCpnt3dNodeSettings::SetOwner(a_pOwner);
    BindGraphicPickerOwners();
    m_oColorPicker.ResolveRefs();
    LoadResources();
    // The first load has sized the lists, so the single material can now be spread: with three
    // parts, entries 1 and 2 become copies of entry 0. The old resources are released before their
    // references are overwritten, and the second load resolves the copies. An empty list has no
    // entry 0, but the loop starts at 1 and never reads it.
    if (m_bShareFirstMaterial)
    {
        ReleaseResources();
        for (oCTVector<oCMaterialRef>* pList : {&m_vrMaterials, &m_vrSecondMaterials})
            for (std::uint32_t i = 1; i < pList->Count(); ++i)
                (*pList)[i] = (*pList)[0];
        LoadResources();
        // Sharing is done once. From here on the parts hold separate references, and a later
        // SetOwner does not overwrite them.
        m_bShareFirstMaterial = false;
    }
}

void oCEntityCpnt3dGraphicObjectSettings::ClearOwner(oCEntitySettings* a_pOwner)
{
    // References are released while the owner is still set; the base clears it last.
    ReleaseResources();
    m_oColorPicker.ReleaseRefs();
    oCEntityCpnt3dNodeSettings::ClearOwner(a_pOwner);
}

// --- component ----------------------------------------------------------------------

oCEntityCpnt3dGraphicObject::~oCEntityCpnt3dGraphicObject()
{
    m_oColorListener.Unbind();
    // The scheduler would otherwise call _AnimUpdate on a destroyed object. The order and step id
    // must be those used in _OnActivate.
    if (m_bAnimScheduled && m_pAnimScheduler)
        oCAnimUpdateStep::Unschedule(*m_pAnimScheduler, this, AnimUpdateOrder, AnimStepId);
    // Every parameter of the first overrides was lent to them (the tint is
    // this component's, the others their components'): the overrides must
    // not destroy them. Nothing is read from them, so parameters already
    // destroyed by their makers are only forgotten.
    for (oCMaterialOverride& rOverride : m_vFirstOverrides)
        while (!rOverride.m_oPxParams.IsEmpty())
            rOverride.m_oPxParams.DetachParam(rOverride.m_oPxParams.GetParams()[0]);
    // The overrides no longer point to the tint by now, so it can be destroyed. After a despawn
    // the pointer is already null.
    if (m_pColorParam)
        oDestroyShaderParam(m_pColorParam);
    ReleaseGraphicObject();
    (void)m_oMeshNode.RemoveFromParent(); // a teardown goes on
}

void oCEntityCpnt3dGraphicObject::ReleaseGraphicObject()
{
    // Also covers a second call, such as the destructor following _OnDespawn, and an object that
    // was deleted by someone else.
    if (m_oGraphicObject.Get() == nullptr)
        return;
    (void)m_oMeshNode.DetachObject(m_oGraphicObject.Get()); // a teardown goes on
    delete m_oGraphicObject.Get();
    m_oGraphicObject.Reset();
}

void oCEntityCpnt3dGraphicObject::SetColor(float a_fR, float a_fG, float a_fB, float a_fA)
{
    // The parameter exists only between spawn and despawn; outside that span a colour change is
    // dropped.
    if (m_pColorParam)
        m_pColorParam->SetValue(oCVec4(a_fR, a_fG, a_fB, a_fA));
}

void oCEntityCpnt3dGraphicObject::OnColorChanged(void* a_pThis, const oCEntityValueUnion& a_rValue)
{
    const oCColor& c = a_rValue.AsColor();
    static_cast<oCEntityCpnt3dGraphicObject*>(a_pThis)->SetColor(c.m_fR, c.m_fG, c.m_fB, c.m_fA);
}

bool oCEntityCpnt3dGraphicObject::SendRootMotion(const oCMatrix4& a_rm4RootMotion)
{
    return m_vRootMotion.ForEach([&a_rm4RootMotion](const oSRootMotionListener& a_rListener)
                                 { a_rListener.m_pfn(a_rListener.m_pUser, a_rm4RootMotion); });
}

void oCEntityCpnt3dGraphicObject::AddSharedParam(oCTVector<oCMaterialOverride>& a_rvOverrides, oIShaderParam* a_pParam)
{
    if (!a_pParam)
        return;
    // All overrides hold the same parameter object, so one SetValue reaches every part. An
    // override that already has a parameter with this name hash keeps its own.
    for (oCMaterialOverride& rOverride : a_rvOverrides)
        if (!rOverride.m_oPxParams.FindParamByHash(a_pParam->GetNameHash()))
            rOverride.m_oPxParams.AddParam(a_pParam);
}

void oCEntityCpnt3dGraphicObject::RemoveSharedParam(oCTVector<oCMaterialOverride>& a_rvOverrides,
                                                    oIShaderParam* a_pParam)
{
    if (!a_pParam)
        return;
    // The parameter is taken out of every override before it is destroyed, since they hold plain
    // pointers to it. The caller's pointer is dead afterwards, so the caller has to clear it, as
    // _OnDespawn does.
    for (oCMaterialOverride& rOverride : a_rvOverrides)
        rOverride.m_oPxParams.DetachParam(a_pParam);
    oDestroyShaderParam(a_pParam);
}

// Fits both override lists to the part count, gives them their materials and enters them in the
// object's tables. It may run without a graphic object; the overrides are then filled but no table
// points to them.
void oCEntityCpnt3dGraphicObject::ApplyMaterials(std::uint32_t a_uParts)
{
    const oCEntityCpnt3dGraphicObjectSettings& rSettings = GraphicSettings();
    oSMaterialOverrideTable* pSecondTable = nullptr;
    oCGraphic3dObject* pObject = m_oGraphicObject.Get();
    if (pObject)
    {
        bool bSecond = false;
        // One part with a second material is enough to need the extra table. With none, existing
        // extra tables are removed.
        for (std::uint32_t i = 0; i < a_uParts && !bSecond; ++i)
            bSecond = i < rSettings.m_vrSecondMaterials.Count() && !rSettings.m_vrSecondMaterials[i].IsEmpty();
        if (!bSecond)
            pObject->m_vExtraOverrides.Clear();
        else if (pObject->m_vExtraOverrides.IsEmpty())
            pSecondTable = &pObject->AddOverrideTable();
        else
            pSecondTable = &pObject->m_vExtraOverrides[0];
    }
    // Both lists get their final length before the tables below store addresses of their entries,
    // as a later resize could leave those addresses stale.
    ResizeOverrides(m_vFirstOverrides, a_uParts);
    ResizeOverrides(m_vSecondOverrides, a_uParts);
    for (std::uint32_t i = 0; i < a_uParts; ++i)
    {
        m_vFirstOverrides[i].SetMaterial(MaterialOf(rSettings.m_vrMaterials, i));
        m_vSecondOverrides[i].SetMaterial(MaterialOf(rSettings.m_vrSecondMaterials, i));
        // The tables end at 140 parts: the parts past them draw without
        // override.
        if (i >= oSMaterialOverrideTable::PartCount)
            continue;
        if (pObject)
            pObject->m_oOverrides.m_apOverrides[i] = &m_vFirstOverrides[i];
        if (pSecondTable)
            pSecondTable->m_apOverrides[i] = &m_vSecondOverrides[i];
    }
}

void oCEntityCpnt3dGraphicObject::_OnSpawn(oCEntity& a_rEntity)
{
    oCEntityCpnt3dNode::_OnSpawn(a_rEntity);
    const oCEntityCpnt3dGraphicObjectSettings& rSettings = GraphicSettings();
    m_bRootDriven = rSettings.m_bRootDriven;
    // When the mesh node cannot be added, the spawn stops with no graphic object and no tint
    // parameter; the other methods test for both.
    if (!m_oNode.AddChild(&m_oMeshNode))
        return;
    // A uniform scale is raised to MinUniformScale if it is smaller, which keeps it off 0. The
    // separate axes are copied as stored, and the node is marked dirty only when their bytes
    // differ.
    if (rSettings.m_bUniformScale)
        m_oMeshNode.SetUniformScale(std::max(oCEntityCpnt3dGraphicObjectSettings::MinUniformScale,
                                             rSettings.m_fUniformScale));
    else if (std::memcmp(&m_oMeshNode.m_v3Scale, &rSettings.m_v3Scale, sizeof(oCVec3)) != 0)
    {
        m_oMeshNode.m_v3Scale = rSettings.m_v3Scale;
        m_oMeshNode.MarkDirtyNode();
    }
    oCGeometry* pGeometry = rSettings.m_rGeometry.IsEmpty() ? nullptr : rSettings.GetGeometry();
    std::uint32_t uParts = 0;
    if (pGeometry)
    {
        uParts = pGeometry->m_vpMeshes.Count();
        oCSkeleton* pSkeleton = pGeometry->m_pSkeleton.Get();
        // A skeleton without bones counts as none, and the mesh is built as a plain object.
        m_bAnimated = pSkeleton && pSkeleton->GetBoneCount() != 0;
        if (m_bAnimated)
        {
            auto* pAnimated = new oCAnimGraphic3dObject();
            pAnimated->SetGeometry(pGeometry);
            // The rest pose: each bone's bind rotation and translation.
            const std::uint32_t uBones = pSkeleton->GetBoneCount();
            // Starting from the rest pose gives m_oPose one entry per bone before any animation
            // node writes to it; ApplyPose refuses a pose with another bone count.
            m_oPose.Resize(uBones);
            for (std::uint32_t i = 0; i < uBones; ++i)
            {
                const oCBone& rBone = pSkeleton->GetBone(i);
                m_oPose.m_vBones[i].m_qRotation.SetFromMatrix(rBone.m_m4LocalBind);
                m_oPose.m_vBones[i].m_v3Translation = rBone.m_v3Translation;
            }
            oSAnimPose::ToModelSpace(m_oPose, *pSkeleton, m_oEvaluation);
            m_oGraphicObject.Set(pAnimated);
        }
        else
        {
            auto* pObject = new oCGraphic3dObject();
            pObject->SetGeometry(pGeometry);
            m_oGraphicObject.Set(pObject);
        }
    }
    else
        m_bAnimated = false;
    if (oCGraphic3dObject* pObject = m_oGraphicObject.Get())
    {
        // The graph's listeners told of the attach may delete the object.
        if (!m_oMeshNode.AttachObject(pObject) || m_oGraphicObject.Get() == nullptr)
            return;
        pObject->m_bDecalReceiver = rSettings.m_bReceiveDecals;
    }
    // The material lists never reach past the geometry's parts.
    std::uint32_t uCount = rSettings.m_vrMaterials.Count();
    // With an object, a list of five materials on three meshes is cut to three, while a list of
    // two stays at two and leaves the third part without an override.
    if (m_oGraphicObject.Get())
        uCount = std::min(uCount, uParts);
    ApplyMaterials(uCount);
    m_pColorParam = oNewShaderParam<oCVec4ShaderParam>();
    m_pColorParam->SetKey(oCHashId("u_color"));
    m_pColorParam->SetValue(oCVec4(1.0f, 1.0f, 1.0f, 1.0f));
    // Must come after ApplyMaterials, because the parameter is added only to overrides that exist
    // at this point. The second overrides are not tinted by it.
    AddSharedParam(m_vFirstOverrides, m_pColorParam);
}

void oCEntityCpnt3dGraphicObject::_OnDespawn()
{
    if (m_pColorParam)
    {
        // The tint leaves the overrides before the graphic object goes, and its pointer is cleared
        // so that the destructor does not destroy it again.
        RemoveSharedParam(m_vFirstOverrides, m_pColorParam);
        m_pColorParam = nullptr;
    }
    ReleaseGraphicObject();
    (void)m_oMeshNode.RemoveFromParent(); // a teardown goes on
    oCEntityCpnt3dNode::_OnDespawn();
}

void oCEntityCpnt3dGraphicObject::_ResolveLinks()
{
    oCEntityCpnt3dNode::_ResolveLinks();
    const oCEntityCpnt3dGraphicObjectSettings& rSettings = GraphicSettings();
    m_oColorListener.Bind(m_pEntity, rSettings.m_oColorPicker);
    m_oColorListener.SetHandler(this, &OnColorChanged);
    if (m_pColorParam)
    {
        // The handler reports changes only, so the colour held now replaces the white set at
        // spawn.
        const oCColor& c = m_oColorListener.GetValue().AsColor();
        SetColor(c.m_fR, c.m_fG, c.m_fB, c.m_fA);
    }
    // The animation node: an animation-node component of the entity, by
    // name, or the first one when the picker matches by type.
    m_pAnimNode = oIEntityCpntAnimNode::ResolvePicker(rSettings.m_oAnimNodePicker, m_pEntity);
}

void oCEntityCpnt3dGraphicObject::_UnresolveLinks()
{
    // The animation node belongs to another component, so the pointer is not kept past the links.
    m_pAnimNode = nullptr;
    m_oColorListener.ClearHandler();
    m_oColorListener.Unbind();
    oCEntityCpnt3dNode::_UnresolveLinks();
}

void oCEntityCpnt3dGraphicObject::_OnActivate()
{
    oCEntityCpnt3dNode::_OnActivate();
    // A pose is of use only to a skinned mesh or to a node that follows the root bone; for others
    // no update is scheduled.
    if (!(m_bAnimated || m_bRootDriven) || !m_pAnimNode)
        return;
    if (oIAnimNode* pRoot = m_pAnimNode->GetAnimNode())
    {
        // An update of zero length evaluates the animation without advancing it, so the right pose
        // is there before the first scheduled step.
        pRoot->Update(oSTime{0.0f, 0.0f});
        pRoot->Evaluate(m_oPose);
        ApplyPose();
    }
    if (!m_pAnimNode->IsEnabled())
        m_pAnimNode->BlendIn();
    // The flag prevents a second registration. The scheduler is remembered so that _OnDeactivate
    // and the destructor leave the same one without going through the entity.
    if (!m_bAnimScheduled && m_pEntity && m_pEntity->m_pSceneContext)
    {
        m_pAnimScheduler = &m_pEntity->m_pSceneContext->m_oPostScheduler;
        oCAnimUpdateStep::Schedule(*m_pAnimScheduler, this, AnimUpdateOrder, AnimStepId);
        m_bAnimScheduled = true;
    }
}

void oCEntityCpnt3dGraphicObject::_OnDeactivate()
{
    if (m_bAnimScheduled)
    {
        // This has to happen before BlendOut, which may end with this component destroyed.
        m_bAnimScheduled = false;
        oCAnimUpdateStep::Unschedule(*m_pAnimScheduler, this, AnimUpdateOrder, AnimStepId);
        m_pAnimScheduler = nullptr;
    }
    if ((m_bAnimated || m_bRootDriven) && m_pAnimNode && m_pAnimNode->IsEnabled())
    {
        // Blending out stops timelines, whose blocs may despawn the entity
        // (this component goes with it).
        const oCLifeGuard oAlive(GetLife());
        m_pAnimNode->BlendOut();
        // Once the component is dead no member may be touched, and that includes the call to the
        // base.
        if (!oAlive.IsAlive())
            return;
    }
    oCEntityCpnt3dNode::_OnDeactivate();
}

void oCEntityCpnt3dGraphicObject::_AnimUpdate(const oSTime& a_rTime)
{
    if (!m_pAnimNode)
        return;
    if (oIAnimNode* pRoot = m_pAnimNode->GetAnimNode())
    {
        pRoot->Update(a_rTime);
        pRoot->Evaluate(m_oPose);
    }
    // Without a root animation node the last pose is applied again, and the node component is
    // still told that the step is over.
    ApplyPose();
    m_pAnimNode->OnAnimUpdated(a_rTime);
}

void oCEntityCpnt3dGraphicObject::ApplyPose()
{
    // In this mode bone 0 moves the whole mesh node, and the skinning below is skipped even for an
    // animated mesh. An empty pose leaves the node where it is.
    if (m_bRootDriven)
    {
        if (!m_oPose.IsEmpty())
        {
            m_oMeshNode.SetTranslation(m_oPose.m_vBones[0].m_v3Translation);
            m_oMeshNode.SetRotation(m_oPose.m_vBones[0].m_qRotation);
        }
        return;
    }
    if (!m_bAnimated || !m_oGraphicObject.Get())
        return;
    auto* pAnimated = static_cast<oCAnimGraphic3dObject*>(m_oGraphicObject.Get());
    // There are no bones to convert here, so m_oEvaluation keeps its last content.
    if (m_oPose.IsEmpty())
    {
        pAnimated->RegisterAnimStepAndRefresh();
        return;
    }
    const oCSkeleton* pSkeleton = pAnimated->GetSkeleton();
    // A pose of another skeleton (a bone count that differs) is not
    // applied: the mesh keeps the palette it has.
    if (!pSkeleton || m_oPose.m_vBones.Count() != pSkeleton->GetBoneCount())
        return;
    // Fills the evaluation that is handed to the object next. It also yields the root motion,
    // which goes to the listeners only when its bytes differ from the identity, so a pose without
    // motion sends nothing.
    oSAnimPose::ToModelSpace(m_oPose, *pSkeleton, m_oEvaluation);
    pAnimated->SetAnimSource(&m_oEvaluation);
    // Nothing of the component follows the motion.
    if (std::memcmp(&m_oEvaluation.m_m4Transform, &s_m4Identity, sizeof(oCMatrix4)) != 0)
        (void)SendRootMotion(m_oEvaluation.m_m4Transform);
}
