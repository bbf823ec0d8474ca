// Loaded into the built program with LD_PRELOAD by bench_start_window. It
// notes when the start window is first painted (counted from
// TORINEO_PROBE_LAUNCHED_NS, the steady-clock nanoseconds at which the bench
// started the program), lets the program sit idle for a second, then writes
// "<seconds to the start window> <resident kB>" to TORINEO_PROBE_OUT and
// ends the program.

#include <QApplication>
#include <QEvent>
#include <QPushButton>
#include <QTimer>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>

namespace {

constexpr int IDLE_MS = 1000;

long residentKilobytes() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.starts_with("VmRSS:")) return std::stol(line.substr(6));
    }
    return -1;
}

double secondsSinceLaunch() {
    const long long launched = std::atoll(std::getenv("TORINEO_PROBE_LAUNCHED_NS"));
    const long long now =
        std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
            .count();
    return static_cast<double>(now - launched) / 1e9;
}

class StartProbe : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (seconds_ < 0 && event->type() == QEvent::Paint) {
            auto* widget = qobject_cast<QWidget*>(watched);
            if (widget != nullptr && widget->isWindow() && widget->findChild<QPushButton*>("executeButton")) {
                seconds_ = secondsSinceLaunch();
                QTimer::singleShot(IDLE_MS, [this] { report(); });
            }
        }
        return false;
    }

private:
    void report() const {
        std::ofstream(std::getenv("TORINEO_PROBE_OUT")) << seconds_ << ' ' << residentKilobytes() << '\n';
        std::_Exit(0);
    }

    double seconds_ = -1;
};

void startProbe() { QCoreApplication::instance()->installEventFilter(new StartProbe(QCoreApplication::instance())); }

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(startProbe)
