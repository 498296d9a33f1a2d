#pragma once

#include "Legacy/Cinematics/CKGroupBlocCinematicBloc.h"

#include <cstdint>

// A group of stream blocs (8, 14; class words 904 and the group's): its
// streams play at m_fVolumeFactor times their own volume and fade out over
// m_fStopFadeTime when they are stopped. A stopped stream group never fires
// its own links. Its own fields follow the group's (kind 0, and saved after
// the base record): the stop fade time and the volume factor (floats).
class CKStreamGroupBlocCinematicBloc : public CKGroupBlocCinematicBloc
{
public:
    static constexpr int ClassId = 14;
    static constexpr std::uint32_t ClassWord = KMakeClassWord(8, ClassId);

    bool IsKindOf(std::uint32_t a_uClassWord) const override
    {
        return a_uClassWord == ClassWord || CKGroupBlocCinematicBloc::IsKindOf(a_uClassWord);
    }
    int GetClassId() const override { return ClassId; }
    void Stop() override;

    float m_fStopFadeTime = 0.0f;
    float m_fVolumeFactor = 1.0f;

protected:
    int OwnRecordSize() const override { return CKGroupBlocCinematicBloc::OwnRecordSize() + 8; }
    bool ReadOwn(IKFile* a_pFile) override;
    void WriteOwn(IKFile* a_pFile) const override;
};
