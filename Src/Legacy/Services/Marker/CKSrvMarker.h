#pragma once

#include "Legacy/Core/KMath.h"
#include "Legacy/Services/IKService.h"

#include <cstdint>
#include <vector>

// An oriented point of the level (16 bytes in files): position, heading and
// elevation in units of 0.024737 radian, and a word whose bits 1-3 are the
// marker's group.
struct CSMarker
{
    static constexpr float AngleUnit = 0.024737f;

    float m_afPosition[3] = {};
    std::int8_t m_iHeading = 0;
    std::int8_t m_iElevation = 0;
    std::uint16_t m_uWord = 0;

    int GetGroup() const { return (m_uWord >> 1) & 7; }
    // The unit vector (cos h cos e, sin e, -sin h cos e).
    KV3d GetDirection() const;
    bool Read(IKFile* a_pFile);
    bool Write(IKFile* a_pFile) const;
};

// One list of markers.
struct CSMarkerList
{
    std::vector<CSMarker> m_vMarkers;

    int GetCount() const { return int(m_vMarkers.size()); }
    // The index of a marker of this list; -1 for any other pointer.
    int IndexOf(const CSMarker* a_pMarker) const;
    // The marker count and the markers.
    bool Save(IKFile* a_pFile) const;
};

// The marker service (1, 8; class word 513): the oriented points the level
// places for scripted moves, as marker lists of which the first is the
// current one; every query works on it and answers its "no list" value
// without one. Clients save a marker as its index in the current list.
//
// Level record (kind 0): the list count (32 bits); per list the marker
// count (32 bits) and the markers. Counts the record cannot hold fail the
// load.
class CKSrvMarker : public IKService
{
public:
    static constexpr int ClassId = 8;
    static constexpr std::uint32_t ClassWord = KMakeClassWord(1, ClassId);
    static constexpr int NoGroup = 0xFFFF;

    CKSrvMarker() { m_uPriority = 160; }

    bool IsKindOf(std::uint32_t a_uClassWord) const override
    {
        return a_uClassWord == ClassWord || IKService::IsKindOf(a_uClassWord);
    }
    // Deletes every list.
    void Clear() override;
    int GetClassCategory() const override { return 1; }
    int GetClassId() const override { return ClassId; }
    // Kind 0: registers with the saving manager. 1.
    int DeclareSave(int a_iKind) override;
    int Save(IKFile*, int) override { return 1; }
    int Load(IKFile* a_pFile, int a_iKind) override;

    void Start() override {}
    void Stop() override {}
    void Pause() override {}
    void Resume() override {}
    void Update(IKTime*) override {}
    // Fills the registry's marker field while the service lives.
    int Init() override;
    void Shutdown() override;
    void ReleaseLevel() override {}

    const CSMarkerList* GetCurrentList() const { return m_vLists.empty() ? nullptr : &m_vLists.front(); }
    int GetListCount() const { return int(m_vLists.size()); }
    // Null past the list.
    const CSMarker* GetMarker(int a_iIndex) const;
    int GetMarkerCount() const;
    // (0, 0, 0) without the marker.
    void GetMarkerPosition(KV3d& a_rPosition, int a_iIndex) const;
    void GetMarkerDirection(KV3d& a_rDirection, int a_iIndex) const;
    // NoGroup without the marker.
    int GetMarkerGroup(int a_iIndex) const;
    // The first marker of the group and the run of markers from there that
    // share it; without one the marker count and 0 (nothing without a list).
    void FindGroup(int a_iGroup, int* a_piFirst, int* a_piCount) const;
    // The marker's index in the current list (32 bits, -1 for a pointer
    // that is none of its markers); nothing without a list.
    void SaveMarkerIndex(IKFile* a_pFile, const CSMarker* a_pMarker) const;

private:
    std::vector<CSMarkerList> m_vLists;
};
