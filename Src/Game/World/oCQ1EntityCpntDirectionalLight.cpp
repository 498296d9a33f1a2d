/*
 * Drives a directional light from its settings and from the values of the main render pipeline,
 * and can keep its shadow box in front of the game camera. Each post-update first fills the light,
 * then moves the entity if asked; the placement needs the shadow width and height that the first
 * step wrote. Turning or moving the entity runs listeners that may destroy it together with this
 * component, so a false result is passed up and nothing is touched after it.
 */
#include "Game/World/oCQ1EntityCpntDirectionalLight.h"

#include "Kernel/Math/oVectorSerialize.h"
#include "Kernel/Serialize/oISerializer.h"
#include "Common/Reflection/oCMetaClassCategory.h"
#include "Engine/Application/oCEngineSettings.h"
#include "Engine/Application/oIEngine.h"
#include "Engine/Camera/oCCamera.h"
#include "Engine/Entities/oCEntity.h"
#include "Engine/Game/oIGame.h"
#include "Engine/Render/Pipeline/oMainRenderView.h"
#include "Game/World/Render/oCQ1RenderPipeline.h"

#include <algorithm>
#include <cmath>

oMETA_CLASS_DEFINE_CONCRETE(oCQ1EntityCpntDirectionalLightSettings, oCQ1EntityCpntDirectionalLightSettings::ClassId,
                            oIEntityCpntLightSettings, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCQ1EntityCpntDirectionalLight, oCQ1EntityCpntDirectionalLight::ClassId,
                            oIEntityCpntLight, oEMetaRoute::Virtual)

namespace
{
// The part after truncation towards zero, with the sign of its argument.
float SignedFraction(float a_f)
{
    // Keeps the sign: 2.75 gives 0.75 and -2.75 gives -0.75. Subtracting it therefore moves a
    // value towards zero on either side.
    return a_f - std::trunc(a_f);
}
} // namespace

void oCQ1EntityCpntDirectionalLightSettings::RegisterMembers(oCMetaClass* a_pClass)
{
    oSetMetaClassCategory(a_pClass, oGetGraphicMetaClassCategory());
    a_pClass->SetLabel(oSStringRef("Korvel1 directional light"));
    a_pClass->SetVersion(1, 0);
}

bool oCQ1EntityCpntDirectionalLightSettings::Serialize(oISerializer& a_rSerializer)
{
    oISerializer& s = a_rSerializer;
    // Fields are read by position, and this order differs from the order of the members in the
    // class. A failure part way leaves the earlier fields already overwritten.
    if (!oIEntityCpntLightSettings::Serialize(s) || !s.SerializeFloat(&m_fNearPlane, nullptr) ||
        !s.SerializeFloat(&m_fFarPlane, nullptr) || !oSerializeVec2(s, m_v2BoxSize) ||
        !s.SerializeBool(&m_bFollowCamera, nullptr) || !s.SerializeBool(&m_bRefreshOrientation, nullptr) ||
        !s.SerializeBool(&m_bSpareFlag, nullptr) || !s.SerializeFloat(&m_fAlternateFar, nullptr) ||
        !s.SerializeInt32(&m_eMode, nullptr))
        return false;
    // A negative mode is no mode either.
    if (m_eMode < 0 || m_eMode >= ModeCount)
        return false;
    // Reached only with a valid mode, so a refused one leaves these two flags unread.
    return s.SerializeBool(&m_bOnlyInExtent, nullptr) && s.SerializeBool(&m_bUseAlternateFar, nullptr);
}

oIMetaClass* oCQ1EntityCpntDirectionalLightSettings::GetCpntMetaClass() const
{
    return oCQ1EntityCpntDirectionalLight::GetStaticMetaClass();
}

oIEntityCpnt* oCQ1EntityCpntDirectionalLightSettings::CreateCpnt() const
{
    return new oCQ1EntityCpntDirectionalLight(this);
}

void oCQ1EntityCpntDirectionalLight::OnPostUpdate(const oSTime& a_rTime)
{
    oIEntityCpntLight::OnPostUpdate(a_rTime);
    // False means the component no longer exists, so even the settings must not be read after it.
    if (!UpdateLight())
        return;
    const oCQ1EntityCpntDirectionalLightSettings& rSettings = SunSettings();
    if (rSettings.m_bFollowCamera || rSettings.m_bRefreshOrientation)
        (void)FollowCamera(); // the last step: nothing follows
}

oCQ1EntityCpntDirectionalLight* oCQ1EntityCpntDirectionalLight::FindDirectionalLightCpnt(const oCEntity* a_pEntity,
                                                                                         std::uint32_t a_uKey)
{
    return a_pEntity != nullptr ? a_pEntity->FindCpnt<oCQ1EntityCpntDirectionalLight>(a_uKey, false) : nullptr;
}

bool oCQ1EntityCpntDirectionalLight::UpdateLight()
{
    // The base settings go in first, so that the assignments below, and the pipeline's colour and
    // intensity, have the last word.
    ApplyLightSettings();
    const oCQ1EntityCpntDirectionalLightSettings& rSettings = SunSettings();
    m_oLight.m_fShadowNear = rSettings.m_fNearPlane;
    m_oLight.m_fShadowFar = rSettings.m_fFarPlane;
    m_oLight.m_fFarOverride = rSettings.m_fAlternateFar;
    m_oLight.m_uShadowMode = std::uint32_t(rSettings.m_eMode);
    m_oLight.m_bBounded = false;
    m_oLight.m_bFarOverrideEnabled = rSettings.m_bUseAlternateFar;
    const auto* pPipeline = dynamic_cast<const oCQ1RenderPipeline*>(oGetMainRenderPipeline());
    // Without this kind of pipeline the light keeps what was set so far, and the entity is not
    // turned. That is still a success: false is kept for a destroyed component.
    if (!pPipeline)
        return true;
    const oCQ1DirectionalParamValues oValues = pPipeline->GetDirectionalValues();
    // The entity is turned before the remaining light fields are written, because m_oLight is part
    // of this component and goes with it if a listener destroys the entity.
    if (m_pEntity && !m_pEntity->SetOrientation(oValues.m_qRotation))
        return false;
    m_oLight.m_cColor = oValues.m_cColor;
    m_oLight.m_fDiffuseIntensity = oValues.m_fIntensity;
    // The fallback to 1 keeps the box from having no area, or a negative one. Both sides are
    // equal, so the box is square.
    const float fSide = oValues.m_fExtent > 0.0f ? oValues.m_fExtent : 1.0f;
    m_oLight.m_fShadowWidth = fSide;
    m_oLight.m_fShadowHeight = fSide;
    return true;
}

oCVec3 oCQ1EntityCpntDirectionalLight::PlaceForCamera(const oCCamera& a_rCamera, const oCQuaternion& a_qOrientation,
                                                      float a_fBoxWidth, float a_fBoxHeight, float a_fShadowMapSize)
{
    // The three axes are the rotated unit axes and come out at unit length only for a normalised
    // quaternion. The identity (0, 0, 0, 1) gives right (1, 0, 0), up (0, 1, 0) and forward (0, 0,
    // 1).
    const float fX = a_qOrientation.m_fX, fY = a_qOrientation.m_fY, fZ = a_qOrientation.m_fZ,
                fW = a_qOrientation.m_fW;
    const oCVec3 v3Right(1.0f - 2.0f * (fY * fY + fZ * fZ), 2.0f * (fX * fY + fZ * fW), 2.0f * (fX * fZ - fY * fW));
    const oCVec3 v3Up(2.0f * (fX * fY - fZ * fW), 1.0f - 2.0f * (fX * fX + fZ * fZ), 2.0f * (fY * fZ + fX * fW));
    const oCVec3 v3Forward(2.0f * (fX * fZ + fY * fW), 2.0f * (fY * fZ - fX * fW), 1.0f - 2.0f * (fX * fX + fY * fY));
    // The horizontal viewing direction; none when the camera looks straight
    // up or down (or sits on its target).
    oCVec3 v3Horizontal = a_rCamera.m_v3Target - a_rCamera.m_v3Position;
    // The height is dropped before normalising, so tilting the camera does not shorten the offset
    // ahead of it.
    v3Horizontal.m_fY = 0.0f;
    // Dividing by a length near zero would give a huge or invalid direction.
    if (v3Horizontal.SquaredLength() > oDegenerateSquaredLength)
        v3Horizontal = v3Horizontal * (1.0f / v3Horizontal.Length());
    else
        v3Horizontal = oCVec3();
    // A box of 20 by 10 with a near distance of 0.5 reaches 10.5 ahead, which puts the near edge
    // of the larger side about at the camera's near plane.
    const float fReach = std::max(a_fBoxWidth, a_fBoxHeight) * 0.5f + a_rCamera.m_fNear;
    oCVec3 v3Place = a_rCamera.m_v3Position + v3Horizontal * fReach - v3Forward * BackOff;
    // Moving in whole texels keeps shadow edges from shimmering as the camera moves. With a box
    // side of 20 and a map of 1000 the texel is 0.02; a place at 3.05 along the axis is 152.5
    // texels, so half a texel, 0.01, is taken off and it lands on 3.04.
    if (a_fShadowMapSize > 0.0f)
    {
        const float fTexelWidth = a_fBoxWidth / a_fShadowMapSize;
        const float fTexelHeight = a_fBoxHeight / a_fShadowMapSize;
        // A side of zero would make the texel zero and the division below invalid, so that axis is
        // left as it is.
        if (fTexelWidth > 0.0f)
            v3Place = v3Place - v3Right * (fTexelWidth * SignedFraction(oCVec3::Dot(v3Place, v3Right) / fTexelWidth));
        // Up is perpendicular to right, so this shift does not disturb the alignment just made
        // along right.
        if (fTexelHeight > 0.0f)
            v3Place = v3Place - v3Up * (fTexelHeight * SignedFraction(oCVec3::Dot(v3Place, v3Up) / fTexelHeight));
    }
    return v3Place;
}

bool oCQ1EntityCpntDirectionalLight::FollowCamera()
{
    if (!m_pEntity)
        return true;
    // Read before the move and kept as a local value, since it serves both to place the light and
    // to be set again at the end.
    const oCQuaternion qOrientation = m_pEntity->GetOrientation();
    if (SunSettings().m_bFollowCamera)
    {
        oIEngine* pEngine = oGetEngine();
        auto* pGame = pEngine ? dynamic_cast<oIGame*>(pEngine->GetGame()) : nullptr;
        // Without an engine or a game there is no camera to follow: the entity stays where it is
        // and only its orientation is set again.
        if (pGame)
        {
            const float fMapSize =
                float(m_oLight.m_uFurtherSetting) * float(oCEngineSettings::Get().GetValues().m_iShadowMapSize);
            // Must stop on false, as m_pEntity is a member of a component that may just have been
            // destroyed.
            if (!m_pEntity->SetPosition(PlaceForCamera(pGame->GetGameCamera(), qOrientation,
                                                       m_oLight.m_fShadowWidth, m_oLight.m_fShadowHeight, fMapSize),
                                        ""))
                return false;
        }
    }
    // Runs for either flag, so refresh orientation alone comes straight here without moving the
    // entity.
    return m_pEntity->SetOrientation(qOrientation);
}
