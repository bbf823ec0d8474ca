#pragma once
// The error log "./logFolder/errFile.csv" and the item reason texts.

#include <optional>
#include <source_location>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace torineo {

// Appends one entry (time row, message row, trace row, contact row). Never
// fails towards its caller: when the log cannot be written, popup kind 90
// shows the entry (code, message, trace) and why the log did not take it.
void outputErrorLog(int errorCode, const std::optional<std::string>& errorMessage,
                    const std::optional<std::vector<std::string>>& traceLog);

// How many entries the log could not take since the program started: a
// failure whose entry is missing must not send the user to the log.
int missedErrorLogEntries();

// The entry text the log writes for a code and the caller's message.
std::string errorEntryText(int errorCode, const std::optional<std::string>& errorMessage);

// The trace of the failure being handled: where it was caught, where it was
// raised (for our own failures), and its kind and message. Outside a handler
// it gives one placeholder line.
std::vector<std::string> outputTraceback(std::source_location caughtAt = std::source_location::current());

// "関数:" + calling operation + ", 行番号:" + line of the call.
std::string getLocation(std::source_location where = std::source_location::current());

// The text of an item reason code; "その他のエラー" for codes outside 1-34.
std::string outputErrorMsg(int errorCode);

// For use inside a catch block: logs the failure being handled with its trace.
void logCaughtFailure(int errorCode, std::string_view message,
                      std::source_location caughtAt = std::source_location::current());

// The message of an operating-system failure: "OS error: " and the system's
// description, with the operation and path where the failure names them.
std::string osErrorMessage(const std::system_error& error);

}  // namespace torineo
