// The one symbol the picture module exports.

#include "picture/module/opencv_engine.h"

#ifdef _WIN32
#define TORINEO_EXPORT __declspec(dllexport)
#else
#define TORINEO_EXPORT __attribute__((visibility("default")))
#endif

extern "C" TORINEO_EXPORT const torineo::PictureEngine* torineo_picture_engine() { return &torineo::openCvEngine(); }
