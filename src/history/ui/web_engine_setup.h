#pragma once

namespace parvel {

// Call before the first web view of the run is made. Chromium refuses to start its sandbox for
// the root user; only then is the sandbox turned off (QTWEBENGINE_CHROMIUM_FLAGS --no-sandbox).
void prepareWebEngine();

} // namespace parvel
