#pragma once

namespace parvel {

// What a record dialog is opened for: a new record or the opening window's current one.
enum class EditMode { Add, Change };

} // namespace parvel
