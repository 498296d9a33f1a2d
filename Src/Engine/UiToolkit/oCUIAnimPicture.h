#pragma once

#include "Engine/UiToolkit/oCUIWindow.h"

#include <cstdint>

struct oSTime;

// A flip-book picture: a grid of frames (columns by rows) in one texture,
// played from the start frame to the end frame once, then from the loop
// start frame to the end frame again and again, at its frame rate; in
// reverse the time runs back and stops at 0. While playing and shown (it
// and all its ancestors visible) it ticks through its desktop's update
// list; hidden it leaves the list, rewinding to 0 when it restarts on
// global visibility (hiding itself always rewinds). A picture that loses its
// parent or closes stops. An empty loop (loop start after the end) or a
// rate of 0 or less holds the last frame; frames never leave the grid. The
// texture is a handle the render side handed out; it is not owned.
class oCUIAnimPicture : public oCUIWindow
{
    oMETA_CLASS_DECLARE(oCUIAnimPicture);

public:
    static constexpr uint32_t kuClassId = 162897028;

    oCUIAnimPicture();
    ~oCUIAnimPicture() override;
    oMETA_CLASS_VIRTUALS()

        void OnParentChanged() override;
    void OnDesktopChanged(oCUIDesktop* a_pPrevious) override;
    void OnClose() override;
    void OnVisibilityChanged() override;
    // The frame's cell over the client area in the tint; nothing without a
    // texture with a size, a grid or a frame rate.
    void Draw(oIUIDrawer& a_rDrawer) override;

    void Play();
    void Stop();
    bool IsPlaying() const { return m_bPlaying; }
    bool IsRegistered() const { return m_bRegistered; }
    // (end - start + 1) / frames per second; 0 without a rate or frames.
    float GetDuration() const;
    // The frame Draw shows: start + the whole frames of the time, at most
    // the end frame, inside the grid.
    uint32_t GetFrame() const;
    // One time step, as the update list gives it: then the frame event.
    void Tick(const oSTime& a_rTime);

    bool m_bRestartOnGlobalVisibility = true;
    oCColor m_oTint{1.0f, 1.0f, 1.0f, 1.0f};
    int32_t m_iColumns = 0;
    int32_t m_iRows = 0;
    void* m_pTexture = nullptr;
    uint32_t m_uStartFrame = 0;
    uint32_t m_uLoopStartFrame = 0;
    uint32_t m_uEndFrame = 0;
    float m_fFramesPerSecond = 0.0f;
    float m_fTime = 0.0f;
    bool m_bReverse = false;
    // Called with this picture after every time step.
    oSCallback m_oFrameDelegate;

private:
    void JoinUpdateList();
    void LeaveUpdateList();

    bool m_bRegistered = false;
    bool m_bPlaying = false;
    oCUIDesktop* m_pTickDesktop = nullptr;
};
