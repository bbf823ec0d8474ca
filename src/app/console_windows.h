#pragma once
// The windows of a run without windows: each writes what a person would have
// seen as plain lines, and the search tool's main window is typed into from a
// list of terms.

#include <cstddef>
#include <ostream>
#include <string>
#include <vector>

#include "windows/window_ui.h"

namespace torineo {

// Where the lines go: one line per call, written out at once.
class ConsoleLines {
public:
    explicit ConsoleLines(std::ostream& out) : out_(out) {}
    // Line breaks inside `text` become blanks.
    void write(const std::string& text);

private:
    std::ostream& out_;
};

// A progress window nobody can cancel: a line when its first step is shown
// and one with the last step when it closes.
class ConsoleProgressWindow : public ProgressWindow {
public:
    ConsoleProgressWindow(ConsoleLines& lines, std::string title, int pageSize);
    ~ConsoleProgressWindow() override;
    bool takeCancelRequest() override { return false; }
    bool cancelPending() override { return false; }
    void setProgress(const std::string& counter, int value) override;
    void close() override;

private:
    std::string stepText() const;

    ConsoleLines& lines_;
    std::string title_;
    int pageSize_;
    int value_ = 0;
    bool shown_ = false;
    bool closed_ = false;
};

// Every line it is given is written.
class ConsoleBusyWindow : public BusyWindow {
public:
    ConsoleBusyWindow(ConsoleLines& lines, const std::string& line);
    void showLine(const std::string& line) override;
    void close() override {}

private:
    ConsoleLines& lines_;
};

// The search tool's main window: adds each term as typed into the edit box,
// presses "抽出", and is closed at the next command asked of it. Opened with
// no terms it is closed at once.
class ConsoleSearchWindow : public SearchMainWindow {
public:
    ConsoleSearchWindow(const SearchConditionFields& fields, std::vector<std::string> terms);
    SearchMainWindowEvent waitForEvent() override;
    void showTerms(const std::vector<std::string>&) override {}
    void clearEditBox() override {}
    void close() override { closed_ = true; }

private:
    SearchConditionFields fields_;
    std::vector<std::string> terms_;
    std::size_t next_ = 0;
    bool extracted_ = false;
    bool closed_ = false;
};

// The inventory tool's window, closed before any command.
class ClosedInventToolWindow : public InventToolWindow {
public:
    InventToolCommand waitForEvent() override { return InventToolCommand::Closed; }
    void showListings(std::vector<InventListingRow>) override {}
    void close() override {}
};

}  // namespace torineo
