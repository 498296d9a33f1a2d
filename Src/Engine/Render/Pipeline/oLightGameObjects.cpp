/*
 * Implements the placed light objects: a shared base that ties one light component and one lens
 * flare to a game object, four kinds that supply the component, and a separate engine light that
 * carries three components at once. A kind's constructor hands its component to the base, which
 * from then on reaches it only through m_pLightComponent. Loading fills the placed position and
 * rotation directly, and GameRegister then copies them into the components. Visibility changes
 * meet in ApplyVisibility, where a controller, if there is one, takes the decision over from the
 * light's own rule. Controllers are looked up through a game object pointer that is linked at
 * registration and unlinked at unregistration.
 */
#include "Engine/Render/Pipeline/oLightGameObjects.h"

#include "Kernel/Diagnostics/oIDebugDrawer.h"
#include "Kernel/Math/oCBox3.h"
#include "Kernel/Math/oVectorSerialize.h"
#include "Kernel/Serialize/oISerializer.h"
#include "Engine/World/GameObjects/Bindings/oCGoMethodRegistrar.h"
#include "Engine/World/GameObjects/Bindings/oGoMemberRegistration.h"
#include "Engine/World/GameObjects/States/oStandardGoStates.h"
#include "Engine/World/GameObjects/oSCheckReport.h"

#include <algorithm>

// The base is the only abstract class here. oCLightGo sits directly under oCGameObject, so it has
// no controller, camera switch or lens flare, and a cast to oCBaseLightGo does not find it.
oMETA_CLASS_DEFINE_ABSTRACT(oCBaseLightGo, oCBaseLightGo::ClassId, oCGameObject, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCOmniLightGo, oCOmniLightGo::ClassId, oCBaseLightGo, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCSpotLightGo, oCSpotLightGo::ClassId, oCBaseLightGo, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCDirectionnalLightGo, oCDirectionnalLightGo::ClassId, oCBaseLightGo,
                            oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCAmbientLightGo, oCAmbientLightGo::ClassId, oCBaseLightGo, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCLightGo, oCLightGo::ClassId, oCGameObject, oEMetaRoute::Virtual)

// --- base

void oCBaseLightGo::RegisterMembers(oCMetaClass* a_pClass)
{
    oRegisterGoClassIdentity(a_pClass);
    using C = oCBaseLightGo;
    // The visibility wrappers all end in SetVisible, so a script call obeys a controller as well.
    // The intensity and power wrappers go straight to the light component.
    oCGoMethodRegistrar oMethods(a_pClass, "oCBaseLightGo");
    oMethods.Add<const oCGameObject, bool>(&oCGameObject::IsVisible);
    oMethods.Add<C, void, bool>(&C::Sc_SetLightVisible);
    oMethods.Add<C, void>(&C::Sc_ToggleLightVisibility);
    oMethods.Add<C, void>(&C::Sc_HideLight);
    oMethods.Add<C, void>(&C::Sc_ShowLight);
    oMethods.Add<C, void, float>(&C::Sc_SetDiffuseIntensity);
    oMethods.Add<C, void, float>(&C::Sc_SetAmbientIntensity);
    oMethods.Add<C, void, float>(&C::Sc_SetSpecularIntensity);
    oMethods.Add<C, void, float>(&C::Sc_SetSpecularPower);
}

// The light component cannot be attached here, because the kind's m_oLight member is built only
// after this constructor ends. m_pLightComponent stays null until the kind calls AttachComponents.
oCBaseLightGo::oCBaseLightGo() : m_pLensFlarePosition(this), m_pController(this) {}

void oCBaseLightGo::AttachComponents(oCGoCptLightBase& a_rComponent, const char* a_szComponentName)
{
    // The other methods use this pointer without testing it, so every kind has to pass its
    // component in before anything else runs. The component stays a member of the kind; only its
    // address is kept.
    m_pLightComponent = &a_rComponent;
    AddComponent(m_pLightComponent, oCString(a_szComponentName));
    // The callback gets this as an oCBaseLightGo pointer, the exact type FillSource casts back to.
    // It is in place before the flare joins the object.
    m_oLensFlare.GetHelper().GetPool().SetSourceCallback({this, &FillSource});
    AddComponent(&m_oLensFlare, oCString("Lens flare"));
}

oCBaseLightGo::~oCBaseLightGo()
{
    // Only the flare is removed here. The kind's component is a member of the derived class and is
    // already destroyed at this point, so each kind removes it in its own destructor and
    // m_pLightComponent must not be used here.
    RemoveComponent(&m_oLensFlare);
}

bool oCBaseLightGo::Serialize(oISerializer& a_rSerializer)
{
    const bool bWriting = a_rSerializer.IsWriting();
    // Writing stores every field; reading takes only those the stored minor knows. A file of minor
    // 3, for example, yields the flare, its offset and the offset switch, while the anchor, the
    // controller and the camera flag keep the values they had. The order of the reads is the file
    // format, so a new field goes at the end with a higher minor.
    const std::uint32_t uMinor = bWriting ? VersionMinor : a_rSerializer.GetClassVersion(ClassId).m_uMinor;
    if (!oCGameObject::Serialize(a_rSerializer) || !oSerializeVec3(a_rSerializer, m_v3Position) ||
        !m_qRotation.Serialize(a_rSerializer, nullptr))
        return false;
    if ((bWriting || uMinor >= 1) && !a_rSerializer.SerializeObject(&m_oLensFlare, nullptr))
        return false;
    if ((bWriting || uMinor >= 2) && !oSerializeVec3(a_rSerializer, m_v3LensFlareOffset))
        return false;
    if ((bWriting || uMinor >= 3) && !a_rSerializer.SerializeBool(&m_bUseLensFlareOffset, nullptr))
        return false;
    if ((bWriting || uMinor >= 4) && !m_pLensFlarePosition.Serialize(a_rSerializer))
        return false;
    if ((bWriting || uMinor >= 5) && !m_pController.Serialize(a_rSerializer))
        return false;
    // For a file older than minor 6 the first half is true, so loading succeeds without reading
    // the flag.
    return !(bWriting || uMinor >= 6) || a_rSerializer.SerializeBool(&m_bIgnoreCameraActivation, nullptr);
}

void oCBaseLightGo::GameRegister()
{
    oCGameObject::GameRegister();
    // Two different visibilities are used: the component's flag takes the held one, while the node
    // follows the current one just below.
    m_pLightComponent->SetLightVisible(GetStoppedVisibility());
    if (IsVisible())
        m_pLightComponent->ShowLightNode();
    else
        m_pLightComponent->HideLightNode();
    LinkPointers();
}

void oCBaseLightGo::LinkPointers()
{
    // An unset pointer is left alone, since having no anchor or no controller is a normal setup.
    if (m_pLensFlarePosition.IsSet())
        m_pLensFlarePosition.Link(oEGoPtrLinkReason::Link);
    if (m_pController.IsSet())
        m_pController.Link(oEGoPtrLinkReason::Link);
}

void oCBaseLightGo::ResolvePointers()
{
    for (oIGoPtr* pPointer : {static_cast<oIGoPtr*>(&m_pLensFlarePosition), static_cast<oIGoPtr*>(&m_pController)})
    {
        if (!pPointer->IsSet())
            continue;
        // A pointer that GameRegister already linked only needs resolving; one that is set but
        // still unlinked gets its link now.
        if (!pPointer->IsLinked())
            pPointer->Link(oEGoPtrLinkReason::Link);
        else
            pPointer->Resolve();
    }
}

void oCBaseLightGo::OnPostGameRegister()
{
    oCGameObject::OnPostGameRegister();
    ResolvePointers();
}

void oCBaseLightGo::GameUnregister()
{
    // The pointers are unlinked while the object is still registered, before the base class takes
    // it out.
    m_pLensFlarePosition.Unlink();
    m_pController.Unlink();
    oCGameObject::GameUnregister();
}

void oCBaseLightGo::CheckData(std::uint32_t a_uLevel, oSCheckReport& a_rReport)
{
    oCGameObject::CheckData(a_uLevel, a_rReport);
    if (a_uLevel != 0)
        return;
    m_pLensFlarePosition.ReportSceneScope(a_rReport, this);
    m_pController.ReportSceneScope(a_rReport, this);
    // An unset pointer is no error; only one that names an object which cannot be found is
    // reported.
    if (m_pLensFlarePosition.IsSet() && !m_pLensFlarePosition.CanResolve())
        m_pLensFlarePosition.ReportNotFound(a_rReport, oSStringRef("Cannot resolve lens flare position"), this);
    if (m_pController.IsSet() && !m_pController.CanResolve())
        m_pController.ReportNotFound(a_rReport, oSStringRef("Cannot resolve controller"), this);
}

void oCBaseLightGo::GameStart()
{
    // The controller learns of the light before the base class starts it, and GameStop mirrors
    // this by leaving the controller last.
    if (oILightController* pController = GetController())
        pController->RegisterLight(*this);
    oCGameObject::GameStart();
}

void oCBaseLightGo::GameStop()
{
    oCGameObject::GameStop();
    if (oILightController* pController = GetController())
        pController->UnregisterLight(*this);
}

oILightController* oCBaseLightGo::GetController() const
{
    // The result is null both when the pointer finds no object and when the object found does not
    // implement oILightController. Callers then fall back to the light's own rule.
    return dynamic_cast<oILightController*>(m_pController.Get());
}

void oCBaseLightGo::SetVisible(bool a_bVisible)
{
    // An unchanged value ends here without ApplyVisibility, so code that changes another input of
    // the rule has to call ApplyVisibility itself, as SetCameraEnabled and LoadState do.
    if (a_bVisible == IsVisible())
        return;
    oCGameObject::SetVisible(a_bVisible);
    ApplyVisibility();
}

void oCBaseLightGo::SetStoppedVisibility(bool a_bVisible)
{
    oCGameObject::SetStoppedVisibility(a_bVisible);
    m_pLightComponent->SetLightVisible(a_bVisible);
}

void oCBaseLightGo::ApplyVisibility()
{
    if (oILightController* pController = GetController())
    {
        // With a controller neither the node nor the flare is touched here; showing and hiding
        // both is left to it.
        pController->UpdateLight(*this);
        return;
    }
    // Both switches must be on: a visible light whose camera switch is off is hidden, and turning
    // the camera on does not reveal a light hidden by SetVisible.
    const bool bShown = IsVisible() && m_bCameraEnabled;
    if (bShown)
        m_pLightComponent->ShowLightNode();
    else
        m_pLightComponent->HideLightNode();
    oCLensFlareRuntimeHelper& rFlare = m_oLensFlare.GetHelper();
    // Enabling attaches a flare that has its group, disabling detaches it.
    if (bShown != rFlare.IsEnabled())
        rFlare.SetEnabled(bShown);
}

void oCBaseLightGo::SetCameraEnabled(bool a_bEnabled)
{
    // The request is dropped rather than remembered, so m_bCameraEnabled keeps its earlier value.
    if (m_bIgnoreCameraActivation)
        return;
    m_bCameraEnabled = a_bEnabled;
    ApplyVisibility();
}

void oCBaseLightGo::PushShadowOverride(const oSLightShadowOverride& a_rEntry, const void* a_pOwner)
{
    m_pLightComponent->PushOverride(a_rEntry, a_pOwner);
}

void oCBaseLightGo::RemoveShadowOverride(const void* a_pOwner)
{
    m_pLightComponent->RemoveOverride(a_pOwner);
}

void oCBaseLightGo::DebugDraw(oIDebugDrawer& a_rDrawer, const oSDebugDrawContext& a_rOptions)
{
    if (IsVisible() && m_bCameraEnabled)
    {
        oCGameObject::DebugDraw(a_rDrawer, a_rOptions);
        return;
    }
    // The class marker: yellow for a light the camera switched off, grey
    // for a hidden one.
    const oCColor cMarker = IsVisible() ? oCColor(1.0f, 1.0f, 0.0f, 1.0f) : oCColor(0.5f, 0.5f, 0.5f, 1.0f);
    a_rDrawer.DrawSphere(GetWorldPosition(), 0.25f, cMarker);
}

void oCBaseLightGo::GetBounds(oCBox3& a_rOut) const
{
    // The scene does not keep its active camera's position yet: the
    // distance counts as 0.
    const float fDistance = 0.0f;
    const float fHalf = std::max(0.02f * fDistance, 0.25f);
    const oCVec3& v3Centre = GetPosition();
    a_rOut = oCBox3(v3Centre - oCVec3(fHalf, fHalf, fHalf), v3Centre + oCVec3(fHalf, fHalf, fHalf));
}

oIMetaClass* oCBaseLightGo::GetSaveStateClass() const
{
    return oCGoStateBaseLight::GetStaticMetaClass();
}

void oCBaseLightGo::SaveState(oIGoState* a_pState)
{
    // The static cast relies on the state being of the class that GetSaveStateClass returns;
    // LoadState depends on the same pairing.
    auto* pState = static_cast<oCGoStateBaseLight*>(a_pState);
    pState->m_bVisible = IsVisible();
    pState->m_bCameraEnabled = m_bCameraEnabled;
}

void oCBaseLightGo::LoadState(oIGoState* a_pState)
{
    const auto* pState = static_cast<const oCGoStateBaseLight*>(a_pState);
    // This may apply the visibility with the old camera switch, which is why it is applied again
    // below. If a hidden light with its camera switch on loads visible = true and camera = false,
    // the node is shown here and hidden by the final ApplyVisibility.
    SetVisible(pState->m_bVisible);
    // The field is written directly, so the saved switch is restored even for a light that ignores
    // camera activation.
    m_bCameraEnabled = pState->m_bCameraEnabled;
    if (oILightController* pController = GetController())
        pController->OnLightStateLoaded(*this);
    else
        ApplyVisibility();
}

void oCBaseLightGo::FillFlareSource(oSLensFlareSource& a_rSource) const
{
    // Without a resolved anchor the flare sits at the light itself.
    const oCGameObject* pAnchor = m_pLensFlarePosition.Get();
    if (!pAnchor)
        pAnchor = this;
    a_rSource.m_v3Position = pAnchor->GetWorldPosition();
    // The offset is in the anchor's local space and turns with it, whereas the direction below
    // always comes from the light's own rotation.
    if (m_bUseLensFlareOffset)
        a_rSource.m_v3Position += pAnchor->GetWorldRotation().Rotate(m_v3LensFlareOffset);
    a_rSource.m_v3Direction = oLensFlareDirectionOf(GetWorldRotation());
    const float fIntensity = m_pLightComponent->m_fDiffuseIntensity;
    // The diffuse intensity is clamped to 0..1: 2.5 gives 1, 0.4 stays 0.4 and -1 gives 0.
    a_rSource.m_fIntensity = fIntensity > 0.0f ? std::min(fIntensity, 1.0f) : 0.0f;
}

void oCBaseLightGo::FillSource(void* a_pObject, oSLensFlareSource& a_rSource)
{
    static_cast<const oCBaseLightGo*>(a_pObject)->FillFlareSource(a_rSource);
}

// --- kinds

void oCOmniLightGo::RegisterMembers(oCMetaClass* a_pClass)
{
    oRegisterGoClassIdentity(a_pClass);
}

oCOmniLightGo::oCOmniLightGo()
{
    // This runs after the member m_oLight is built, which makes it the earliest point where its
    // address can be handed to the base.
    AttachComponents(m_oLight, "Omni");
}

oCOmniLightGo::~oCOmniLightGo()
{
    RemoveComponent(&m_oLight);
}

bool oCOmniLightGo::Serialize(oISerializer& a_rSerializer)
{
    // The component follows the base fields in the stream, so a field added to the base moves it
    // and needs a version test there.
    return oCBaseLightGo::Serialize(a_rSerializer) && a_rSerializer.SerializeObject(&m_oLight, nullptr);
}

void oCOmniLightGo::GameRegister()
{
    oCBaseLightGo::GameRegister();
    // Serialize reads m_v3Position directly, bypassing SetPosition, so the component learns the
    // placed position here. GetWorldPosition answers from the component. The rotation is not
    // passed on, as an omni light has none.
    m_oLight.SetPosition(m_v3Position);
}

void oCOmniLightGo::SetPosition(const oCVec3& a_rv3Position)
{
    // Placed and world position are separate: this sets both, while SetWorldPosition moves only
    // the component and leaves m_v3Position as it was.
    m_v3Position = a_rv3Position;
    m_oLight.SetPosition(a_rv3Position);
}

void oCSpotLightGo::RegisterMembers(oCMetaClass* a_pClass)
{
    oRegisterGoClassIdentity(a_pClass);
    using C = oCSpotLightGo;
    oCGoMethodRegistrar oMethods(a_pClass, "oCSpotLightGo");
    oMethods.Add<C, void, float>(&C::Sc_SetDistanceFalloff);
    oMethods.Add<C, void, float>(&C::Sc_SetDistance);
    oMethods.Add<C, void, float>(&C::Sc_SetAngleMin);
    oMethods.Add<C, void, float>(&C::Sc_SetAngleMax);
}

oCSpotLightGo::oCSpotLightGo()
{
    AttachComponents(m_oLight, "Spot");
}

oCSpotLightGo::~oCSpotLightGo()
{
    RemoveComponent(&m_oLight);
}

bool oCSpotLightGo::Serialize(oISerializer& a_rSerializer)
{
    return oCBaseLightGo::Serialize(a_rSerializer) && a_rSerializer.SerializeObject(&m_oLight, nullptr);
}

void oCSpotLightGo::GameRegister()
{
    oCBaseLightGo::GameRegister();
    m_oLight.SetPosition(m_v3Position);
    // The spot also needs the rotation, since GetWorldRotation and thereby the flare's direction
    // are read from the component.
    m_oLight.SetRotation(m_qRotation);
}

void oCSpotLightGo::SetPosition(const oCVec3& a_rv3Position)
{
    m_v3Position = a_rv3Position;
    m_oLight.SetPosition(a_rv3Position);
}

void oCSpotLightGo::SetRotation(const oCQuaternion& a_rqRotation)
{
    m_qRotation = a_rqRotation;
    m_oLight.SetRotation(a_rqRotation);
}

void oCSpotLightGo::Sc_SetAngleMax(float a_fAngle)
{
    // Scripts pass degrees and the component keeps radians. 22.5 becomes about 0.3927, which is
    // the component's default half angle of pi / 8.
    m_oLight.SetAngleMax(a_fAngle * 3.14159265358979f / 180.0f);
}

void oCDirectionnalLightGo::RegisterMembers(oCMetaClass* a_pClass)
{
    oRegisterGoClassIdentity(a_pClass);
}

oCDirectionnalLightGo::oCDirectionnalLightGo()
{
    AttachComponents(m_oLight, "Directional");
}

oCDirectionnalLightGo::~oCDirectionnalLightGo()
{
    RemoveComponent(&m_oLight);
}

bool oCDirectionnalLightGo::Serialize(oISerializer& a_rSerializer)
{
    return oCBaseLightGo::Serialize(a_rSerializer) && a_rSerializer.SerializeObject(&m_oLight, nullptr);
}

void oCDirectionnalLightGo::GameRegister()
{
    oCBaseLightGo::GameRegister();
    m_oLight.SetPosition(m_v3Position);
    m_oLight.SetRotation(m_qRotation);
}

void oCDirectionnalLightGo::SetPosition(const oCVec3& a_rv3Position)
{
    m_v3Position = a_rv3Position;
    m_oLight.SetPosition(a_rv3Position);
}

void oCDirectionnalLightGo::SetRotation(const oCQuaternion& a_rqRotation)
{
    m_qRotation = a_rqRotation;
    m_oLight.SetRotation(a_rqRotation);
}

void oCAmbientLightGo::RegisterMembers(oCMetaClass* a_pClass)
{
    oRegisterGoClassIdentity(a_pClass);
}

oCAmbientLightGo::oCAmbientLightGo()
{
    AttachComponents(m_oLight, "Ambient");
}

oCAmbientLightGo::~oCAmbientLightGo()
{
    RemoveComponent(&m_oLight);
}

bool oCAmbientLightGo::Serialize(oISerializer& a_rSerializer)
{
    return oCBaseLightGo::Serialize(a_rSerializer) && a_rSerializer.SerializeObject(&m_oLight, nullptr);
}

// --- engine light

void oCLightGo::RegisterMembers(oCMetaClass* a_pClass)
{
    oRegisterGoClassIdentity(a_pClass);
}

oCLightGo::oCLightGo()
{
    // The flags are set directly because no node exists yet that would have to follow them.
    m_oSpot.m_bLightVisible = false;
    m_oDirectional.m_bLightVisible = false;
    AddComponent(&m_oOmni, oCString("Omni light"));
    AddComponent(&m_oSpot, oCString("Spot light"));
    AddComponent(&m_oDirectional, oCString("Directional light"));
}

oCLightGo::~oCLightGo()
{
    // The components leave in the reverse order of joining, while all three members are still
    // alive.
    RemoveComponent(&m_oDirectional);
    RemoveComponent(&m_oSpot);
    RemoveComponent(&m_oOmni);
}

bool oCLightGo::Serialize(oISerializer& a_rSerializer)
{
    const bool bWriting = a_rSerializer.IsWriting();
    const std::uint32_t uMinor = bWriting ? VersionMinor : a_rSerializer.GetClassVersion(ClassId).m_uMinor;
    if (!oCGameObject::Serialize(a_rSerializer) || !oSerializeVec3(a_rSerializer, m_v3Position) ||
        !a_rSerializer.SerializeObject(&m_oOmni, nullptr))
        return false;
    if (bWriting || uMinor >= 1)
    {
        if (!a_rSerializer.SerializeObject(&m_oSpot, nullptr))
            return false;
    }
    else
        m_oSpot.SetLightVisible(false);
    if ((bWriting || uMinor >= 2) && !m_qRotation.Serialize(a_rSerializer, nullptr))
        return false;
    // A file older than minor 3 leaves the directional component as it is, which on a new object
    // means hidden by the constructor.
    return !(bWriting || uMinor >= 3) || a_rSerializer.SerializeObject(&m_oDirectional, nullptr);
}

void oCLightGo::GameRegister()
{
    oCGameObject::GameRegister();
    // The loaded placement is copied into all three components, hidden ones included, so that one
    // shown later already stands in the right place.
    m_oOmni.SetPosition(m_v3Position);
    m_oSpot.SetPosition(m_v3Position);
    m_oSpot.SetRotation(m_qRotation);
    m_oDirectional.SetPosition(m_v3Position);
    m_oDirectional.SetRotation(m_qRotation);
}

void oCLightGo::GetBounds(oCBox3& a_rOut) const
{
    const oCVec3 v3Half(0.25f, 0.25f, 0.25f);
    a_rOut = oCBox3(m_v3Position - v3Half, m_v3Position + v3Half);
}

void oCLightGo::SetPosition(const oCVec3& a_rv3Position)
{
    m_v3Position = a_rv3Position;
    m_oOmni.SetPosition(a_rv3Position);
    m_oSpot.SetPosition(a_rv3Position);
    m_oDirectional.SetPosition(a_rv3Position);
}

void oCLightGo::SetRotation(const oCQuaternion& a_rqRotation)
{
    m_qRotation = a_rqRotation;
    // The omni component is left out because it takes no rotation.
    m_oSpot.SetRotation(a_rqRotation);
    m_oDirectional.SetRotation(a_rqRotation);
}
