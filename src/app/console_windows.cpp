#include "app/console_windows.h"

#include <algorithm>
#include <utility>

namespace torineo {

void ConsoleLines::write(const std::string& text) {
    std::string line = text;
    std::replace(line.begin(), line.end(), '\n', ' ');
    out_ << line << '\n' << std::flush;
}

ConsoleProgressWindow::ConsoleProgressWindow(ConsoleLines& lines, std::string title, int pageSize)
    : lines_(lines), title_(std::move(title)), pageSize_(pageSize) {}

ConsoleProgressWindow::~ConsoleProgressWindow() { close(); }

std::string ConsoleProgressWindow::stepText() const {
    return title_ + " " + std::to_string(value_) + "/" + std::to_string(pageSize_);
}

// A line per step would bury what matters in a patrol's log; the first and
// the last tell how far a loop got.
void ConsoleProgressWindow::setProgress(const std::string&, int value) {
    value_ = value;
    if (shown_) return;
    shown_ = true;
    lines_.write(stepText());
}

void ConsoleProgressWindow::close() {
    if (closed_) return;
    closed_ = true;
    if (shown_) lines_.write(stepText());
}

ConsoleBusyWindow::ConsoleBusyWindow(ConsoleLines& lines, const std::string& line) : lines_(lines) {
    lines_.write(line);
}

void ConsoleBusyWindow::showLine(const std::string& line) { lines_.write(line); }

ConsoleSearchWindow::ConsoleSearchWindow(const SearchConditionFields& fields, std::vector<std::string> terms)
    : fields_(fields), terms_(std::move(terms)), extracted_(terms_.empty()) {}

SearchMainWindowEvent ConsoleSearchWindow::waitForEvent() {
    // The conditions go back as the window opened with them: those saved in the settings.
    if (closed_) return {SearchMainCommand::Closed, fields_, {}, {}};
    if (next_ < terms_.size()) return {SearchMainCommand::Add, fields_, terms_[next_++], {}};
    if (!extracted_) {
        extracted_ = true;
        return {SearchMainCommand::Extract, fields_, {}, {}};
    }
    closed_ = true;
    return {SearchMainCommand::Closed, fields_, {}, {}};
}

}  // namespace torineo
