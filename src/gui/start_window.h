#pragma once
// The start window: pick one of the tools and press "実行".

#include <QDialog>
#include <string>
#include <vector>

#include "windows/window_ui.h"

class QComboBox;

namespace torineo {

class StartWindow : public QDialog {
    Q_OBJECT

public:
    StartWindow(const std::string& title, const std::vector<std::string>& toolNames, QWidget* parent = nullptr);

    // Runs the window's own loop until "実行" is pressed or the window is closed.
    StartWindowResult run();

private:
    QComboBox* toolMenu_;
};

}  // namespace torineo
