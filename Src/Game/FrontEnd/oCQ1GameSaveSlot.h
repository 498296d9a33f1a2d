#pragma once

#include "Common/Files/oTPendingRead.h"
#include "Engine/Game/Saves/oCGameSave.h"
#include "Game/World/oCQ1StelesProgression.h"
#include "Legacy/Core/CFileInMem.h"

#include <cstdint>
#include <memory>

class IKGameManager;

// One saved game: the legacy engine's memory-card image, which the legacy
// saving and loading managers write and read, and the values the front end
// shows without loading the game (chapter, difficulty, play times,
// completion) with the medals of the parkour steles. The engine's game
// save below it (states and levels) stays empty.
//
// Stored by position after the game save: the image as a byte block under
// "KMemBuffer", then chapter, difficulty, steles, lowest difficulty, the
// pirates beaten, the game flags, the chapter times (each of the three an
// engine fixed array) and the completion. Files older than class version 8
// are refused, and so is an image of another size than ImageSize. A read
// goes into a fresh slot that this one takes only once the loader has
// accepted the whole file (oTPendingRead): a refused or cut file leaves the
// slot exactly as it was.
class oCQ1GameSaveSlot : public oCGameSave
{
    oMETA_CLASS_DECLARE(oCQ1GameSaveSlot);

public:
    static constexpr std::uint32_t ClassId = 0x118EF87E;
    // The class version is 1.8 (minor number the layout).
    static constexpr std::uint16_t Version = 8;
    static constexpr std::uint32_t ImageSize = 184320;
    static constexpr std::uint32_t ChapterCount = 6;
    static constexpr std::uint32_t GameFlagCount = 4;
    static constexpr std::uint32_t LastChapter = 6;
    static constexpr std::uint32_t LastDifficulty = 3;

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    // Every value 0. The image, zeroed, is made when it is first needed
    // (GetImage, a write, a legacy transfer, or a read that found the whole
    // image), so a slot made by a reader holds 184 KB only once the file
    // gave them.
    oCQ1GameSaveSlot() = default;
    ~oCQ1GameSaveSlot() override;

    bool Serialize(oISerializer& a_rSerializer) override;
    // A whole record read waits for the loader's acceptance.
    bool NeedsPostLoad() const override { return m_oPendingRead.IsWaiting(); }
    void OnPostLoad(oISerializerPostLoad& a_rSerializer) override;
    // What a slot read from a file holds (image, values, the game save's
    // levels and states) replaces this slot's; a_rRead is left without
    // its image. All or nothing: false, said on stderr, when the read state
    // save cannot be copied, the image not made, or the slot's state save is
    // being applied (its stores and states may read a record into the slot),
    // and the slot (and a_rRead) are then left exactly as they were.
    [[nodiscard]] bool TakeRecordOf(oCQ1GameSaveSlot& a_rRead);
    // The reset values: zeroed image, chapter 1, difficulties 3 (extreme),
    // no times, flags or medals.
    void Clear() override;
    void ResetSave() { Clear(); }
    // The slot's image goes into the legacy game manager's save image; the
    // legacy loading manager reads its common part (save kind 5), then the
    // game manager reads its card slot (kind 4) when that is in use. Then
    // the game scene takes the slot's values. False when there is no game
    // manager or image, or a legacy read fails.
    bool ApplyToGameScene(bool a_bReloadLevels) override;
    bool RestoreSave() { return ApplyToGameScene(false); }
    // The legacy game manager writes the running game into its card slot
    // (kind 4) and the saving manager the common part at 0 (kind 5, at most
    // 1,024 bytes); the whole image is then copied into the slot, and the
    // game scene gives its values. False, with the slot as it was, when the
    // legacy managers refuse.
    bool SynchroniseWithGameScene() override;
    bool CaptureSave() { return SynchroniseWithGameScene(); }

    // The sum of the six chapter times, in seconds.
    float GetTotalPlayTime() const;
    // The values a slot must hold to be accepted: chapter at most 6,
    // difficulties and medals at most 3, finite times of 0 or more, a
    // completion from 0 to 1.
    bool HasValidValues() const;

    // Null while no image was made; see the constructor.
    const std::uint8_t* GetImage() const { return m_oLegacyImage.m_pData; }
    // Makes the zeroed image when there is none; null only if that fails.
    std::uint8_t* GetImage() { return EnsureImage() ? m_oLegacyImage.m_pData : nullptr; }

    CFileInMem m_oLegacyImage;
    std::uint32_t m_uChapter = 0;
    std::uint32_t m_uDifficulty = 0;
    std::uint32_t m_uLowestDifficulty = 0;
    float m_afChapterTimes[ChapterCount] = {};
    bool m_abPiratesBeaten[ChapterCount] = {};
    bool m_abGameFlags[GameFlagCount] = {};
    oCQ1StelesProgression m_oSteles;
    float m_fCompletion = 0.0f;

private:
    // The registry's legacy game manager with its save image, or null.
    static IKGameManager* LegacyGameManager();
    // The whole zeroed image when there was none; false if it cannot be made.
    bool EnsureImage();
    // The record in stored order, read into or written from this slot.
    bool SerializeRecord(oISerializer& a_rSerializer);

    oTPendingRead<oCQ1GameSaveSlot> m_oPendingRead;
    // The copy taken last (see OnPostLoad).
    std::unique_ptr<oCQ1GameSaveSlot> m_pTakenRead;
};
