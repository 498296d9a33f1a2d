#pragma once

#include "Kernel/Math/oCVec3.h"
#include "Kernel/Text/oCTString.h"
#include "Kernel/Time/oSTime.h"
#include "Engine/Application/oIEngineGame.h"
#include "Engine/Camera/oCCamera.h"
#include "Engine/Game/oSGameStateStack.h"

#include <cstdint>

class oCGameLevel;
class oCGameUiDesktop;
class oCGfxView;
class oCLocalGameInfo;
class oIGameState;
class oIMetaClass;
struct oSIniFile;
struct oSUIManager;

// What the game asks of the engine's main window at start: the display to
// open it on (empty: the default), full screen or windowed, at the default
// size.
struct oSDisplayRequest
{
    oCString m_sScreenName;
    bool m_bFullScreen = false;
    bool m_bWindowed = true;
};

// The display request read from the engine settings ("Render"):
// "StartScreenIndex" (read with "%d") picks the screen of that index when it
// is below a_uScreenCount (the screens the render module lists, by name in
// a_ppScreenNames); "FullScreen" ("%d", 0 when absent) then sets full screen
// (not 0) or windowed (0). The chosen screen is kept by the second step.
oSDisplayRequest oReadGameDisplayRequest(const oSIniFile& a_rSettings, uint32_t a_uScreenCount,
                                             const char* const* a_ppScreenNames);

// The engine's game object: the one object through which the engine drives a
// game. It owns the stack of game states (oSGameStateStack), the game and free
// cameras, the pointer to its UI desktop and the activity flag that keeps the
// engine's frame loop alive. The program's game derives from it and overrides
// the naming operations and the per-frame hooks; the bodies here are the
// base behaviour.
//
// Order of a run: created through its meta class (stack empty, inactive) ->
// Setup (root state) -> CreateUiDesktop -> OnActivate -> RegisterGameCategory
// -> PushState (root state) -> every frame Update, then PostUpdate while
// Update answered true -> on quit OnQuitRequested, PopAllStates,
// OnDeactivate -> destroyed by the engine (the states are already freed).
//
// The application shell drives the game only through the operations of its
// own interface oIEngineGame, which this class implements (the shell's
// library sits below this one and does not link it). Main thread only.
class oIGame : public oIEngineGame
{
    oMETA_CLASS_DECLARE(oIGame);

public:
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oIGame();
    // Frees the name; states still on the stack are not freed here (the
    // engine pops them all at quit).
    ~oIGame() override;
    oIGame(const oIGame&) = delete;
    oIGame& operator=(const oIGame&) = delete;

    // Tags the game's own classes with the game's category: every class
    // named "oC" followed by the class prefix that derives from the game
    // object or entity-component settings bases and has no category (or the
    // default one). The time is not used.
    void RegisterGameCategory(const oSTime& a_rTime) override;
    // Sets the ending flag, then pops every state from the top.
    void PopAllStates(const oSTime& a_rTime) override;
    // Engine start: reads the display settings (oReadGameDisplayRequest)
    // into the engine's window fields; the root state is pushed later
    // (PushState) and not kept here.
    void Setup(oIGameState* a_pRootState) override;
    // Engine start, after rendering started: captures the local game
    // information (oGetLocalGameInfo) and the UI manager, creates the game UI desktop under its root window (the main window's
    // desktop), shows it and fits it. Nothing without a root window. The
    // window tree owns the desktop; the game keeps a pointer to it.
    void CreateUiDesktop() override;
    // Loads the user profiles of the process-wide save system into the local
    // game information (oSetupUserProfiles: when the file holds no profile,
    // one named after the user is added and the file saved).
    bool LoadUserProfiles();
    // Rendering start: adds a view render layer named "scene" to the view's
    // pipeline, with its "Opaque", "Transparent" and "Additive" passes and
    // the debug-draw pass, and marks it in use (a root of the render order; a_iKind is not used by the
    // base). Nothing without a view or pipeline. The engine builds the
    // pipeline's render order afterwards.
    void CreateSceneLayer(oCGfxView* a_pView, int32_t a_iKind) override;
    // Hands the value to the view's pipeline (SetSceneLayerValue); nothing
    // without a view or pipeline.
    virtual void ForwardToPipeline(oCGfxView* a_pView, uint32_t a_uValue);
    // Unless the reset is switched off: every object of the level that uses
    // a synchronisation parent stops using it; its parent pointer is
    // unlinked and reset unless its path is empty or ends with ':'; then
    // the object, and each component stored inside it, forgets its
    // synchronisation (source, flag, field list, default mode). The two
    // further arguments are not used.
    virtual void ResetSynchronization(oCGameLevel* a_pLevel, int32_t a_iA, int32_t a_iB);
    void SetSynchronizationResetEnabled(bool a_bEnabled) { m_bSynchronizationResetEnabled = a_bEnabled; }
    // The game's part of a scene's data check: nothing in the base.
    void CheckSceneData(oCGameScene* /*a_pScene*/, uint32_t /*a_uLevel*/, oSCheckReport& /*a_rReport*/) override {}
    // Pushes a state (oSGameStateStack::Push); false when the full stack
    // refused it (the state stays the caller's).
    bool PushState(const oSTime& a_rTime, oIGameState* a_pState) override;
    // The scene class the game uses; the root state's default class.
    virtual oIMetaClass* GetGameSceneClass() const;
    oIMetaClass* GetRootStateClass() const override;
    // Naming: the class-name prefix of the game's classes (empty in the
    // base), the game's name ("IGame") and its class category ("Game
    // interface").
    virtual const char* GetClassPrefix() const;
    const char* GetTypeName() const override;
    virtual const char* GetCategoryName() const;
    // Stores the time and marks the game active; the first activation asks
    // the system to keep the display awake.
    void OnActivate(const oSTime& a_rTime) override;
    // Tells every state, bottom to top, that the application quits.
    void OnQuitRequested() override;
    // Stores the time and clears the active mark; withdraws the keep-awake
    // request when this game made it.
    void OnDeactivate(const oSTime& a_rTime) override;
    // Stores the time as the last frame time and runs the state update from
    // the bottom state; answers whether states remain.
    bool Update(const oSTime& a_rTime) override;
    // Empty in the base.
    void PostUpdate(const oSTime& a_rTime) override;
    // Hands the value to the top state's HandleEvent; nothing when empty.
    virtual void ForwardToTopState(int32_t a_iValue);

    // Whether the game is between OnActivate and OnDeactivate; the engine
    // ends its frames while it is not.
    bool IsActive() const override { return m_bActive; }
    // The time the last update, activation or deactivation received.
    oSTime GetLastFrameTime() const override { return m_oLastFrameTime; }
    uint32_t GetStateCount() const override { return m_oStack.m_uCount; }

    // The variants without a time use the last frame time.
    bool PushState(oIGameState* a_pState) { return PushState(m_oLastFrameTime, a_pState); }
    void PopTopState() { m_oStack.PopTop(m_oLastFrameTime); }

    // The first state from the top whose class is a_pClass or derives from
    // it; null when none.
    oIGameState* FindStateOfClass(const oIMetaClass* a_pClass) const;
    oIGameState* GetTopState() const { return m_oStack.GetTop(); }
    // Whether the top state lets the main window close (CanClose); true
    // without states.
    bool CanTopStateClose() const override;
    const oSGameStateStack& GetStateStack() const { return m_oStack; }
    bool IsEnding() const { return m_bEnding; }

    // Cameras. The game's views use the free camera while it is on.
    // SetFreeCamera stores on, and drive only together with on; with on and
    // copy the game camera's settings are copied into the free camera.
    void SetFreeCamera(bool a_bOn, bool a_bCopyGameCamera, bool a_bDrive);
    bool IsFreeCameraOn() const { return m_bFreeCameraOn; }
    bool IsFreeCameraDriven() const { return m_bFreeCameraDrives; }
    oCCamera& GetGameCamera() { return m_oGameCamera; }
    oCCamera& GetFreeCamera() { return m_oFreeCamera; }
    // The camera the views use now.
    oCCamera& GetViewCamera() { return m_bFreeCameraOn ? m_oFreeCamera : m_oGameCamera; }

    oCGameUiDesktop* GetUiDesktop() const { return m_pUiDesktop; }
    oSUIManager* GetUiManager() const { return m_pUiManager; }
    oCLocalGameInfo* GetLocalGameInfo() const { return m_pLocalGameInfo; }

    // Key states of the input module's key table by key code: went down
    // this frame, went up this frame (both false while the key's event is
    // suppressed), is held. A code outside the table answers false.
    static bool IsKeyJustPressed(uint32_t a_uCode);
    static bool IsKeyJustReleased(uint32_t a_uCode);
    static bool IsKeyHeld(uint32_t a_uCode);
    // The mouse in the main window's client area, as (x, y, 0).
    static oCVec3 GetMousePosition();
    // The arrow keys' direction (key codes 59 to 62) from the key table, as
    // (-x, 0, -y); without a pad the stick counts as centred.
    static oCVec3 GetKeyDirection();
    // Where the ray from the game camera through the mouse meets the
    // horizontal plane at a_fHeight (IntersectScreenRayWithGround).
    oCVec3 GetMouseGroundPoint(float a_fHeight) const;

    // Unless message boxes are switched off, shows an information box
    // captioned "Message" with the cursor shown for its duration, then gives
    // the cursor its mode back.
    static void ShowMessage(const char* a_pText);

    // Direction of the arrow keys: x +1 while right is held (else -1 for
    // left), y +1 for up (else -1 for down); with two or more keys held it is
    // normalised. a_afPadStick is used instead when no key is held.
    static void ComputeKeyDirection(bool a_bRight, bool a_bLeft, bool a_bUp, bool a_bDown,
                                    const float a_afPadStick[2], float a_afOut[2]);
    // The point where the ray from a_rOrigin along a_rDirection meets the
    // horizontal plane at a_fHeight; the origin of the world when the ray is
    // parallel to the plane (within 1e-6).
    static oCVec3 IntersectHorizontalPlane(const oCVec3& a_rOrigin, const oCVec3& a_rDirection, float a_fHeight);

    // A key direction (ComputeKeyDirection) turned into a movement on the
    // ground plane relative to the camera: y along the camera's view
    // projected on the ground, x to its right. A camera looking straight
    // down takes -z as its view.
    static oCVec3 ComputeGroundMovement(const oCCamera& a_rCamera, const float a_afDirection[2]);
    // The point where the ray from the camera through a screen position (in
    // pixels, y down) meets the horizontal plane at a_fHeight; the origin of
    // the world when the ray cannot be built or is parallel to the plane.
    static oCVec3 IntersectScreenRayWithGround(const oCCamera& a_rCamera, float a_fScreenX, float a_fScreenY,
                                               float a_fScreenWidth, float a_fScreenHeight, float a_fHeight);

    // Whether the process has asked to keep the display awake through a game.
    static bool IsKeepAwakeRequested();

protected:
    oSGameStateStack m_oStack;
    oCString m_sName;
    bool m_bFlag = false;
    oCGameUiDesktop* m_pUiDesktop = nullptr;
    oCCamera m_oGameCamera;
    oCCamera m_oFreeCamera;
    oSTime m_oLastFrameTime;
    bool m_bActive = false;
    bool m_bEnding = false;
    bool m_bFreeCameraOn = false;
    bool m_bFreeCameraDrives = false;
    oSUIManager* m_pUiManager = nullptr;
    oCLocalGameInfo* m_pLocalGameInfo = nullptr;
    bool m_bSynchronizationResetEnabled = true;
};
