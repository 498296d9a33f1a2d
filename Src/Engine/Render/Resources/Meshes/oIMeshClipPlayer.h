#pragma once

#include "Engine/Resources/oCResourceRef.h"
#include "Engine/Resources/oCTResourcePtr.h"
#include "Engine/Resources/oIResource.h"

#include <cfloat>
#include <cstdint>
#include <memory>

class oCAnimGraphic3dObject;
struct oSTime;

// A play request as meshes hand it to a clip player: the player's own
// request without the clip type, which belongs to the animation library.
// The notify time is -FLT_MAX for none.
struct oSMeshClipRequest
{
    bool m_bLoop = true;
    std::int32_t m_iRootMotion = 0;
    float m_fStartTime = 0.0f;
    float m_fSpeed = 1.0f;
    float m_fNotifyTime = -FLT_MAX;
};

// The clip player of one animated object, as meshes see it. The animated
// object owns it and runs it from its animation step: Advance plays the
// current clip and writes the object's own pose. Clips are resources of the
// animation library, passed as oIResource.
class oIMeshClipPlayer
{
public:
    virtual ~oIMeshClipPlayer() = default;
    // Cross-fades to the clip over the blend time; a clip that cannot play
    // (not loaded, or placeholder content) leaves the player as it was.
    virtual void Play(oIResource* a_pClip, const oSMeshClipRequest& a_rRequest, float a_fBlendTime) = 0;
    // Ends the current clip (the end delegate hears "stopped") and empties
    // both slots.
    virtual void Stop() = 0;
    // Leaves the player without a current clip, telling nobody.
    virtual void Clear() = 0;
    virtual void SetSpeed(float a_fSpeed) = 0;
    virtual const oIResource* GetCurrentClip() const = 0;
    virtual float GetCurrentTime() const = 0;
    virtual float GetCurrentSpeed() const = 0;
    // One frame: the clip advanced, the object's own pose written.
    virtual void Advance(const oSTime& a_rTime, oCAnimGraphic3dObject& a_rObject) = 0;
};

// What meshes need of the animation library besides the player: clip
// look-ups and facts about a clip. Installed once by the animation library
// (oSetMeshClipService); without it no mesh plays clips.
class oIMeshClipService
{
public:
    virtual ~oIMeshClipService() = default;
    // A player for the object (its skeleton taken from it).
    virtual std::unique_ptr<oIMeshClipPlayer> MakePlayer(oCAnimGraphic3dObject& a_rObject) = 0;
    // The clip class, for references to clips.
    virtual oIMetaClass* GetClipClass() const = 0;
    // The clip a reference names, found or created by the animation library
    // (a_rHolder released for an empty reference).
    virtual void FindClip(const oCResourceRef& a_rRef, oCTResourcePtr<oIResource>& a_rHolder) = 0;
    // The clip carries the library's load-error mark (placeholder content).
    virtual bool HasLoadError(const oIResource& a_rClip) const = 0;
    virtual float GetDuration(const oIResource& a_rClip) const = 0;
};

void oSetMeshClipService(oIMeshClipService* a_pService);
oIMeshClipService* oGetMeshClipService();
