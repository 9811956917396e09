// The window's design units and look: the UI's shared design (ui/design/Design.h), named in the
// window's own namespace.
#pragma once

#include "ui/design/Design.h"

namespace ui::window {

using design::dip;
using design::dipF;
namespace colour = design::colour;
using design::flatButtonStyle;
using design::segoeUi;
using design::segoeUiSemiboldBold;
using design::Slant;
using design::Weight;

}  // namespace ui::window
