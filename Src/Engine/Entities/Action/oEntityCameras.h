#pragma once

// What the entity camera components share: the game's camera and camera
// context of an entity's scene, the field of view that keeps a letterboxed
// view's horizontal angle, and the blend of a modifier in and out.

#include <cstdint>

class oCCamera;
class oCCameraModifier;
class oCCameraSceneContext;
class oCEntity;
class oIGame;

// The blend kind the entity cameras give their modifiers.
inline constexpr std::int32_t oEntityCameraBlendKind = 4;

// What a camera component computes with every frame, kept between frames:
// the game of its entity's scene (looked up again when the scene changes)
// and the last view field of view with what it was made from. Cleared when
// the component's links are resolved.
struct oSEntityCameraLookup
{
    const void* m_pScene = nullptr;
    oIGame* m_pGame = nullptr;
    bool m_bFovKnown = false;
    float m_fFov = 0.0f;
    float m_fRatio = 0.0f;
    float m_fViewFov = 0.0f;

    void Clear() { *this = oSEntityCameraLookup{}; }
    // The game of the entity's scene, or null.
    oIGame* Game(const oCEntity* a_pEntity);
    // oEntityCameraViewFov(a_fFov, oEntityCameraViewRatio of the game),
    // made again only when the field of view or the ratio changed.
    float ViewFov(const oCEntity* a_pEntity, float a_fFov);
};

// The camera of the game of the entity's scene, or null (no scene context,
// no game scene, no game).
oCCamera* oFindEntityGameCamera(const oCEntity* a_pEntity);
// The camera context of the entity's scene, or null.
oCCameraSceneContext* oFindEntityCameraContext(const oCEntity* a_pEntity);

// k of the view field of view: the height of the window holding the game's
// UI desktop over the height of the desktop's frame (its content window,
// kept at 16:9 and letterboxed on narrower screens). 1 without a game,
// desktop or holding window, and when either height is not above 0 (a
// minimised window has a frame of height 0).
float oEntityCameraViewRatio(const oCEntity* a_pEntity);
float oEntityCameraViewRatio(const oIGame* a_pGame);
// 2 atan(tan(fov / 2) k), in degrees.
float oEntityCameraViewFov(float a_fFovDegrees, float a_fRatio);

// Puts the modifier at the end of the entity's camera context and enables
// it over a_fDuration (blend kind 4); while the entity activates all its
// components at once (its spawn) or for a duration of 1e-7 or less it cuts
// in (progress = duration, intensity 1). Nothing without a context.
void oEntityCameraBlendIn(const oCEntity* a_pEntity, oCCameraModifier& a_rModifier, float a_fDuration);
// Disables the modifier (blending out over its duration); while the entity
// deactivates all its components at once (its despawn), or without a
// context, it leaves the context at once with no weight; a duration of 1e-7
// or less cuts out (progress 0, intensity 0). True when nothing is left to
// blend (progress not above 0): the caller leaves its phase.
bool oEntityCameraBlendOut(const oCEntity* a_pEntity, oCCameraModifier& a_rModifier);
// Out of whatever context lists it.
void oEntityCameraLeaveContext(oCCameraModifier& a_rModifier);
