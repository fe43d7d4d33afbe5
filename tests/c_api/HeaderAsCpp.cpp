// The C header in a C++ program, as a Visual Studio C++ user includes it: it compiles at the
// C++ warning level of the tree, and its structures keep the sizes the C compiler gives them
// (the C tests check every offset).

#include <cstddef>

#include "orvmotion/orvmotion_c.h"

static_assert(sizeof(orv_flat_parameter) == 184);
static_assert(sizeof(orv_rotation_parameter) == 256);
static_assert(sizeof(orv_system_identity) == 688);
static_assert(offsetof(orv_recording_header, totalPoints) == 12);
