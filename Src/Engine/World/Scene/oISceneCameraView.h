#pragma once

class oCCamera;
class oIGameScene;

// The camera a game scene is seen from, for the objects of the game library
// that steer or aim by the view (the basic hero). The scene's camera context
// implements it; it stands above this library, so the hero reads the view
// through this interface rather than through the context.
class oISceneCameraView
{
public:
    // The record the scene is drawn from this frame (the game's main camera
    // once the camera context has written it).
    virtual const oCCamera& GetSceneCamera() const = 0;

    // The view of the first context attached to the scene that offers one,
    // or null (no scene, or no camera context).
    static const oISceneCameraView* Find(const oIGameScene* a_pScene);

protected:
    ~oISceneCameraView() = default;
};
