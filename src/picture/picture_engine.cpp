#include "picture/picture_engine.h"

#include "picture/module_load.h"

namespace torineo {

const PictureEngine& pictureEngine() {
    // A load that throws leaves this unset, and the next call tries again.
    static const PictureEngine* const engine = loadPictureModule();
    return *engine;
}

}  // namespace torineo
