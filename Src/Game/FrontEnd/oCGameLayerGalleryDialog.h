#pragma once

#include <cstdint>

class IKBaseClass;

// The front end's purchase confirmation dialog of the legacy gallery: the
// dialog's answer sets the confirmed or the declined flag (the gallery
// reads and clears them), the gallery screen that is current (it records
// itself on Enter and clears the record on Leave) and the modal state (not
// 0 while the dialog is up: the gallery's Back is blocked). Main thread
// only.
class oCGameLayerGalleryDialog
{
public:
    enum : std::uint32_t
    {
        Confirmed = 1u << 0,
        Declined = 1u << 1,
    };

    // The dialog is up (modal) until it is answered.
    void Open() { m_u8Modal = 1; }
    // The player's answer: yes sets the confirmed flag, no the declined one;
    // the dialog is no longer modal.
    void Answer(bool a_bConfirmed);
    std::uint32_t GetAnswer() const { return m_uAnswer; }
    void ClearAnswer(std::uint32_t a_uBits) { m_uAnswer &= ~a_uBits; }

    void SetModal(std::uint8_t a_u8Modal) { m_u8Modal = a_u8Modal; }
    std::uint8_t GetModal() const { return m_u8Modal; }

    void SetCurrentGallery(IKBaseClass* a_pGallery) { m_pGallery = a_pGallery; }
    IKBaseClass* GetCurrentGallery() const { return m_pGallery; }

    void Clear() { *this = oCGameLayerGalleryDialog(); }

private:
    IKBaseClass* m_pGallery = nullptr;
    std::uint32_t m_uAnswer = 0;
    std::uint8_t m_u8Modal = 0;
};
