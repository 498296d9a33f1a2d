#pragma once

#include "Kernel/Text/oCTString.h"
#include "Engine/Game/Texts/oCGoCpt3dText.h"
#include "Engine/Scheduling/oIScheduleStep.h"
#include "Engine/World/GameObjects/Periphery/oCExtentGo.h"

#include <cstdint>

class oCGameScene;

// A note left in a level ("Edition note"): a box-shaped marker with a web
// address, a description and a floating 3D text, the "3D Text" component
// stored inside it. The text sits at the note's position with the note's
// orientation, or, with the face-camera flag, turned to the current camera
// once a frame by the note's step (priority 201, scheduled only while the
// note is registered with the flag set).
class oCEditionNoteGo : public oCExtentGo, public oIScheduleStep
{
    oMETA_CLASS_DECLARE(oCEditionNoteGo);

public:
    static constexpr std::uint32_t ClassId = 105202594;
    static constexpr std::int32_t StepPriority = 201;

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCEditionNoteGo();
    oCEditionNoteGo(const oCEditionNoteGo&) = delete;
    oCEditionNoteGo& operator=(const oCEditionNoteGo&) = delete;
    ~oCEditionNoteGo() override;

    // The extent object's part, the text component, the text-visible flag,
    // the face-camera flag, the address and the description.
    bool Serialize(oISerializer& a_rSerializer) override;
    // The shown text with its line feeds as spaces (replacing what the label
    // held); an empty text appends the game object's label.
    void AppendLabel(oCTString<char>& a_rOut) const override;
    void GameRegister() override;
    void GameUnregister() override;
    void SetVisible(bool a_bVisible) override;
    // The text's bounds.
    void GetBounds(oCBox3& a_rOut) const override;
    void SetPosition(const oCVec3& a_rv3Position) override;
    void SetRotation(const oCQuaternion& a_rqRotation) override;
    // The frame step: the text turned to the camera again.
    void Run(const oSTime& a_rTime) override;

    // The text placed at the note's position, with the camera's rotation
    // (face-camera flag) or the note's own.
    void UpdateTextTransform();
    oCGoCpt3dText& GetText() { return m_oText; }
    const oCGoCpt3dText& GetText() const { return m_oText; }
    bool IsStepScheduled() const { return m_pStepScene != nullptr; }

    // Stored.
    oCString m_sUrl;
    oCString m_sDescription;
    bool m_b3dTextVisible = true; // kept for the editor; the note does not read it
    bool m_bFaceCamera = false;

private:
    oCGoCpt3dText m_oText;
    oCGameScene* m_pStepScene = nullptr;
};
