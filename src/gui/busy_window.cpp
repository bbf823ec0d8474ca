#include "gui/busy_window.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFontDatabase>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>
#include <QVBoxLayout>
#include <QWindow>
#include <chrono>
#include <thread>

#include "gui/theme.h"

namespace torineo {

namespace {

// Wide enough for the longest line start-up shows, so the window keeps its size.
constexpr int LINE_CHARACTERS = 60;
constexpr int BAR_HEIGHT = 20;
// The longest the window waits to be mapped before it is drawn anyway.
constexpr std::chrono::milliseconds MAP_WAIT{150};
constexpr std::chrono::milliseconds MAP_POLL{5};

}  // namespace

BusyWidget::BusyWidget(const QString& windowTitle, const QString& caption, const QString& line)
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint), line_(new QLabel(line, this)) {
    setWindowTitle(windowTitle);
    // Like the progress windows, it keeps the toolkit's default font.
    setFont(QFontDatabase::systemFont(QFontDatabase::GeneralFont));

    auto* captionLabel = new QLabel(caption, this);
    captionLabel->setObjectName("caption");
    line_->setObjectName("line");
    line_->setMinimumWidth(charactersWide(font(), LINE_CHARACTERS));

    // Moves while the work lets the window repaint (downloads); stands still
    // while a browser is started.
    auto* bar = new QProgressBar(this);
    bar->setObjectName("busyBar");
    bar->setRange(0, 0);
    bar->setTextVisible(false);
    bar->setFixedHeight(BAR_HEIGHT);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(captionLabel);
    layout->addWidget(line_);
    layout->addWidget(bar);
}

void BusyWidget::closeEvent(QCloseEvent* event) {
    // A close from the window manager would leave the user with nothing on
    // the screen again; the window goes when the work is done.
    event->ignore();
}

QtBusyWindow::QtBusyWindow(const std::string& windowTitle, const std::string& caption, const std::string& line)
    : widget_(std::make_unique<BusyWidget>(QString::fromStdString(windowTitle), QString::fromStdString(caption),
                                           QString::fromStdString(line))) {
    widget_->adjustSize();
    if (const QScreen* screen = widget_->screen()) {
        widget_->move(screen->availableGeometry().center() - widget_->rect().center());
    }
    widget_->show();
    paintNow();
}

QtBusyWindow::~QtBusyWindow() = default;

void QtBusyWindow::showLine(const std::string& line) {
    widget_->line().setText(QString::fromStdString(line));
    paintNow();
}

void QtBusyWindow::close() { widget_->hide(); }

void QtBusyWindow::paintNow() {
    // The caller blocks right after this (a browser start test takes
    // seconds): the window must be mapped and drawn before it does.
    const auto deadline = std::chrono::steady_clock::now() + MAP_WAIT;
    QCoreApplication::processEvents();
    for (;;) {
        const QWindow* window = widget_->windowHandle();
        if ((window != nullptr && window->isExposed()) || std::chrono::steady_clock::now() >= deadline) break;
        std::this_thread::sleep_for(MAP_POLL);
        QCoreApplication::processEvents();
    }
    widget_->repaint();
    QCoreApplication::processEvents();
}

}  // namespace torineo
