#include "gui/progress_window.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFontDatabase>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>

#include "gui/theme.h"

namespace torineo {

namespace {

constexpr int COUNTER_CHARACTERS = 15;
constexpr int BAR_CHARACTERS = 30;
constexpr int BAR_HEIGHT = 20;
// Loops poll before every row or field; looking at the window's events more
// often than this costs their time and shows the user nothing new.
constexpr qint64 EVENT_PASS_INTERVAL_MS = 25;
// A loop's steps come faster than anyone reads them; a bar and counter set
// at each one cost more than the loop's own work.
constexpr int STEP_SHOW_INTERVAL_MS = 200;

}  // namespace

ProgressWidget::ProgressWidget(const QString& outputTitle, const QString& windowTitle, int pageSize)
    : counter_(new QLineEdit(this)), bar_(new QProgressBar(this)) {
    setWindowTitle(windowTitle);
    // Progress windows keep the toolkit's default font, not the themed one.
    setFont(QFontDatabase::systemFont(QFontDatabase::GeneralFont));
    // Other windows are modal while a loop runs; without this the "Cancel"
    // button would be blocked by them.
    setWindowModality(Qt::ApplicationModal);

    counter_->setObjectName("counter");
    counter_->setReadOnly(true);
    counter_->setFrame(false);
    counter_->setFocusPolicy(Qt::NoFocus);
    counter_->setStyleSheet("QLineEdit { background-color: #e3f2fd; border: none; }");
    counter_->setFixedWidth(charactersWide(font(), COUNTER_CHARACTERS));

    bar_->setObjectName("progressBar");
    bar_->setOrientation(Qt::Horizontal);
    bar_->setRange(0, pageSize);
    bar_->setValue(0);
    bar_->setTextVisible(false);
    bar_->setFixedSize(charactersWide(font(), BAR_CHARACTERS), BAR_HEIGHT);

    auto* cancelButton = new QPushButton(QStringLiteral("Cancel"), this);
    cancelButton->setObjectName("cancelButton");
    connect(cancelButton, &QPushButton::clicked, this, &ProgressWidget::cancelPressed);

    auto* title = new QLabel(outputTitle, this);
    title->setObjectName("outputTitle");

    auto* layout = new QGridLayout(this);
    layout->addWidget(title, 0, 0);
    layout->addWidget(counter_, 0, 1, Qt::AlignLeft);
    layout->addWidget(bar_, 1, 0, 1, 2);
    layout->addWidget(cancelButton, 2, 0, 1, 2, Qt::AlignCenter);
}

void ProgressWidget::closeEvent(QCloseEvent* event) {
    // Only the user closes this widget; the loop hides it (QtProgressWindow::close).
    emit closedByUser();
    event->accept();
}

QtProgressWindow::QtProgressWindow(const std::string& outputTitle, const std::string& windowTitle, int pageSize)
    : widget_(std::make_unique<ProgressWidget>(QString::fromStdString(outputTitle), QString::fromStdString(windowTitle),
                                               pageSize)) {
    QObject::connect(widget_.get(), &ProgressWidget::cancelPressed, [this] { cancelPressed_ = true; });
    QObject::connect(widget_.get(), &ProgressWidget::closedByUser, [this] { closedByUser_ = true; });
    stepPause_.setSingleShot(true);
    stepPause_.setInterval(STEP_SHOW_INTERVAL_MS);
    QObject::connect(&stepPause_, &QTimer::timeout, [this] {
        if (heldStep_) showStep();
    });
}

QtProgressWindow::~QtProgressWindow() = default;

bool QtProgressWindow::takeCancelRequest() {
    showOnce();
    if (!lastEventPass_.isValid() || lastEventPass_.hasExpired(EVENT_PASS_INTERVAL_MS)) {
        QCoreApplication::processEvents();
        lastEventPass_.start();
    }
    const bool requested = cancelPressed_ || closedByUser_;
    cancelPressed_ = false;
    return requested;
}

bool QtProgressWindow::cancelPending() { return cancelPressed_ || closedByUser_; }

void QtProgressWindow::setProgress(const std::string& counter, int value) {
    showOnce();
    heldStep_.emplace(counter, value);
    if (!stepPause_.isActive()) showStep();
}

void QtProgressWindow::close() {
    stepPause_.stop();
    widget_->hide();
}

void QtProgressWindow::showStep() {
    widget_->counter().setText(QString::fromStdString(heldStep_->first));
    widget_->bar().setValue(heldStep_->second);
    heldStep_.reset();
    stepPause_.start();
}

void QtProgressWindow::showOnce() {
    if (shown_) return;
    shown_ = true;
    widget_->show();
}

}  // namespace torineo
