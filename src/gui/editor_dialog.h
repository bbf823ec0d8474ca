#pragma once
// The window of every settings editor: heading, optional grid, labelled
// fields, the row of buttons and "保存終了".

#include <QDialog>
#include <memory>
#include <optional>
#include <vector>

#include "gui/command_wait.h"
#include "windows/editor_window.h"

class QLabel;
class QPushButton;
class QVBoxLayout;
class QTableWidget;
class QWidget;

namespace torineo {

class EditorDialog : public QDialog {
    Q_OBJECT

public:
    explicit EditorDialog(const EditorLayout& layout, QWidget* parent = nullptr);

    // Runs the window's own loop until a button is pressed or it is closed.
    EditorEvent waitForEvent();
    void showRows(const std::vector<std::vector<std::string>>& rows);
    void setFieldText(std::size_t field, const std::string& text);
    void setFieldLabel(std::size_t field, const std::string& label);
    void closeWindow();
    // True while the window's loop runs and no button has been pressed yet.
    bool waitingForCommand() const { return wait_.waiting(); }

protected:
    void closeEvent(QCloseEvent* event) override;
    // Enter in a field gives the window's main command.
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Escape closes the window as its close box does.
    void reject() override { close(); }

private:
    struct Field {
        QLabel* label = nullptr;
        QWidget* input = nullptr;  // QLineEdit or QPlainTextEdit
    };

    QTableWidget* buildGrid(const EditorLayout& layout);
    QWidget* buildFields(const EditorLayout& layout);
    QWidget* buildButtons(const EditorLayout& layout);
    QPushButton* saveButton(QWidget* parent);
    void layOutBesideHeading(QVBoxLayout& column, QLabel& heading, const EditorLayout& layout);
    void give(EditorCommand command);
    EditorEvent snapshot(EditorCommand command) const;

    const std::optional<EditorCommand> enterCommand_;
    QTableWidget* grid_ = nullptr;
    std::vector<Field> fields_;
    CommandWait<EditorEvent> wait_;
};

// The engine's handle on the window.
class QtEditorWindow final : public EditorWindow {
public:
    explicit QtEditorWindow(const EditorLayout& layout) : window_(std::make_unique<EditorDialog>(layout)) {}

    EditorEvent waitForEvent() override { return window_->waitForEvent(); }
    void showRows(const std::vector<std::vector<std::string>>& rows) override { window_->showRows(rows); }
    void setFieldText(std::size_t field, const std::string& text) override { window_->setFieldText(field, text); }
    void setFieldLabel(std::size_t field, const std::string& label) override { window_->setFieldLabel(field, label); }
    void close() override { window_->closeWindow(); }

private:
    std::unique_ptr<EditorDialog> window_;
};

}  // namespace torineo
