#pragma once

#include "common/change_result.h"

namespace parvel {

// How a change of a reference list or the division table ended.
using ListChange = ChangeResult;

} // namespace parvel
