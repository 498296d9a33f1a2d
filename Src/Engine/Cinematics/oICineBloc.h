#pragma once

#include "Common/Files/oISerializable.h"
#include "Kernel/Containers/oSContainerElement.h"
#include "Kernel/Math/oCVec2.h"
#include "Kernel/Math/oCVec3.h"
#include "Kernel/Memory/oCLifeGuard.h"
#include "Kernel/Text/oCTString.h"
#include "Engine/World/GameObjects/Pointers/oIGoPtrOwner.h"

#include <cstdint>

class oCCinematic;
class oCGameObject;
class oCGameLevel;
class oCGameNamedEvent;
class oCGameScene;
class oIDebugDrawer;
struct oSCheckReport;
struct oSDebugDrawContext;

// What the player hands a bloc on each call: the part of the current
// advance that lies inside the bloc, and the play time less the bloc's
// start time, limited to its duration.
struct oSCineBlocTime
{
    float m_fDelta = 0.0f;
    float m_fLocalTime = 0.0f;
};

// One item of a cinematic's timeline (class 0x1391CFC, version 1.4,
// abstract): a row, a start time, a name and an enabled flag, the running
// flag the player reads, and the cinematic that holds it. It answers its
// game-object pointers like a game object would, from the level and the
// scene of its cinematic (oGoPtrScopes.h); without that level ("level") or
// that scene (the other scopes) a look-up finds nothing and the scope root
// is the shared empty array; "sib" never finds anything.
//
// Stored form (keyless): the start time; from 1.1 the enabled flag; from
// 1.4 the name (1.2 and 1.3 hold it only when the file is not cooked); from
// 1.3 the row. A stored "oCCineBloc" of version 1.0 loads as this class.
//
// Editor members, in this order: the name, the start time (at least 0 s),
// the duration property "GetDuration/SetDuration" (at least 0.01 s) and the
// enabled flag. The row is stored but not shown.
class oICineBloc : public oISerializable, public oIGoPtrOwner
{
    oMETA_CLASS_DECLARE(oICineBloc);

public:
    static constexpr std::uint32_t ClassId = 0x1391CFC;
    static constexpr std::uint16_t VersionMinor = 4;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oICineBloc() = default;
    oICineBloc(const oICineBloc&) = default;
    oICineBloc& operator=(const oICineBloc&) = delete;
    ~oICineBloc() override = default;

    bool Serialize(oISerializer& a_rSerializer) override;
    bool FixupClassName(oSClassRenameContext& a_rContext) override;

    virtual bool HasDuration() const { return false; }
    // Only on a bloc that has a duration.
    virtual void SetDuration(float /*a_fDuration*/) {}
    virtual float GetDuration() const = 0;
    virtual void OnNamedEvent(const oCGameNamedEvent& /*a_rEvent*/) {}
    // The play time left the bloc (told before its stop).
    virtual void OnLeave() {}
    virtual void Register() { m_bRegistered = true; }
    virtual void OnPostGameRegister() {}
    virtual void Unregister() { m_bRegistered = false; }
    // Kinds that override these set and clear the running flag themselves
    // (or call them): the player reads it.
    virtual void Start(const oSCineBlocTime& /*a_rTime*/) { m_bRunning = true; }
    virtual void Stop(const oSCineBlocTime& /*a_rTime*/) { m_bRunning = false; }
    virtual void Update(const oSCineBlocTime& /*a_rTime*/) {}
    // A skip of the play time over a bloc that has not started leaves it
    // alone when this is true.
    virtual bool IsIgnoredOnSkip() const { return false; }
    // After the stop a skip gives a bloc it brought to its end.
    virtual void OnSkipped() {}

    // Editor side (the game's own flow calls none of these but Translate,
    // which moving the cinematic's owner calls, and CheckData, which the
    // owner's data check calls).
    virtual const char* GetEditorIcon() const { return ""; }
    virtual void BuildTimelineCurve(oCTVector<oCVec2>& /*a_rvPoints*/) const {}
    virtual void GetKeyTimes(oCTVector<float>& /*a_rvTimes*/) const {}
    virtual void SetEditTime(float /*a_fTime*/) {}
    virtual void Translate(const oCVec3& /*a_rv3Offset*/) {}
    virtual void CheckData(std::uint32_t /*a_uFlag*/, oSCheckReport& /*a_rReport*/, oCGameObject* /*a_pGame*/) {}
    // The bloc's editor drawing at a local time.
    virtual void DrawGizmo(oIDebugDrawer& /*a_rDrawer*/, const oSDebugDrawContext& /*a_rOptions*/, float /*a_fLocalTime*/) {}
    // The name, or the label (AppendLabel) when the name is empty.
    void GetTimelineText(oCString& a_rsOut) const;
    // Appends the class name, " '", the name and "'".
    void AppendIdText(oCString& a_rsOut) const;
    void SetStartTime(float a_fTime) { m_fStartTime = a_fTime; }
    void SetEnabled(bool a_bEnabled) { m_bEnabled = a_bEnabled; }
    // Whether the object's class derives from this one.
    static bool IsCineBloc(const oISerializable* a_pObject);

    float GetEndTime() const { return m_fStartTime + GetDuration(); }
    bool IsRunning() const { return m_bRunning; }
    bool IsRegistered() const { return m_bRegistered; }

    // The level and scene a bloc outside any cinematic answers from (either
    // may be null); a bloc in a cinematic answers from the cinematic's.
    void SetCinematicContext(const oCGameLevel* a_pLevel, const oCGameScene* a_pScene)
    {
        m_pLevel = a_pLevel;
        m_pScene = a_pScene;
    }
    const oCGameLevel* GetCinematicLevel() const;
    const oCGameScene* GetCinematicScene() const;

    const oCTVector<oCGameObject*>& GetScopeRoot(const oSStringRef& a_rScope) override;
    oCGameObject* FindGo(const oSStringRef& a_rName, const oSStringRef& a_rScope) override;
    // The scene's loaded levels; nothing without a scene.
    void ListContexts(oIGoPtrOwnerContextLister& a_rLister) override;

    std::uint32_t m_uTrack = 0;
    float m_fStartTime = 0.0f;
    oCString m_sBlocName;
    bool m_bEnabled = true;
    bool m_bRegistered = false;
    bool m_bRunning = false;
    oCCinematic* m_pCinematic = nullptr;

    // The bloc's place in its cinematic: the cinematic invalidates it when
    // the bloc leaves (RemoveBloc, TakeBloc), and it ends with the bloc. A
    // walk that calls blocs stands a guard on it to learn, by identity,
    // whether the bloc is still the one it took (a bloc built in the
    // storage of one that left has a place of its own).
    const oCLifeAnchor& GetPlaceLife() const { return m_oPlace; }

private:
    friend class oCCinematic;
    const oCGameLevel* m_pLevel = nullptr;
    const oCGameScene* m_pScene = nullptr;
    oCLifeAnchor m_oPlace;
};

oCONTAINER_OBJECT_POINTER(oICineBloc);
