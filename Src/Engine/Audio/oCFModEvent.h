#pragma once

#include "Common/Files/oISerializable.h"
#include "Kernel/Containers/oCTNodeList.h"
#include "Kernel/Hash/oSGuid.h"
#include "Kernel/Math/oCVec2.h"
#include "Kernel/Math/oCVec3.h"
#include "Engine/Audio/oCFModEventProject.h"
#include "Engine/Audio/oSFModEventInstance.h"
#include "Engine/Resources/oCResourceRef.h"

#include <cstdint>

class oCColor;
class oCMatrix4;
class oIDebugDrawer;

// Names one FMOD Studio event inside one bank set (class 8810): the event's
// 128-bit identifier and a reference to the bank set, with two optional
// settings of new instances (a random pitch within a range, a distance
// range in place of the event's own). While loaded it holds the resolved
// event description and is kept in the bank set's list of loaded events;
// it follows reloads of the bank set by identifier.
//
// Every start runs CreateInstance, then Attach (or AttachWithMode) on the
// holder, then OnInstanceCreated, then (as asked) timeline position 0, the
// position and the start, in this order, so that subclasses see an attached
// instance that has not started yet.
//
// Stored form, without member names: version 4; the bank-set reference;
// the event path (written from the description, read and dropped); the
// identifier (four words, from version 4); the spare flag (from 1); random
// pitch, distance override and both ranges (from 2); three floats written
// as 0 and ignored (from 3). A stream of version 3 or lower loads without an
// event. Main thread only.
class oCFModEvent : public oISerializable, public oCTNodeListNode<oCFModEvent, 0>
{
    oMETA_CLASS_DECLARE(oCFModEvent);

public:
    static constexpr uint32_t kuClassId = 8810;
    static constexpr uint32_t kuStoredVersion = 4;

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCFModEvent() = default;
    // A copy takes the settings (CopyFrom), unloaded.
    oCFModEvent(const oCFModEvent& a_rOther);
    oCFModEvent& operator=(const oCFModEvent& a_rOther);
    // An event still loaded unloads first, so no bank set keeps it listed.
    ~oCFModEvent() override;

    bool Serialize(oISerializer& a_rSerializer) override;
    // Sets loaded; with a bank-set reference: resolves it, listens to the
    // bank set, joins the head of its list of loaded events and, with an
    // identifier, finds the description (FindEventById).
    virtual void Load();
    // Leaves the list, stops listening, releases the bank set; not loaded,
    // no description.
    virtual void Unload();
    // Called with a holder whose new instance is attached and not started.
    virtual void OnInstanceCreated(oSFModEventInstance& a_rHolder);
    // The settings, the bank-set reference and the identifier; not the
    // description, the loaded flag nor the list membership.
    virtual void CopyFrom(const oCFModEvent& a_rSource);

    // Unload when loaded, CopyFrom, Load again when it was loaded.
    void Assign(const oCFModEvent& a_rSource);
    // A new bank-set reference; a loaded event moves to the new set's list.
    // The identifier and the description stay.
    void SetProject(const oCResourceRef& a_rRef);
    // The identifier becomes the found event's (zero when not found); with no
    // bank set resolved the description is left as it was.
    void SetEventByName(const char* a_pName);
    bool HasEvent(const char* a_pName) const;
    // The description's path without "event:/", or, when the bank set is not
    // usable or no identifier is set, "ID-{...} (Project not loaded)"; left
    // unchanged when the identifier is not found.
    void GetName(oCString& a_rsOut) const;

    // A new instance, not attached nor started; null when there is no
    // identifier, bank set or description, or the layer fails.
    oCAudioEventInstance* CreateInstance() const;
    bool Start(oSFModEventInstance& a_rHolder);
    bool StartAt(oSFModEventInstance& a_rHolder, const oCVec3& a_rPosition);
    bool Restart(oSFModEventInstance& a_rHolder);
    bool RestartAt(oSFModEventInstance& a_rHolder, const oCVec3& a_rPosition);
    bool Prepare(oSFModEventInstance& a_rHolder);
    // 3D modes of AttachWithMode; the position is sent only to a 3D holder.
    bool StartWithMode(oSFModEventInstance& a_rHolder, int32_t a_iMode, const oCVec3& a_rPosition);
    bool StartAtWithMode(oSFModEventInstance& a_rHolder, int32_t a_iMode, const oCVec3& a_rPosition);
    bool PrepareWithMode(oSFModEventInstance& a_rHolder, int32_t a_iMode);

    // The description must exist.
    bool Is3D() const;
    bool Is2D() const { return !Is3D(); }
    // The override's bounds when on; else the description's for a 3D event; else 0.
    float GetMinDistance() const;
    float GetMaxDistance() const;
    // The lowest float when the layer fails.
    float GetDescriptionMinDistance() const;
    float GetDescriptionMaxDistance() const;
    // Seconds; 0 without a description.
    float GetLength() const;
    void SetMinDistance(float a_fDistance);
    void SetMaxDistance(float a_fDistance);
    void SetDistanceOverride(bool a_bOn, float a_fMin, float a_fMax);
    void SetRandomPitch(bool a_bOn, float a_fMin, float a_fMax);
    bool IsEmpty() const { return m_oId.IsNull(); }
    // True with no bank set named; else the bank set must resolve without
    // error and know the identifier.
    bool IsValid() const;
    // A 3D event's description distances as two spheres at the matrix in the
    // colour (a game object's debug drawing passes its draw options' colour);
    // nothing without a description, for a 2D event or when the layer cannot
    // tell the distances.
    void DrawRanges(const oCMatrix4& a_m4World, oIDebugDrawer& a_rDrawer, const oCColor& a_cColor) const;

    bool IsLoaded() const { return m_bLoaded; }
    oCAudioEventDescription* GetDescription() const { return m_pDescription; }
    oCFModEventProject* GetProject() const { return m_rProject.GetResource(); }
    const oCTResourceRef<oCFModEventProject>& GetProjectRef() const { return m_rProject; }
    const oSGuid& GetId() const { return m_oId; }
    void SetId(const oSGuid& a_rId) { m_oId = a_rId; }

    // The pitch generator shared by every event: state = state * 214013 +
    // 2531011, draw (state >> 16) & 0x7FFF; it starts at 1.
    static uint32_t& PitchGeneratorState();
    static uint32_t DrawPitch();

    bool m_bSpare = false;
    bool m_bRandomPitch = false;
    bool m_bDistanceOverride = false;
    oCVec2 m_v2PitchRange{-1.0f, 1.0f};
    oCVec2 m_v2DistanceRange{0.0f, 0.0f};

protected:
    bool StartInternal(oSFModEventInstance& a_rHolder, int32_t a_iMode, const oCVec3* a_pPosition, bool a_bRestart,
                       bool a_bStart, bool a_bOnlyWhen3d);
    void Link();
    void Unlink();
    static void OnProjectEvent(void* a_pObject, const oSResourceEvent& a_rEvent);

    oCAudioEventDescription* m_pDescription = nullptr;
    bool m_bLoaded = false;
    oCTResourceRef<oCFModEventProject> m_rProject;
    oSGuid m_oId;
};

// The description's path without "event:/": "<ERROR>" when the layer fails,
// empty for null. It goes through one 128-character buffer of the module.
oCString oFModDescriptionPath(const oCAudioEventDescription* a_pDescription);
oSAudioGuid oFModGuid(const oSGuid& a_rId);
oSGuid oFModGuid(const oSAudioGuid& a_rId);

// Plays an event named by its path once, without an oCFModEvent.
struct oSFModEventPathPlayer
{
    struct oSDelegate
    {
        void* m_pObject = nullptr;
        void (*m_pfnFunction)(void* a_pObject, int32_t a_iReason) = nullptr;
    };

    oSFModEventPathPlayer() = default;
    oSFModEventPathPlayer(const oSFModEventPathPlayer&) = delete;
    oSFModEventPathPlayer& operator=(const oSFModEventPathPlayer&) = delete;
    // Stops and releases what still plays.
    ~oSFModEventPathPlayer();

    void Set(const oCResourceRef& a_rRef, const char* a_pPath);
    // Resolves the bank set when needed; false (nothing plays) without a bank
    // set, for the default archive's category, without the event or when the
    // layer cannot make the instance.
    bool Play();
    void Stop(bool a_bImmediate);
    // With the bank set resolved: the instance stops at once and is released,
    // then the bank set is let go.
    void StopAndRelease();
    static oEAudioResult OnCallback(uint32_t a_uType, oCAudioEventInstance* a_pInstance, void* a_pParameters);

    oCTResourceRef<oCFModEventProject> m_rProject;
    oCString m_sPath;
    oCAudioEventInstance* m_pInstance = nullptr;
    oSDelegate m_oCompletion;
};
