/*
 * Turns pad input into component activation and ground directions, once per pre-update. Link
 * resolution looks up the button components and gives each action its key; activation then
 * switches the actions on and registers the update that reads them. In that update the buttons are
 * handled first, then the camera is looked up once and shared by both sticks, so their directions
 * use the same axes. Activating a component or publishing a direction can end this object's life,
 * so each such call is followed by a check or is the last one.
 */
#include "Engine/Entities/Action/oCEntityCpntBasicPadController.h"

#include "Kernel/Serialize/oISerializer.h"
#include "Engine/Camera/oCCamera.h"
#include "Engine/Entities/oCEntitySceneContext.h"
#include "Engine/Game/oIGame.h"
#include "Engine/World/Scene/oCGameScene.h"

#include <cmath>

oMETA_CLASS_DEFINE_CONCRETE(oCEntityCpntBasicPadControllerSettings, oCEntityCpntBasicPadControllerSettings::ClassId,
                            oIEntityCpntSettings, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCEntityCpntBasicPadController, oCEntityCpntBasicPadController::ClassId, oIEntityCpnt,
                            oEMetaRoute::Virtual)

namespace
{
const char* const s_apPadControllerActionNames[oCEntityCpntBasicPadControllerSettings::ButtonCount] = {
    "First pad button 0 QuadDown", "First pad button 1 QuadRight", "First pad button 2 QuadLeft",
    "First pad button 3 QuadUp"};

// The horizontal part of a vector, of unit length; false (left as it is)
// when it has none to speak of.
bool PadControllerFlatten(oCVec3& a_rv3)
{
    const float fLength = std::sqrt(a_rv3.m_fX * a_rv3.m_fX + a_rv3.m_fZ * a_rv3.m_fZ);
    // Written as a negated test so that a NaN length fails too, and the finite test rejects an
    // overflowed one. As an example, (3, 5, 4) has a horizontal length of 5 and becomes (0.6, 0,
    // 0.8).
    if (!(fLength > 1e-6f) || !std::isfinite(fLength))
        return false;
    a_rv3 = oCVec3(a_rv3.m_fX / fLength, 0.0f, a_rv3.m_fZ / fLength);
    return true;
}
} // namespace

void oCEntityCpntBasicPadControllerSettings::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Basic Pad Controller"));
    a_pClass->SetVersion(1, 0);
}

oCEntityCpntBasicPadControllerSettings::oCEntityCpntBasicPadControllerSettings()
{
    for (oCEntityCpntPicker& r : m_aButtonCpnts)
        r.m_pOwner = this;
}

bool oCEntityCpntBasicPadControllerSettings::Serialize(oISerializer& a_rSerializer)
{
    if (!oIEntityCpntSettings::Serialize(a_rSerializer))
        return false;
    for (oCEntityCpntPicker& r : m_aButtonCpnts)
        if (!a_rSerializer.SerializeObject(&r, nullptr))
            return false;
    return true;
}

oIMetaClass* oCEntityCpntBasicPadControllerSettings::GetCpntMetaClass() const
{
    return oCEntityCpntBasicPadController::GetStaticMetaClass();
}

oIEntityCpnt* oCEntityCpntBasicPadControllerSettings::CreateCpnt() const
{
    return new oCEntityCpntBasicPadController(this);
}

// --- runtime -----------------------------------------------------------------

oCEntityCpntBasicPadController::oCEntityCpntBasicPadController(const oCEntityCpntBasicPadControllerSettings* a_pSettings)
    : oIEntityCpnt(a_pSettings), m_oFirstStick(true), m_oSecondStick(false)
{
    for (oSVirtualStickKeys* p : {&m_oFirstStick, &m_oSecondStick})
        for (std::uint32_t& ruKey : p->m_auKeys)
            ruKey = 0;
    for (std::uint32_t i = 0; i < oCEntityCpntBasicPadControllerSettings::ButtonCount; ++i)
        m_aButtons[i].m_sName.AssignCStr(s_apPadControllerActionNames[i]);
}

oCEntityCpntOutput* oCEntityCpntBasicPadController::GetOutput(std::uint32_t a_uId)
{
    if (a_uId == FirstStickOutputId)
        return &m_oFirstStickOutput;
    if (a_uId == SecondStickOutputId)
        return &m_oSecondStickOutput;
    return oIEntityCpnt::GetOutput(a_uId);
}

void oCEntityCpntBasicPadController::_ResolveLinks()
{
    oIEntityCpnt::_ResolveLinks();
    const oCEntityCpntBasicPadControllerSettings& r = Settings();
    for (std::uint32_t i = 0; i < oCEntityCpntBasicPadControllerSettings::ButtonCount; ++i)
    {
        m_apButtonCpnts[i] = r.m_aButtonCpnts[i].Resolve(m_pEntity);
        // One index ties together the picker, the action name and the key, so these must keep the
        // same order: index 2 is the third picker, "QuadLeft" and key 94 + 2 = 96.
        m_aButtons[i].SetKey(0, std::uint16_t(FirstButtonKey + i), oSInputModifiers());
    }
}

void oCEntityCpntBasicPadController::_UnresolveLinks()
{
    for (oIEntityCpnt*& rp : m_apButtonCpnts)
        rp = nullptr;
    oIEntityCpnt::_UnresolveLinks();
}

void oCEntityCpntBasicPadController::_OnActivate()
{
    // Actions that are already active are left alone, so none is activated a second time.
    for (oSInputAction& r : m_aButtons)
        if (!r.IsActive())
            r.Activate();
    _RegisterPreUpdate(PrePriority);
}

void oCEntityCpntBasicPadController::_OnDeactivate()
{
    _UnregisterPreUpdate();
    for (oSInputAction& r : m_aButtons)
        r.Deactivate();
}

const oCCamera* oCEntityCpntBasicPadController::FindCamera() const
{
    if (m_pEntity == nullptr || m_pEntity->m_pSceneContext == nullptr)
        return nullptr;
    // Either cast may give null, for a scene that is not a game scene or a game of another type,
    // and the caller then falls back to the world's axes. The camera belongs to the game; the
    // pointer is fetched anew on each update and not stored.
    const oCGameScene* pScene = dynamic_cast<const oCGameScene*>(m_pEntity->m_pSceneContext->GetScene());
    oIGame* pGame = pScene ? dynamic_cast<oIGame*>(pScene->GetGame()) : nullptr;
    return pGame ? &pGame->GetGameCamera() : nullptr;
}

oCVec3 oCEntityCpntBasicPadController::ComputeGroundDirection(const oCCamera* a_pCamera, float a_fX, float a_fY)
{
    // A NaN stick value also ends here, as the comparison is then false. A stick at (0.05, 0.05)
    // has a squared length of 0.005 and counts as centred.
    if (!(a_fX * a_fX + a_fY * a_fY > DeadZoneSquared))
        return oCVec3();
    // v3Right points to the left of the screen, as does up cross view below: up (0, 1, 0) and view
    // (0, 0, -1) give (-1, 0, 0). The final sum negates the stick's x to make up for this, so the
    // sign must not be changed in one place only.
    oCVec3 v3Forward(0.0f, 0.0f, -1.0f);
    oCVec3 v3Right(-1.0f, 0.0f, 0.0f);
    if (a_pCamera != nullptr)
    {
        const oCVec3 v3View = a_pCamera->m_v3Target - a_pCamera->m_v3Position;
        oCVec3 v3F = v3View;
        oCVec3 v3R = oCVec3::Cross(a_pCamera->m_v3Up, v3View);
        const bool bForward = PadControllerFlatten(v3F);
        const bool bRight = PadControllerFlatten(v3R);
        // One axis gives the other (a quarter turn about y).
        if (bForward && bRight)
        {
            v3Forward = v3F;
            v3Right = v3R;
        }
        else if (bForward)
        {
            v3Forward = v3F;
            v3Right = oCVec3(v3F.m_fZ, 0.0f, -v3F.m_fX);
        }
        else if (bRight)
        {
            // Reached when the camera looks straight down or up but its up vector is not parallel
            // to the view. With view (0, -1, 0) and up (0, 0, -1) the cross product is (-1, 0, 0),
            // and the forward axis derived from it is (0, 0, -1).
            v3Right = v3R;
            v3Forward = oCVec3(-v3R.m_fZ, 0.0f, v3R.m_fX);
        }
    }
    // While the two axes are perpendicular the result is as long as the stick value, so a
    // half-pushed stick gives a half-length direction. With the default axes a stick at (0, -1)
    // gives (0, 0, -1).
    return oCVec3(-a_fY * v3Forward.m_fX - a_fX * v3Right.m_fX, 0.0f, -a_fY * v3Forward.m_fZ - a_fX * v3Right.m_fZ);
}

void oCEntityCpntBasicPadController::OnPreUpdate(const oSTime&)
{
    // The buttons' components and the receivers may destroy this one.
    const oCLifeGuard oAlive(GetLife());
    for (std::uint32_t i = 0; i < oCEntityCpntBasicPadControllerSettings::ButtonCount; ++i)
        if (m_apButtonCpnts[i] != nullptr)
        {
            oSetEntityCpntActive(m_apButtonCpnts[i], m_aButtons[i].IsPressed());
            if (!oAlive.IsAlive())
                return;
        }
    const oCCamera* pCamera = FindCamera();
    float fX = 0.0f, fY = 0.0f;
    m_oFirstStick.GetValue(fX, fY);
    // A false result means this object may be gone, so the second stick must not be touched. A
    // centred stick still publishes its zero vector, which tells receivers to stop.
    if (!m_oFirstStickOutput.PublishVec3(ComputeGroundDirection(pCamera, fX, fY)))
        return;
    m_oSecondStick.GetValue(fX, fY);
    (void)m_oSecondStickOutput.PublishVec3(ComputeGroundDirection(pCamera, fX, fY)); // nothing follows
}
