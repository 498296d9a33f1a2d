#pragma once

#include <vector>

// The cases every for-all walk of the library is tried with: a list of three
// elements (first to last 0, 1, 2) whose callback acts once, at the first
// element it gets.
enum class EGfxWalkAct
{
    Nothing,
    RemoveSelf, // and destroy it
    RemoveNext,
    DestroyNext,
    RebuildNext, // destroy the next one, build another in its storage, link it
    RelinkNext,  // take the next one out and link it again
    AddOne,
    WalkAgain,
    DestroyOwner,
    Stop,
};

struct SGfxWalkCase
{
    const char* m_pszName;
    EGfxWalkAct m_eAct;
    std::vector<int> m_viVisited;  // the elements the walk reached, -1 for one linked during it
    std::vector<int> m_viNextWalk; // those the next walk reaches
};

inline const std::vector<SGfxWalkCase>& GfxWalkCases()
{
    static const std::vector<SGfxWalkCase> s_vCases = {
        {"nothing", EGfxWalkAct::Nothing, {0, 1, 2}, {0, 1, 2}},
        {"remove itself", EGfxWalkAct::RemoveSelf, {0, 1, 2}, {1, 2}},
        {"remove the next", EGfxWalkAct::RemoveNext, {0, 2}, {0, 2}},
        {"destroy the next", EGfxWalkAct::DestroyNext, {0, 2}, {0, 2}},
        {"rebuild the next in its storage", EGfxWalkAct::RebuildNext, {0, 2}, {-1, 0, 2}},
        {"take the next out and link it again", EGfxWalkAct::RelinkNext, {0, 2}, {1, 0, 2}},
        {"link one", EGfxWalkAct::AddOne, {0, 1, 2}, {-1, 0, 1, 2}},
        {"walk again", EGfxWalkAct::WalkAgain, {0, 1, 2}, {0, 1, 2}},
        {"destroy the owner", EGfxWalkAct::DestroyOwner, {0}, {}},
        {"stop", EGfxWalkAct::Stop, {0}, {0, 1, 2}},
    };
    return s_vCases;
}
