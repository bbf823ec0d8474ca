#pragma once
// Loading the picture module, one way per system.

namespace torineo {

class PictureEngine;

// The module's engine; throws when the module cannot be loaded or has no entry.
const PictureEngine* loadPictureModule();

}  // namespace torineo
