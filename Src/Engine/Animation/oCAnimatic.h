#pragma once

#include "Common/Files/oISerializable.h"
#include "Engine/Animation/oCAnimation.h"
#include "Engine/Cinematics/oCCinematic.h"
#include "Engine/Resources/oCResourceRef.h"

#include <cstdint>
#include <memory>

class oCEventTrack;

// What animated objects play (class 109162378, version 1.5, "Animatic"): a
// clip reference, the timeline of blocs played in step with the clip, a
// play speed (1) and a reverse flag (the clip runs from its end to its
// start).
//
// Stored form (keyless): the reference; up to 1.4 an event track object
// (read and not played: nothing plays tracks); from 1.1 the timeline; from
// 1.3 the speed; from 1.4 the reverse flag. An object stored as
// "oCAnimRefWithEvents" loads as the class the reading member expects.
//
// Activation arms the timeline's blocs and loads the clip (held by
// reference count until deactivation).
class oCAnimatic : public oISerializable
{
    oMETA_CLASS_DECLARE(oCAnimatic);

public:
    static constexpr std::uint32_t ClassId = 109162378;
    static constexpr std::uint16_t VersionMinor = 5;
    // Reflected members.
    static constexpr std::uint32_t PlaySpeedMemberId = 0x0681A7B0;
    static constexpr std::uint32_t RevertAnimationMemberId = 0x0681A7B1;
    static constexpr std::uint32_t CinematicMemberId = 0x0681A7B2;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCAnimatic();
    oCAnimatic(oSStringRef a_Folder, oSStringRef a_Path);
    // Copies the reference (not the held clip), the timeline's blocs (cloned),
    // the speed and the reverse flag; the copy is not activated.
    oCAnimatic(const oCAnimatic& a_rOther);
    oCAnimatic& operator=(const oCAnimatic& a_rOther);
    // A timeline still playing is stopped, one still armed disarmed.
    ~oCAnimatic() override;

    bool Serialize(oISerializer& a_rSerializer) override;
    bool FixupClassName(oSClassRenameContext& a_rContext) override;
    // The clip's path.
    void AppendLabel(oCTString<char>& a_rOut) const override;
    virtual void AppendName(oCTString<char>& a_rOut) const;

    // Arms the timeline's blocs when they are not, then loads the clip with
    // the load flags; false when no clip is referenced, or when a bloc's
    // registration destroyed the animatic (which is touched no more).
    [[nodiscard]] bool Activate(const std::uint32_t* a_puLoadFlags = nullptr);
    // Releases the clip, stops the timeline and disarms the blocs. False
    // when a bloc's stop destroyed the animatic: the caller touches it no
    // more.
    [[nodiscard]] bool Deactivate();
    bool IsCinematicActive() const { return m_oCinematic.IsRegistered(); }
    oCAnimation* GetClip() const { return m_rAnimation.GetResource(); }
    // The held clip's duration; 0 without one.
    float GetClipDuration() const;

    oCTResourceRef<oCAnimation> m_rAnimation;
    oCCinematic m_oCinematic;
    float m_fPlaySpeed = 1.0f;
    bool m_bRevertAnimation = false;

protected:
    void CopyAnimaticFrom(const oCAnimatic& a_rOther);

private:
    // The event track a file up to 1.4 held, kept (never played, never
    // copied) until the next read or the animatic's end: its keys are objects
    // of the file's table, which the loader may still be reading when this
    // animatic's record is done.
    std::unique_ptr<oCEventTrack> m_pFormerTrack;
};
