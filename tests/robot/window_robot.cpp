// A stand-in user for the built program. Loaded into it with LD_PRELOAD, it
// watches the windows and answers them the way a user would, so that tests
// can run the real executable from start to end:
//   - the start window: "実行" with the tool already chosen, or with the tool
//     of index TORINEO_ROBOT_TOOL chosen when that is set;
//   - the search tool's main window: each term of TORINEO_ROBOT_TERMS (one a
//     line, given as a Japanese input method gives text) typed and "追加"
//     pressed, then "抽出"; when there is nothing (more) to type, the window
//     is closed;
//   - while TORINEO_ROBOT_SWITCHES (a count) lasts, the search tool's main
//     window and the inventory window are left with "切替", one switch each;
//     after the last switch the inventory window is closed;
//   - the inventory window: the listing report TORINEO_ROBOT_REPORT (a path)
//     loaded with "読込" in the first one, through the file dialog; "実行"
//     pressed in it when TORINEO_ROBOT_RUN is set; the window the run comes
//     back to is left; with TORINEO_ROBOT_LIST_ROWS set, the rows of its
//     table appended to TORINEO_ROBOT_LOG as "一覧: <rows> <first SKU>" as
//     each inventory window is left or run;
//   - a progress window: "Cancel" pressed once it has been open
//     TORINEO_ROBOT_CANCEL_AFTER_MS milliseconds, when that is set;
//   - message boxes: "はい" where there is one, else "OK"; "いいえ" where the
//     box's text holds TORINEO_ROBOT_NO, when that is set. The text of every
//     box answered is appended as one line to the file TORINEO_ROBOT_LOG.
// Only the program's own windows are touched; the child processes it starts
// (browser driver, browser) do not inherit the robot.

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QList>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QStringList>
#include <QTableView>
#include <QTimer>
#include <algorithm>
#include <cstdlib>
#include <memory>

namespace {

constexpr int LOOK_INTERVAL_MS = 50;
// Looks between two presses of a button that did not take.
constexpr int PRESS_AGAIN_LOOKS = 20;

class WindowRobot {
public:
    WindowRobot()
        : terms_(QString::fromUtf8(qgetenv("TORINEO_ROBOT_TERMS")).split('\n', Qt::SkipEmptyParts)),
          logPath_(QString::fromLocal8Bit(qgetenv("TORINEO_ROBOT_LOG"))),
          switches_(qEnvironmentVariableIntValue("TORINEO_ROBOT_SWITCHES")),
          report_(QString::fromLocal8Bit(qgetenv("TORINEO_ROBOT_REPORT"))),
          no_(QString::fromUtf8(qgetenv("TORINEO_ROBOT_NO"))),
          run_(qEnvironmentVariableIsSet("TORINEO_ROBOT_RUN")),
          listRows_(qEnvironmentVariableIsSet("TORINEO_ROBOT_LIST_ROWS")),
          tool_(qEnvironmentVariableIsSet("TORINEO_ROBOT_TOOL") ? qEnvironmentVariableIntValue("TORINEO_ROBOT_TOOL")
                                                                : -1),
          cancelAfterMs_(qEnvironmentVariableIsSet("TORINEO_ROBOT_CANCEL_AFTER_MS")
                             ? qEnvironmentVariableIntValue("TORINEO_ROBOT_CANCEL_AFTER_MS")
                             : -1) {}

    // One action a look, and only on the window that is waiting for the user.
    void look() {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal == nullptr || wasLeft(*modal) || !modal->isVisible()) return;
        if (auto* box = qobject_cast<QMessageBox*>(modal)) return answer(*box);
        if (auto* dialog = qobject_cast<QFileDialog*>(modal); dialog != nullptr && !report_.isEmpty()) {
            return chooseReport(*dialog);
        }
        if (modal->objectName() == "searchToolWindow") return useSearchWindow(*modal);
        if (modal->objectName() == "inventToolWindow") return useInventWindow(*modal);
        if (auto* cancel = modal->findChild<QPushButton*>("cancelButton")) return cancelProgress(*modal, *cancel);
        if (auto* execute = modal->findChild<QPushButton*>("executeButton")) {
            markLeft(*modal);
            auto* tools = modal->findChild<QComboBox*>("toolMenu");
            if (tool_ >= 0 && tools != nullptr) tools->setCurrentIndex(tool_);
            press(*execute);
        }
    }

private:
    void answer(QMessageBox& box) {
        markLeft(box);
        record(box.text());
        const bool sayNo = !no_.isEmpty() && box.text().contains(no_);
        QAbstractButton* button = box.button(sayNo ? QMessageBox::No : QMessageBox::Yes);
        if (button == nullptr) button = box.button(QMessageBox::Ok);
        if (button != nullptr) press(*button);
    }

    // "読込" until the report's rows show, then "実行" until the window goes: a
    // press counts only while the window waits for one, which a look cannot
    // see, so a press is repeated now and then. Any later window is left.
    void useInventWindow(QWidget& window) {
        auto* table = window.findChild<QTableView*>("listingTable");
        if (table == nullptr) return;
        if (!report_.isEmpty() && !loaded_) {
            if (table->model()->rowCount() == 0) {
                if (looksOnWindow_++ % PRESS_AGAIN_LOOKS == 0) pressNamed(window, "loadButton");
                return;
            }
            loaded_ = true;
            looksOnWindow_ = 0;
        }
        if (run_ && (!ran_ || runWindow_ == &window)) {
            if (!ran_) recordRows(*table);
            ran_ = true;
            runWindow_ = &window;
            if (looksOnWindow_++ % PRESS_AGAIN_LOOKS == 0) pressNamed(window, "runButton");
            return;
        }
        recordRows(*table);
        leaveWindow(window);
    }

    void recordRows(const QTableView& table) const {
        if (!listRows_) return;
        const QAbstractItemModel& listings = *table.model();
        QString rows = QStringLiteral("一覧: %1").arg(listings.rowCount());
        if (listings.rowCount() > 0) rows += ' ' + listings.index(0, 0).data().toString();
        record(rows);
    }

    // Typed into the name box as a user would: selectFile() leaves the box
    // alone while it has the focus, and the dialog would open the folder.
    void chooseReport(QFileDialog& dialog) {
        auto* name = dialog.findChild<QLineEdit*>("fileNameEdit");
        if (name == nullptr) return;
        markLeft(dialog);
        name->setText(report_);
        QMetaObject::invokeMethod(&dialog, &QDialog::accept, Qt::QueuedConnection);
    }

    void cancelProgress(QWidget& window, QAbstractButton& cancel) {
        if (cancelAfterMs_ < 0) return;
        if (progressWindow_ != &window) {
            progressWindow_ = &window;
            progressOpen_.start();
        }
        if (progressOpen_.elapsed() < cancelAfterMs_) return;
        cancelAfterMs_ = -1;
        markLeft(window);
        press(cancel);
    }

    // "切替" while switches are left, else the close box.
    void leaveWindow(QWidget& window) {
        markLeft(window);
        if (switches_ > 0) {
            --switches_;
            pressNamed(window, "changeToolButton");
            return;
        }
        QMetaObject::invokeMethod(&window, &QWidget::close, Qt::QueuedConnection);
    }

    // Each term is typed into the empty edit box and added; the next waits
    // until the window has taken the last one (its edit box is empty again),
    // as a user watching the window would: a look can come before the window
    // has acted on a press.
    void useSearchWindow(QWidget& window) {
        auto* editBox = window.findChild<QPlainTextEdit*>("editBox");
        if (editBox == nullptr) return;
        const bool boxEmpty = editBox->toPlainText().isEmpty();
        if (termAdded_) {
            if (!boxEmpty) return;
            termAdded_ = false;
            ++nextTerm_;
        }
        if (nextTerm_ < terms_.size()) {
            if (boxEmpty) {
                editBox->setFocus();
                QInputMethodEvent typed;
                typed.setCommitString(terms_[nextTerm_]);
                QApplication::sendEvent(editBox, &typed);
            } else {
                termAdded_ = true;
                pressNamed(window, "addButton");
            }
            return;
        }
        if (!terms_.isEmpty() && !extracted_) {
            extracted_ = true;
            markLeft(window);
            pressNamed(window, "extractButton");
            return;
        }
        leaveWindow(window);
    }

    // A window once answered or left stays so: a look can come while it is
    // still on screen (a timer in the same pass of events as the press that
    // closes it), and it must not be answered twice.
    bool wasLeft(const QWidget& window) const {
        return std::any_of(left_.begin(), left_.end(), [&](const QPointer<QWidget>& seen) { return seen == &window; });
    }

    void markLeft(QWidget& window) {
        left_.removeAll(nullptr);
        left_.append(&window);
    }

    static void pressNamed(QWidget& window, const char* name) {
        if (auto* button = window.findChild<QAbstractButton*>(name)) press(*button);
    }

    // Pressed from the event queue, so that whatever the press starts does
    // not run inside this look.
    static void press(QAbstractButton& button) {
        QMetaObject::invokeMethod(&button, &QAbstractButton::click, Qt::QueuedConnection);
    }

    void record(QString text) const {
        if (logPath_.isEmpty()) return;
        QFile log(logPath_);
        if (!log.open(QIODevice::Append)) return;
        log.write(text.replace('\n', ' ').toUtf8() + '\n');
    }

    QStringList terms_;
    QString logPath_;
    qsizetype nextTerm_ = 0;
    bool termAdded_ = false;  // "追加" pressed, the window has not yet taken the term
    bool extracted_ = false;
    int switches_ = 0;
    QString report_;
    QString no_;  // answered "いいえ" in a box whose text holds it
    bool loaded_ = false;
    bool run_ = false;
    bool listRows_ = false;
    int tool_ = -1;
    int looksOnWindow_ = 0;
    bool ran_ = false;
    QPointer<QWidget> runWindow_;  // the window "実行" was pressed in
    int cancelAfterMs_ = -1;
    QPointer<QWidget> progressWindow_;  // the progress window on screen, open since progressOpen_
    QElapsedTimer progressOpen_;
    QList<QPointer<QWidget>> left_;  // answered or left already, perhaps still closing
};

void startRobot() {
    // Posted: the application is still being made when this runs. The timer
    // belongs to the application and takes the robot with it.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [] {
            auto* timer = new QTimer(QCoreApplication::instance());
            QObject::connect(timer, &QTimer::timeout, [robot = std::make_shared<WindowRobot>()] { robot->look(); });
            timer->start(LOOK_INTERVAL_MS);
        },
        Qt::QueuedConnection);
}

// Runs as the library is loaded, before the program's main().
[[maybe_unused]] const bool childrenGoWithoutRobot = [] {
    ::unsetenv("LD_PRELOAD");
    return true;
}();

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(startRobot)
