/*
 * Provides the base behaviour of a game that the engine drives: it runs a stack of game states and
 * offers them cameras, key and mouse queries and picking on the ground plane. Setup,
 * CreateUiDesktop and OnActivate prepare the run, then each Update steps the stack and reports
 * whether states remain. The last frame time is shared: activation, update and deactivation store
 * it, and the push and pop variants without a time read it. The direction and ray helpers work
 * only from their arguments, so they can be used without a running game.
 */
#include "Engine/Game/oIGame.h"
#include "Kernel/Memory/oCLifeGuardArray.h"

#include "Common/Files/oSIniFile.h"
#include "Kernel/Diagnostics/oUserMessage.h"
#include "Common/Reflection/oCMetaClassCategory.h"
#include "Common/Reflection/oIMetaClass.h"
#include "Engine/Application/oCEngineSettings.h"
#include "Engine/Application/oCursor.h"
#include "Engine/Application/oIEngine.h"
#include "Engine/Application/oSUIManager.h"
#include "Engine/Application/oSystemServices.h"
#include "Engine/Game/Achievements/oCLocalGameInfo.h"
#include "Engine/Game/Saves/oSSaveSystem.h"
#include "Engine/Game/oCGameUiDesktop.h"
#include "Engine/Input/oInputKeys.h"
#include "Engine/Render/Pipeline/oCGfxView.h"
#include "Engine/Render/Pipeline/oCRenderPipeline.h"
#include "Engine/Render/Pipeline/oCViewRenderLayer.h"
#include "Engine/World/GameObjects/oCGameObject.h"
#include "Engine/World/GameObjects/oCGoComponent.h"
#include "Engine/World/Levels/oCGameLevel.h"
#include "Engine/Game/oIGameState.h"
#include "Engine/UiToolkit/oCUIDesktop.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

oMETA_CLASS_DEFINE_ABSTRACT(oIGame, 5789, oISerializable, oEMetaRoute::Virtual)

namespace
{
// The keep-awake request is process-wide and made once, however many games
// or activations there are.
bool s_bGameKeepAwakeRequested = false;

// The class id of the game scene, whose class lives with the scenes.
constexpr uint32_t s_uGameSceneClassId = 0x1563F91;

// Whether the class name is "oC" followed by the prefix (compared over the
// prefix's length); a class named exactly "oC" compares as the empty text.
bool GameCategoryNameMatches(const char* a_pName, const char* a_pPrefix)
{
    if (std::strncmp(a_pName, "oC", 2) != 0)
        return false;
    // An empty prefix compares zero characters and accepts every name that starts with "oC".
    // GetClassPrefix returns that in the base, so there the choice rests on the base classes
    // alone.
    return std::strncmp(a_pName + 2, a_pPrefix, std::strlen(a_pPrefix)) == 0;
}

bool GameCategoryIsDefault(const oCMetaClassCategory& a_rCategory)
{
    const oCMetaClassCategory& rDefault = oGetDefaultMetaClassCategory();
    // Both name and icon must match: a category with the default name but its own icon counts as
    // chosen, and RegisterGameCategory leaves it alone.
    return a_rCategory.m_sName == rDefault.m_sName && a_rCategory.m_sIconPath == rDefault.m_sIconPath;
}
// Forgets a synchronisable's source, its synchronised flag and field list,
// and puts its default mode to the first value.
void GameResetSynchronizable(oISynchronizable& a_rObject)
{
    a_rObject.DetachFromSource();
    a_rObject.SetSynchronized(false);
    a_rObject.SetDefaultMode(oISynchronizable::oEMode::Desync);
}
} // namespace

void oIGame::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Game"));
}

oIGame::oIGame()
{
    // The stack needs its way back to the game before the first state is pushed.
    m_oStack.m_pGame = this;
    m_oFreeCamera.SetPositionTarget(oCVec3{100.0f, 30.0f, 80.0f}, oCVec3{0.0f, 0.0f, 0.0f});
    // Read back after SetPositionTarget, so the controller's start pose equals the pose just set;
    // copied earlier, it would hold the previous one.
    m_oFreeCamera.m_v3ControllerStartPosition = m_oFreeCamera.m_v3Position;
    m_oFreeCamera.m_v3ControllerStartTarget = m_oFreeCamera.m_v3Target;
}

oIGame::~oIGame() = default;

void oIGame::RegisterGameCategory(const oSTime&)
{
    const oCTVector<oIMetaClass*>* pRegistry = oGetMetaClassRegistry();
    if (!pRegistry)
        return;
    // The bases whose classes the game tags; a base not registered (its
    // library is not linked) selects nothing.
    oIMetaClass* apBases[2] = {oFindMetaClassByName("oIGameObject"), oFindMetaClassByName("oIEntityCpntSettings")};
    // The prefix and category name come from virtual calls, so a derived game changes what is
    // tagged by overriding them.
    const char* pPrefix = GetClassPrefix();
    const oCMetaClassCategory oCategory(oSStringRef(GetCategoryName()), oSStringRef(""));
    for (uint32_t uIndex = 0; uIndex < pRegistry->Count(); ++uIndex)
    {
        oIMetaClass* pClass = (*pRegistry)[uIndex];
        if (!GameCategoryNameMatches(pClass->GetNameText(), pPrefix))
            continue;
        bool bDerives = false;
        for (oIMetaClass* pBase : apBases)
            bDerives = bDerives || (pBase && pClass->IsKindOf(pBase));
        if (bDerives && GameCategoryIsDefault(oGetMetaClassCategory(pClass)))
            oSetMetaClassCategory(pClass, oCategory);
    }
}

void oIGame::PopAllStates(const oSTime& a_rTime)
{
    // Set before the popping, so that code run while the states go already gets true from
    // IsEnding. This class does not clear it again.
    m_bEnding = true;
    PopAllGameStates(m_oStack, a_rTime);
}

void oIGame::Setup(oIGameState*)
{
    oIEngine* pEngine = oGetEngine();
    if (!pEngine)
        return;
    // A "StartScreenIndex" names one of the screens the engine lists.
    oCTVector<oCString> vScreens;
    pEngine->ListScreenNames(vScreens);
    // These pointers refer to the texts inside vScreens, which must stay unchanged until the
    // request is built. The request then holds its own copy of the chosen name.
    std::vector<const char*> vpNames;
    for (uint32_t i = 0; i < vScreens.Count(); ++i)
        vpNames.push_back(vScreens[i].GetText());
    const oSDisplayRequest oRequest = oReadGameDisplayRequest(
        oCEngineSettings::Get().GetSettingsFilePath(), vScreens.Count(), vpNames.empty() ? nullptr : vpNames.data());
    pEngine->m_sDisplayName = oRequest.m_sScreenName;
    pEngine->m_bFullscreen = oRequest.m_bFullScreen;
    pEngine->m_bWindowed = oRequest.m_bWindowed;
}

void oIGame::CreateSceneLayer(oCGfxView* a_pView, int32_t)
{
    oCRenderPipeline* pPipeline = a_pView != nullptr ? a_pView->GetPipeline() : nullptr;
    if (pPipeline == nullptr)
        return;
    oCViewRenderLayer* pLayer = new oCViewRenderLayer("scene");
    pPipeline->AddLayer(pLayer);
    pLayer->AddOpaquePass();
    pLayer->AddTransparentPass();
    pLayer->AddAdditivePass();
    pLayer->AddDebugDrawPass();
    pLayer->m_bInUse = true;
}

void oIGame::ForwardToPipeline(oCGfxView* a_pView, uint32_t a_uValue)
{
    if (oCRenderPipeline* pPipeline = a_pView != nullptr ? a_pView->GetPipeline() : nullptr)
        pPipeline->SetSceneLayerValue(a_uValue);
}

void oIGame::ResetSynchronization(oCGameLevel* a_pLevel, int32_t, int32_t)
{
    if (!m_bSynchronizationResetEnabled || a_pLevel == nullptr)
        return;
    // The objects of the level now, each guarded before any call: dropping
    // a parent tells the object (its pointer's owner), whose handler may
    // destroy objects, add some (they wait) or build one in a destroyed
    // one's storage (another object: passed over).
    const oCTVector<oCGameObject*> vpObjects(a_pLevel->GetObjects());
    oCLifeGuardArray oAlive(vpObjects.Count());
    for (uint32_t i = 0; i < vpObjects.Count(); ++i)
        if (vpObjects[i] != nullptr)
            oAlive.Guard(i, vpObjects[i]->GetObjectLife());
    for (uint32_t i = 0; i < vpObjects.Count(); ++i)
    {
        oCGameObject* pObject = vpObjects[i];
        // IsAlive is asked before the pointer is followed, because the work on an earlier object
        // may have destroyed this one.
        if (!oAlive.IsAlive(i) || !pObject->HasSyncParent())
            continue;
        pObject->SetHasSyncParent(false);
        // A path that names no object (empty, or a scope with no name) is
        // kept as it is.
        const oSStringRef oPath = pObject->GetSyncParent().GetPath();
        // The length is tested first, since an empty path has no last character to read. A path
        // such as "Room:Door" is dropped, while "Room:" stays.
        if (oPath.Length() != 0 && oPath[oPath.Length() - 1] != ':')
        {
            pObject->ClearSyncParent();
            // Asked again because a handler run by ClearSyncParent may have destroyed this very
            // object; going on would touch freed memory.
            if (!oAlive.IsAlive(i))
                continue;
        }
        GameResetSynchronizable(*pObject);
        // Components that live inside the object (members) are reset with it.
        const char* pBegin = reinterpret_cast<const char*>(pObject);
        // The size comes from the object's actual class, so components that are members of a
        // derived class fall within the range too. Without that information only the base part is
        // covered.
        const oSMetaSizeAlign* pSize = pObject->GetMetaClass() ? pObject->GetMetaClass()->GetSizeAlign() : nullptr;
        const char* pEnd = pBegin + (pSize != nullptr ? pSize->m_uSize : sizeof(oCGameObject));
        const oCTVector<oCGoComponent*>& rvpComponents = pObject->GetComponents();
        for (uint32_t c = 0; c < rvpComponents.Count(); ++c)
        {
            const char* pComponent = reinterpret_cast<const char*>(rvpComponents[c]);
            // A component belongs to the object when its address lies in the half-open range from
            // pBegin to pEnd. For an object at 1000 with 200 bytes, a component at 1040 is reset
            // and one at 1200, allocated elsewhere, is left as it is.
            if (rvpComponents[c] != nullptr && pComponent >= pBegin && pComponent < pEnd)
                GameResetSynchronizable(*rvpComponents[c]);
        }
    }
}

void oIGame::CreateUiDesktop()
{
    // Both pointers are refreshed on each call, even when the desktop already exists and the next
    // test ends the method.
    m_pLocalGameInfo = oGetLocalGameInfo();
    m_pUiManager = oGetUIManager();
    if (m_pUiDesktop || !m_pUiManager || m_pUiManager->m_vpDesktops.Count() == 0)
        return;
    oCUIDesktop* pRoot = m_pUiManager->m_vpDesktops[0];
    oCGameUiDesktop* pDesktop = new oCGameUiDesktop();
    pRoot->AddChild(pDesktop);
    pDesktop->SetVisible(true, true);
    // Fitting has to follow AddChild, because before it the desktop has no parent to take its size
    // from.
    pDesktop->OnParentResized();
    m_pUiDesktop = pDesktop;
}

bool oIGame::LoadUserProfiles()
{
    return oSetupUserProfiles(oSSaveSystem::Get());
}

bool oIGame::PushState(const oSTime& a_rTime, oIGameState* a_pState)
{
    return m_oStack.Push(a_rTime, a_pState);
}

oIMetaClass* oIGame::GetGameSceneClass() const
{
    return oFindMetaClassById(s_uGameSceneClassId);
}

oIMetaClass* oIGame::GetRootStateClass() const
{
    return oIGameState::GetStaticMetaClass();
}

const char* oIGame::GetClassPrefix() const
{
    return "";
}

const char* oIGame::GetTypeName() const
{
    return "IGame";
}

const char* oIGame::GetCategoryName() const
{
    return "Game interface";
}

void oIGame::OnActivate(const oSTime& a_rTime)
{
    m_oLastFrameTime = a_rTime;
    m_bActive = true;
    // Repeated activations without a deactivation between them make one system request, as the
    // flag is already set.
    if (!s_bGameKeepAwakeRequested)
    {
        s_bGameKeepAwakeRequested = true;
        oKeepDisplayAwake();
    }
}

void oIGame::OnQuitRequested()
{
    // The count is read anew on each pass, so the loop stays within the stack if a state's handler
    // shortens it.
    for (uint32_t uIndex = 0; uIndex < m_oStack.m_uCount; ++uIndex)
        m_oStack.m_apStates[uIndex]->OnQuitRequested();
}

void oIGame::OnDeactivate(const oSTime& a_rTime)
{
    m_oLastFrameTime = a_rTime;
    m_bActive = false;
    if (s_bGameKeepAwakeRequested)
    {
        // Clearing the flag lets the next OnActivate make the request again.
        s_bGameKeepAwakeRequested = false;
        oAllowDisplaySleep();
    }
}

bool oIGame::Update(const oSTime& a_rTime)
{
    // Stored before the states run, so a state that pushes or pops without giving a time uses this
    // frame's time and not the last one's.
    m_oLastFrameTime = a_rTime;
    m_oStack.Update(a_rTime);
    // Counted after the update: when the last state is popped during this frame, the answer is
    // false at once.
    return m_oStack.m_uCount != 0;
}

void oIGame::PostUpdate(const oSTime&)
{
}

void oIGame::ForwardToTopState(int32_t a_iValue)
{
    if (oIGameState* pTop = m_oStack.GetTop())
        pTop->HandleEvent(a_iValue);
}

oIGameState* oIGame::FindStateOfClass(const oIMetaClass* a_pClass) const
{
    if (!a_pClass)
        return nullptr;
    // The decrement happens inside the test, which keeps the unsigned index from passing below
    // zero: a count of 3 visits 2, 1, 0, and a count of 0 visits nothing.
    for (uint32_t uIndex = m_oStack.m_uCount; uIndex-- > 0;)
    {
        oIGameState* pState = m_oStack.m_apStates[uIndex];
        if (pState->GetMetaClass()->IsKindOf(const_cast<oIMetaClass*>(a_pClass)))
            return pState;
    }
    return nullptr;
}

void oIGame::SetFreeCamera(bool a_bOn, bool a_bCopyGameCamera, bool a_bDrive)
{
    m_bFreeCameraOn = a_bOn;
    // Switching off clears both flags whatever a_bDrive says, and then a_bCopyGameCamera has no
    // effect either: (false, true, true) leaves the free camera's settings untouched.
    m_bFreeCameraDrives = a_bOn && a_bDrive;
    if (a_bOn && a_bCopyGameCamera)
        m_oFreeCamera.CopySettings(m_oGameCamera);
}

bool oIGame::IsKeyJustPressed(uint32_t a_uCode)
{
    const oSInputKeyState& rKey = oGetInputKeyState(a_uCode);
    // The range test stands first, so no key state is read for a code at or above oInputKeyCount.
    return a_uCode < oInputKeyCount && rKey.IsJustStroke() && !rKey.IsSuppressed();
}

bool oIGame::IsKeyJustReleased(uint32_t a_uCode)
{
    const oSInputKeyState& rKey = oGetInputKeyState(a_uCode);
    return a_uCode < oInputKeyCount && rKey.IsJustReleased() && !rKey.IsSuppressed();
}

bool oIGame::IsKeyHeld(uint32_t a_uCode)
{
    // Suppression is not looked at here, unlike in the two tests above: a key whose event is
    // suppressed still counts as held.
    return a_uCode < oInputKeyCount && oGetInputKeyState(a_uCode).IsHeld();
}

oCVec3 oIGame::GetMousePosition()
{
    const oSInputMouse& rMouse = oGetInputMouse();
    return oCVec3{rMouse.m_afPosition[0], rMouse.m_afPosition[1], 0.0f};
}

oCVec3 oIGame::GetKeyDirection()
{
    const float afStick[2] = {0.0f, 0.0f};
    float afDirection[2];
    ComputeKeyDirection(IsKeyHeld(62), IsKeyHeld(61), IsKeyHeld(60), IsKeyHeld(59), afStick, afDirection);
    // Both axes change sign. Right and up held together give about (0.707, 0.707) from
    // ComputeKeyDirection and (-0.707, 0, -0.707) here.
    return oCVec3{-afDirection[0], 0.0f, -afDirection[1]};
}

oCVec3 oIGame::GetMouseGroundPoint(float a_fHeight) const
{
    const oSInputMouse& rMouse = oGetInputMouse();
    // The game camera is used even while the free camera is on. A window size of zero yields the
    // world origin.
    return IntersectScreenRayWithGround(m_oGameCamera, rMouse.m_afPosition[0], rMouse.m_afPosition[1],
                                        rMouse.m_afWindowSize[0], rMouse.m_afWindowSize[1], a_fHeight);
}

void oIGame::ShowMessage(const char* a_pText)
{
    oShowMessageWithCursor(a_pText);
}

bool oIGame::CanTopStateClose() const
{
    oIGameState* pTop = GetTopState();
    return pTop == nullptr || pTop->CanClose();
}

void oIGame::ComputeKeyDirection(bool a_bRight, bool a_bLeft, bool a_bUp, bool a_bDown, const float a_afPadStick[2],
                                 float a_afOut[2])
{
    const int iHeld = int(a_bRight) + int(a_bLeft) + int(a_bUp) + int(a_bDown);
    if (iHeld == 0)
    {
        // The stick is passed on as it is, without normalising; a null stick counts as centred.
        a_afOut[0] = a_afPadStick ? a_afPadStick[0] : 0.0f;
        a_afOut[1] = a_afPadStick ? a_afPadStick[1] : 0.0f;
        return;
    }
    // With opposite keys held, right wins over left and up over down; they do not cancel out.
    a_afOut[0] = a_bRight ? 1.0f : (a_bLeft ? -1.0f : 0.0f);
    a_afOut[1] = a_bUp ? 1.0f : (a_bDown ? -1.0f : 0.0f);
    // Keeps diagonals from being faster than straight movement: right and up give (1, 1), of
    // length 1.414, which becomes about (0.707, 0.707). Right and left give (1, 0), which the
    // division leaves unchanged.
    if (iHeld >= 2)
    {
        const float fSquared = a_afOut[0] * a_afOut[0] + a_afOut[1] * a_afOut[1];
        const float fLength = std::sqrt(fSquared);
        if (fSquared >= 4e-12f && fLength > 1e-4f)
        {
            a_afOut[0] /= fLength;
            a_afOut[1] /= fLength;
        }
    }
}

oCVec3 oIGame::IntersectHorizontalPlane(const oCVec3& a_rOrigin, const oCVec3& a_rDirection, float a_fHeight)
{
    // Protects the division below. The limit applies to the raw y component, so it depends on the
    // length of the direction passed in. A caller cannot tell this result from a real hit at the
    // origin.
    if (std::fabs(a_rDirection.m_fY) <= 1e-6f)
        return oCVec3{};
    // The factor may be negative, so a plane behind the origin of the ray is hit as well. From (0,
    // 10, 0) along (1, -2, 0) to height 0 the factor is 5 and the point is (5, 0, 0).
    const float fT = (a_fHeight - a_rOrigin.m_fY) / a_rDirection.m_fY;
    return oCVec3{a_rOrigin.m_fX + a_rDirection.m_fX * fT, a_fHeight, a_rOrigin.m_fZ + a_rDirection.m_fZ * fT};
}

oCVec3 oIGame::ComputeGroundMovement(const oCCamera& a_rCamera, const float a_afDirection[2])
{
    // Dropping the height difference and normalising makes the speed independent of how steeply
    // the camera looks down.
    oCVec3 v3Forward{a_rCamera.m_v3Target.m_fX - a_rCamera.m_v3Position.m_fX, 0.0f,
                     a_rCamera.m_v3Target.m_fZ - a_rCamera.m_v3Position.m_fZ};
    const float fLength = v3Forward.Length();
    if (fLength > 1e-6f)
        v3Forward = oCVec3{v3Forward.m_fX / fLength, 0.0f, v3Forward.m_fZ / fLength};
    else
        v3Forward = oCVec3{0.0f, 0.0f, -1.0f};
    // Right is the forward vector turned a quarter about the vertical axis. A camera at (0, 10,
    // 10) aimed at the world origin has forward (0, 0, -1) and right (1, 0, 0), so the direction
    // (1, 0) moves along +x.
    const oCVec3 v3Right{-v3Forward.m_fZ, 0.0f, v3Forward.m_fX};
    return oCVec3{v3Right.m_fX * a_afDirection[0] + v3Forward.m_fX * a_afDirection[1], 0.0f,
                  v3Right.m_fZ * a_afDirection[0] + v3Forward.m_fZ * a_afDirection[1]};
}

oCVec3 oIGame::IntersectScreenRayWithGround(const oCCamera& a_rCamera, float a_fScreenX, float a_fScreenY,
                                            float a_fScreenWidth, float a_fScreenHeight, float a_fHeight)
{
    // The negated form turns away NaN sizes along with zero and negative ones, before they reach
    // the divisions below.
    if (!(a_fScreenWidth > 0.0f) || !(a_fScreenHeight > 0.0f))
        return oCVec3{};
    oCMatrix4 m4Inverse;
    if (!m4Inverse.TryInvert(a_rCamera.GetViewProjection(a_fScreenWidth, a_fScreenHeight)))
        return oCVec3{};
    // Pixels become the range -1 to 1, with y flipped because screen y grows downwards. In an 800
    // by 600 window, (400, 0) becomes (0, 1), the middle of the top edge.
    const float fX = 2.0f * a_fScreenX / a_fScreenWidth - 1.0f;
    const float fY = 1.0f - 2.0f * a_fScreenY / a_fScreenHeight;
    const oCVec3 v3Near = m4Inverse.TransformPointProjective(oCVec3{fX, fY, -1.0f});
    const oCVec3 v3Far = m4Inverse.TransformPointProjective(oCVec3{fX, fY, 1.0f});
    // The direction spans the whole way from near to far point and is not normalised, so a factor
    // of 0 means the near point and 1 the far point. Hits outside that span are returned too.
    return IntersectHorizontalPlane(v3Near, v3Far - v3Near, a_fHeight);
}

bool oIGame::IsKeepAwakeRequested()
{
    return s_bGameKeepAwakeRequested;
}

oSDisplayRequest oReadGameDisplayRequest(const oSIniFile& a_rSettings, uint32_t a_uScreenCount,
                                             const char* const* a_ppScreenNames)
{
    oSDisplayRequest oRequest;
    int iScreen = 0;
    // The sign is checked before the cast to unsigned. With two screens, index 1 takes the second
    // name, while 2 or -1 leaves the name empty.
    if (a_rSettings.GetInt("Render", "StartScreenIndex", &iScreen) && iScreen >= 0 &&
        static_cast<uint32_t>(iScreen) < a_uScreenCount && a_ppScreenNames)
    {
        const char* pName = a_ppScreenNames[iScreen];
        oRequest.m_sScreenName.AssignCStr(pName ? pName : "");
        oRequest.m_bWindowed = true;
    }
    int iFullScreen = 0;
    if (!a_rSettings.GetInt("Render", "FullScreen", &iFullScreen))
        iFullScreen = 0;
    // Any value other than 0 means full screen, so 2 and -1 do as well. The two flags are written
    // as opposites, and this setting alone decides them.
    oRequest.m_bFullScreen = iFullScreen != 0;
    oRequest.m_bWindowed = iFullScreen == 0;
    return oRequest;
}
