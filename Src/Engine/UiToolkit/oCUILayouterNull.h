#pragma once

#include "Engine/UiToolkit/oIUILayouter.h"

// Measures the client size; arranges by anchors only: when the window's
// right or bottom edge moved since its previous rectangle, each child
// (visible or not) anchored to that end moves with it, and each stretched
// one grows by the change.
class oCUILayouterNull : public oIUILayouter
{
public:
    void Measure(int32_t& a_riWidth, int32_t& a_riHeight, const oCUIWindow& a_rWindow) const override;
    void Arrange(oCUIWindow& a_rWindow) const override;
};
