/*
 * Holds what the entity GPN traverser kinds have in common: loading the base settings from current
 * and older layouts, and connecting a runtime traverser to an entity. The settings reach a kind's
 * own pickers through GetKindPickerCount and GetKindPicker, so owner and reference handling need
 * no code per kind. At run time, Bind fills the engine traverser with the flag tests and installs
 * OnCandidate, PrepareCommon passes it the origin and height range, and Unbind drops the listeners
 * and the node callback. Bind has to come before PrepareCommon, which takes the height limits from
 * the common settings stored there.
 */
#include "Engine/Entities/Perception/oIEntityGpnTraverser.h"

#include "Common/Files/oSClassRenameContext.h"
#include "Kernel/Diagnostics/oDebugShapes.h"
#include "Kernel/Serialize/oISerializer.h"
#include "Engine/Entities/Perception/oCEntityGpnTraverserCommonSettings.h"

oMETA_CLASS_DEFINE_ABSTRACT(oIEntityGpnTraverserSettings, oIEntityGpnTraverserSettings::ClassId, oISerializable,
                            oEMetaRoute::Virtual)

void oIEntityGpnTraverserSettings::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Gpn Traverser"));
    a_pClass->SetVersion(1, VersionMinor);
}

oIEntityGpnTraverserSettings::oIEntityGpnTraverserSettings() { m_oEnabled.m_oDefaultValue.SetBool(true); }

oIEntityGpnTraverserSettings::oIEntityGpnTraverserSettings(const oIEntityGpnTraverserSettings& a_rOther)
    : oISerializable(), m_oEnabled(a_rOther.m_oEnabled), m_bIgnoreGpnRadius(a_rOther.m_bIgnoreGpnRadius),
      m_oLocator(a_rOther.m_oLocator)
{
}

// Writing uses the current layout; reading follows the stored minor version. After the enabled
// picker and the radius flag, a file of 1.3 or later has the locator, a 1.2 file has a value
// picker and a node that are converted into the locator, and 1.0 and 1.1 files have nothing more,
// so the locator stays as it was.
bool oIEntityGpnTraverserSettings::Serialize(oISerializer& a_rSerializer)
{
    const bool bWriting = a_rSerializer.IsWriting();
    const std::uint32_t uMinor = bWriting ? VersionMinor : a_rSerializer.GetClassVersion(ClassId).m_uMinor;
    if (!a_rSerializer.SerializeObject(&m_oEnabled, nullptr))
        return false;
    // Has to follow the read, or the default stored in a 1.0 file would replace the true set here.
    if (!bWriting && uMinor == 0)
        m_oEnabled.m_oDefaultValue.SetBool(true);
    if (!a_rSerializer.SerializeBool(&m_bIgnoreGpnRadius, nullptr))
        return false;
    if (bWriting || uMinor >= 3)
        return a_rSerializer.SerializeObject(&m_oLocator, nullptr);
    if (uMinor < 2)
        return true;
    // The value is stored before the node, although the conversion takes them the other way round.
    oCEntityCpntValuePicker oValue;
    oCEntity3dNodeCpntLocatorSettings oNode;
    if (!a_rSerializer.SerializeObject(&oValue, nullptr) || !a_rSerializer.SerializeObject(&oNode, nullptr))
        return false;
    ConvertLegacyOrigin(oNode, oValue);
    return true;
}

bool oIEntityGpnTraverserSettings::SerializeLegacyFacing(oISerializer& a_rSerializer, std::uint32_t a_uKindClassId)
{
    if (a_rSerializer.IsWriting() || a_rSerializer.GetClassVersion(a_uKindClassId).m_uMinor != 0)
        return true;
    oCEntityCpntValuePicker oValue;
    oCEntity3dNodeCpntLocatorSettings oNode;
    if (!a_rSerializer.SerializeObject(&oValue, nullptr) || !a_rSerializer.SerializeObject(&oNode, nullptr))
        return false;
    ConvertLegacyFacing(oNode, oValue);
    return true;
}

bool oIEntityGpnTraverserSettings::FixupClassName(oSClassRenameContext& a_rContext)
{
    return oSClassAlias{"oIGpnDetectorTraverserSettings", "oIEntityGpnTraverserSettings"}.Match(a_rContext) ||
           oISerializable::FixupClassName(a_rContext);
}

namespace
{
// Copies just the component reference, name and offset; anything else in the target keeps its
// value.
void CopyNodePart(oCEntity3dNodeCpntLocatorSettings& a_rTo, const oCEntity3dNodeCpntLocatorSettings& a_rFrom)
{
    a_rTo.m_oCpnt.CopyFrom(a_rFrom.m_oCpnt);
    a_rTo.m_sName = a_rFrom.m_sName;
    a_rTo.m_m4Offset = a_rFrom.m_m4Offset;
}
} // namespace

void oIEntityGpnTraverserSettings::ConvertLegacyOrigin(const oCEntity3dNodeCpntLocatorSettings& a_rNode,
                                                       const oCEntityCpntValuePicker& a_rValue)
{
    CopyNodePart(m_oLocator.m_oPositionRef, a_rNode);
    // The node is copied either way, but a value that names an output takes over through the
    // position mode. Without one, the mode is left as it is.
    if (a_rValue.NamesOutput())
    {
        m_oLocator.m_oPositionValue.CopyFrom(a_rValue);
        m_oLocator.m_ePositionMode = oSEntityLocatorPositionOverride::WorldPositionValue;
    }
}

void oIEntityGpnTraverserSettings::ConvertLegacyFacing(const oCEntity3dNodeCpntLocatorSettings& a_rNode,
                                                       const oCEntityCpntValuePicker& a_rValue)
{
    CopyNodePart(m_oLocator.m_oOrientationRef, a_rNode);
    // Unlike the origin, a facing sets its mode in both cases: from the node by default, or from
    // the value when that names an output.
    m_oLocator.m_eOrientationMode = oSEntityLocatorOrientationOverride::LocatorOrientation;
    if (a_rValue.NamesOutput())
    {
        m_oLocator.m_eOrientationMode = oSEntityLocatorOrientationOverride::WorldAtValue;
        m_oLocator.m_oOrientationValue.CopyFrom(a_rValue);
    }
}

void oIEntityGpnTraverserSettings::SetOwner(oIEntityCpntSettings* a_pOwner)
{
    m_oEnabled.m_pOwner = a_pOwner;
    m_oLocator.SetOwner(a_pOwner);
    for (std::uint32_t i = 0; i < GetKindPickerCount(); ++i)
    {
        oCEntityCpntValuePicker& r = GetKindPicker(i);
        r.m_pOwner = a_pOwner;
        // A kind that returns false from HasFloatPickers, such as the box, keeps the type its
        // defaults already have.
        if (HasFloatPickers())
            r.m_oDefaultValue.SetTag(oCEntityValueUnion::oEType::Float);
    }
}

void oIEntityGpnTraverserSettings::ResolveRefs()
{
    m_oEnabled.ResolveRefs();
    m_oLocator.ResolveRefs();
    for (std::uint32_t i = 0; i < GetKindPickerCount(); ++i)
        GetKindPicker(i).ResolveRefs();
}

void oIEntityGpnTraverserSettings::ReleaseRefs()
{
    m_oEnabled.ReleaseRefs();
    m_oLocator.ReleaseRefs();
    for (std::uint32_t i = 0; i < GetKindPickerCount(); ++i)
        GetKindPicker(i).ReleaseRefs();
}

// --- runtime -----------------------------------------------------------------

oIEntityGpnTraverser::oIEntityGpnTraverser(oIGpnTraverser* a_pEngine) : m_pEngine(a_pEngine) {}

oIEntityGpnTraverser::~oIEntityGpnTraverser()
{
    for (oCEntityCpntValueListener& r : m_aoKindListeners)
        r.Unbind();
    m_oEnabledListener.Unbind();
    m_oHeightListener.Unbind();
}

bool oIEntityGpnTraverser::OnCandidate(void* a_pThis, oSGpnNode* a_pNode)
{
    const auto& r = *static_cast<const oIEntityGpnTraverser*>(a_pThis);
    // With no callback set, as after Unbind, every node passes.
    return r.m_pfnNode == nullptr || r.m_pfnNode(r.m_pNodeContext, a_pNode);
}

void oIEntityGpnTraverser::Bind(oCEntity* a_pEntity, const oCEntityGpnTraverserCommonSettings* a_pCommon,
                                const oIEntityGpnTraverserSettings* a_pSettings)
{
    m_pEntity = a_pEntity;
    m_pCommon = a_pCommon;
    m_pSettings = a_pSettings;
    m_oLocator.Bind(a_pEntity, &a_pSettings->m_oLocator);
    m_oEnabledListener.Bind(a_pEntity, a_pSettings->m_oEnabled);
    m_oHeightListener.Bind(a_pEntity, a_pCommon->m_oUseHeightRange);
    // The engine asks through this traverser, so that a callback the owner
    // sets later is the one called.
    m_pEngine->SetFilter(this, &OnCandidate);
    oCGpnFlagTester& rTester = m_pEngine->m_oFlagTester;
    rTester.Setup(a_pCommon->m_oGpnFilter.m_vAnyConditions, a_pCommon->m_oGpnFilter.m_vAllConditions);
    // Emptied first so that binding again does not add to the ids of an earlier Bind.
    rTester.m_vuRequiredIds.SetCount(0);
    rTester.m_vuExcludedIds.SetCount(0);
    for (const oCGpnFilterCustomFlag& rFlag : a_pCommon->m_oGpnFilter.m_vCustomFlags)
    {
        if (rFlag.m_bInclude)
            rTester.AddRequiredId(rFlag.m_oFlag.GetHash());
        else
            rTester.AddExcludedId(rFlag.m_oFlag.GetHash());
    }
    // Copied once here, so a later change to the setting takes effect only at the next Bind.
    m_pEngine->m_bIgnoreRadius = a_pSettings->m_bIgnoreGpnRadius;
    // Listener i follows picker i, so the array needs at least GetKindPickerCount entries; the
    // cone and the box use three.
    for (std::uint32_t i = 0; i < a_pSettings->GetKindPickerCount(); ++i)
        m_aoKindListeners[i].Bind(a_pEntity, a_pSettings->GetKindPicker(i));
}

void oIEntityGpnTraverser::Unbind()
{
    for (oCEntityCpntValueListener& r : m_aoKindListeners)
        r.Unbind();
    // Clearing the callback and its context together keeps OnCandidate from calling into an owner
    // that may be gone.
    m_pNodeContext = nullptr;
    m_pfnNode = nullptr;
    m_oLocator.Reset();
    m_oEnabledListener.Unbind();
    m_oHeightListener.Unbind();
}

// Only the translation of the origin is used here; a kind that depends on direction has to take it
// from the matrix itself.
void oIEntityGpnTraverser::PrepareCommon(const oCMatrix4& a_rm4Origin)
{
    m_pEngine->SetPosition(a_rm4Origin.GetTranslation());
    m_pEngine->m_bHeightFilter = UsesHeightRange();
    // With the height filter off, the engine traverser keeps its earlier limits, so the flag alone
    // decides whether they count.
    if (m_pEngine->m_bHeightFilter && m_pCommon != nullptr)
    {
        m_pEngine->m_fMinHeightDelta = m_pCommon->m_fMinHeight;
        m_pEngine->m_fMaxHeightDelta = m_pCommon->m_fMaxHeight;
    }
}

oCColor oIEntityGpnTraverser::DrawColour(const oCColor& a_cColor) const
{
    // Grey marks a disabled traverser, whatever colour the caller asked for.
    return IsEnabled() ? a_cColor : oCColor(0.75f, 0.75f, 0.75f, 1.0f);
}

void oIEntityGpnTraverser::DrawArcOrCircle(oIDebugDrawer& a_rDrawer, const oCVec3& a_v3Centre,
                                           const oCVec3& a_v3Facing, const oCColor& a_cColor, float a_fRadius,
                                           float a_fAngle)
{
    // From FullCircleAngle upwards the facing no longer matters, and the circle lies flat around
    // the vertical Y axis.
    if (a_fAngle >= FullCircleAngle)
        a_rDrawer.DrawCircleAbout(a_v3Centre, a_fRadius, oCVec3(0.0f, 1.0f, 0.0f), a_cColor);
    else
        oDrawDebugArc(a_rDrawer, a_v3Centre, a_v3Facing, a_cColor, a_fRadius, a_fAngle);
}
