#pragma once
// The picture engine on OpenCV's core and imgproc, with the image decoders.

#include "picture/picture_engine.h"

namespace torineo {

const PictureEngine& openCvEngine();

}  // namespace torineo
