#pragma once
// The benchmarks that drive the program's own windows: one QApplication for
// the process, on the offscreen platform.

class QApplication;

namespace torineo::bench {

QApplication& offscreenApplication();

}  // namespace torineo::bench
