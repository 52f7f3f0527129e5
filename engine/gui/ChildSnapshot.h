#pragma once

#include "engine/gui/Widget.h"

#include <boost/container/small_vector.hpp>

namespace nf::gui
{

/// A copy of a child list to walk while calling into the children: they may change the list, or be dropped from it,
/// and still live until the walk is over. Lists of a usual length are copied without allocating.
using ChildSnapshot = boost::container::small_vector<WidgetPtr, 16>;

inline ChildSnapshot SnapshotChildren(const CBaseWidget& widget)
{
    return ChildSnapshot(widget.GetChildren().begin(), widget.GetChildren().end());
}

} // namespace nf::gui
